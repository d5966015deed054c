// Comparing a live robots.txt of 500 KiB with the document's, as "Compare with Live Site" does
// after the fetch: a site of many agents of 20 Disallow lines each against the same rules written
// otherwise (everything read, nothing differs), against a document that changed one rule of every
// agent, and a file that names 18,000 agents in one group of 18,000 rules against an empty
// document (the report keeps its first 5,000 agents and lines).
#include <benchmark/benchmark.h>

#include <string>

#include "web/robots_comparison.h"

namespace {

constexpr int kPathsPerAgent = 20;

struct Sites {
    Sites() {
        live = "# A large site\n";
        for (; live.size() < 500 * 1024; ++agents) {
            const std::string agent = "ExampleCrawler-" + std::to_string(agents);
            live += "\nUser-agent: " + agent + "\n";
            same += "user-agent: " + agent + "\n";
            changed += "User-agent: " + agent + "\n";
            for (int p = 0; p < kPathsPerAgent; ++p) {
                const std::string path = "/area-" + std::to_string(p) + "/private/";
                live += "Disallow: " + path + "\n";
                same += "disallow:" + path + "   # the same rule\n";
                changed += "Disallow: " + (p == 0 ? "/moved/" : path) + "\n";
            }
        }
        for (int i = 0; i < 18000; ++i) crowd += "User-agent: bot" + std::to_string(i) + "\n";
        for (int i = 0; crowd.size() < 500 * 1024; ++i)
            crowd += "Disallow: /" + std::to_string(i) + "\n";
    }
    std::string live, same, changed, crowd;
    int agents = 0;
};

const Sites& TheSites() {
    static const Sites sites;
    return sites;
}

void Compare(benchmark::State& state, const std::string& live, const std::string& document) {
    size_t sections = 0;
    for (auto _ : state) {
        const RobotsComparison comparison = CompareRobots(live, document);
        sections = comparison.sections.size();
        benchmark::DoNotOptimize(comparison.cut);
    }
    state.counters["KiB"] = static_cast<double>(live.size()) / 1024;
    state.counters["sections"] = static_cast<double>(sections);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * live.size()));
}

void BM_CompareMatching(benchmark::State& state) {
    Compare(state, TheSites().live, TheSites().same);
    state.counters["agents"] = TheSites().agents;
}
void BM_CompareOneRuleChangedPerAgent(benchmark::State& state) {
    Compare(state, TheSites().live, TheSites().changed);
    state.counters["agents"] = TheSites().agents;
}
void BM_CompareOneGroupOfManyAgents(benchmark::State& state) {
    Compare(state, TheSites().crowd, "");
}

BENCHMARK(BM_CompareMatching)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareOneRuleChangedPerAgent)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareOneGroupOfManyAgents)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
