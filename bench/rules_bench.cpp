// A document of N agents with 20 paths each: commit every agent, then generate the robots.txt
// text. Both must grow linearly with N.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "platform/prompter.h"
#include "rules/header_template.h"
#include "rules/robots_writer.h"
#include "rules/rule_store.h"

namespace {

constexpr int kPathsPerAgent = 20;

void FillAndCommit(CRuleStore& store, int agents) {
    for (int a = 0; a < agents; ++a) {
        store.OnAgentChanged("ExampleCrawler-" + std::to_string(a), a);
        for (int p = 0; p < kPathsPerAgent; ++p)
            store.AddPathUnique("/section-" + std::to_string(p) + "/private/page.html");
    }
    store.CommitAgentList();
}

void BM_CommitEveryAgent(benchmark::State& state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        CRuleStore store;
        store.CreateSessionFile(TempFolder(dir.path().toStdString()));
        FillAndCommit(store, static_cast<int>(state.range(0)));
    }
    state.SetComplexityN(state.range(0));
}

// A committed document of N agents and the writer with its header template.
struct Document {
    explicit Document(int agents) {
            store.CreateSessionFile(TempFolder(dir.path().toStdString()));
        FillAndCommit(store, agents);
        header.Save("# Site rules\r\n# Last Updated:  ---timestamp---");
    }
    std::string Build() {
        return CRobotsWriter::BuildRobotsText(CRobotsWriter::StampHeader(header.Load()),
                                              store.Session(), "\n");
    }
    QTemporaryDir dir;
    CRuleStore store;
    CHeaderTemplate header{(dir.path() + "/vantor.ini").toStdString()};
};

void BM_BuildRobotsText(benchmark::State& state) {
    Document doc(static_cast<int>(state.range(0)));
    size_t size = 0;
    for (auto _ : state) {
        // As Save does: from the rule store's session, which is current in memory.
        const std::string text = doc.Build();
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_CommitEveryAgent)->Arg(1000)->Arg(2000)->Iterations(10)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_BuildRobotsText)->Arg(1000)->Arg(2000)->Iterations(10)->Unit(benchmark::kMillisecond)->Complexity();
