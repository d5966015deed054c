// Open a large robots.txt (N agents, 20 Disallow lines each: about 500 KiB for 1,000 agents),
// switch to an agent with rules, and save it. Each step must stay linear in the file's size.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/document_file.h"
#include "platform/atomic_file.h"
#include "rules/robots_reader.h"
#include "rules/robots_writer.h"
#include "rules/rule_store.h"

namespace {

constexpr int kPathsPerAgent = 20;

std::string AgentName(int i) { return "ExampleCrawler-" + std::to_string(i); }

// A program folder whose known robots hold every agent of the file (no questions asked), and
// the robots.txt itself.
struct Site {
    explicit Site(int agents) {
        std::string robots, file = "# A large site\n";
        for (int a = 0; a < agents; ++a) {
            robots += "Crawler " + std::to_string(a) + "\xFF" + AgentName(a) + "\xFF\xFF\xFF\xFF\r\n";
            file += "\nUser-agent: " + AgentName(a) + "\n";
            for (int p = 0; p < kPathsPerAgent; ++p)
                file += "Disallow: /area-" + std::to_string(p) + "/private/\n";
        }
        WriteFileReplacing(Home() + "robots.rdb", robots);
        WriteFileReplacing(Home() + "vantor.ini", "[Preferences]\r\nHeader=# H\r\n");
        WriteFileReplacing(Path(), file);
        size = file.size();
        qputenv("TMPDIR", dir.path().toUtf8());
    }
    std::string Home() const { return dir.path().toStdString() + "/"; }
    std::string Path() const { return Home() + "robots.txt"; }

    QTemporaryDir dir;
    size_t size = 0;
};

void Open(const Site& site, CRuleStore& store) {
    CRobotsReader(site.Home()).LoadRobotsFile(site.Path(), store.Session(), nullptr);
    store.SetCurrentAgent("*", 0);
}

void BM_Open(benchmark::State& state) {
    const Site site(static_cast<int>(state.range(0)));
    CRuleStore store;
    store.CreateSessionFile();
    for (auto _ : state) Open(site, store);
    state.counters["KiB"] = static_cast<double>(site.size) / 1024;
    state.SetComplexityN(state.range(0));
}

void BM_SwitchAgent(benchmark::State& state) {
    const Site site(static_cast<int>(state.range(0)));
    CRuleStore store;
    store.CreateSessionFile();
    Open(site, store);
    const std::string middle = AgentName(static_cast<int>(state.range(0)) / 2);
    const std::string last = AgentName(static_cast<int>(state.range(0)) - 1);
    bool toMiddle = true;
    for (auto _ : state) {
        store.OnAgentChanged(toMiddle ? middle : last, 0);
        toMiddle = !toMiddle;
    }
    state.SetComplexityN(state.range(0));
}

void BM_Save(benchmark::State& state) {
    const Site site(static_cast<int>(state.range(0)));
    CRuleStore store;
    store.CreateSessionFile();
    Open(site, store);
    store.OnAgentChanged(AgentName(1), 1);
    const CRobotsWriter writer(site.Home() + "vantor.ini");
    for (auto _ : state) {
        store.CommitAgentList();
        std::string error;
        document_file::Write(site.Home() + "saved.txt", CRobotsWriter::GetCreatedWithComment(),
                             writer.BuildRobotsText(store.Session(), "\n"), &error);
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_Open)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SwitchAgent)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_Save)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();
