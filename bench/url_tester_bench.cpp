// Testing 10,000 addresses against a 500 KiB robots.txt (agents of 20 Disallow lines each, the
// document_bench file, with a "*" group at its end): reading the file into a matcher once, then
// the 10,000 questions for a crawler that a group names and for one that falls to "*".
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "rules/robots_checker.h"
#include "rules/robots_matcher.h"

namespace {

constexpr int kPathsPerAgent = 20;
constexpr int kAddresses = 10000;

std::string AgentName(int i) {
    return "ExampleCrawler-" + std::to_string(i);
}

struct Site {
    explicit Site(size_t kib) {
        text = "# A large site\n";
        // Whole groups are added until the text reaches kib KiB, so it ends up to one group past
        // the size; each group is about 580 bytes, so 500 KiB gives about 880 groups.
        for (; text.size() < kib * 1024; ++agents) {
            text += "\nUser-agent: " + AgentName(agents) + "\n";
            for (int p = 0; p < kPathsPerAgent; ++p)
                text += "Disallow: /area-" + std::to_string(p) + "/private/\n";
        }
        // The "*" group comes last, so an agent named by no group has to reach the end of the
        // file.
        text += "\nUser-agent: *\n";
        for (int p = 0; p < kPathsPerAgent; ++p)
            text += "Disallow: /area-" + std::to_string(p) + "/private/*.pdf\n";
        // Half of the addresses fall under a rule, half do not; full URLs with queries.
        for (int i = 0; i < kAddresses; ++i)
            addresses.push_back("https://www.example.com/area-" + std::to_string(i % 40) +
                                (i % 2 ? "/private/" : "/public/") + "page-" + std::to_string(i) +
                                ".pdf?session=" + std::to_string(i * 7919));
    }
    std::string text;
    std::vector<std::string> addresses;
    // This is the number of named groups written, which is also one past the highest crawler
    // number.
    int agents = 0;
};

const Site& TheSite() {
    // The site is built once, on its first call, and shared by every benchmark. Each benchmark
    // calls this before its timed loop, so building the site is never timed.
    static const Site site(500);
    return site;
}

void BM_ReadIntoMatcher(benchmark::State& state) {
    const Site& site = TheSite();
    for (auto _ : state) {
        CRobotsMatcher matcher(site.text);
        benchmark::DoNotOptimize(&matcher);
    }
    state.counters["KiB"] = static_cast<double>(site.text.size()) / 1024;
    state.counters["agents"] = site.agents;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * site.text.size()));
}

void TestAll(benchmark::State& state, const std::string& agent) {
    const Site& site = TheSite();
    // The matcher is built before the loop, so only the 10,000 Test calls are timed.
    const CRobotsMatcher matcher(site.text);
    int disallowed = 0;
    for (auto _ : state) {
        // The count is reset on each pass, so the counter shows the result of one pass, not a sum
        // over all passes.
        disallowed = 0;
        for (const std::string& address : site.addresses)
            disallowed += matcher.Test(agent, address).allowed ? 0 : 1;
        benchmark::DoNotOptimize(disallowed);
    }
    state.counters["disallowed"] = disallowed;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kAddresses);
}

void BM_Test10000NamedAgent(benchmark::State& state) {
    // This is a crawler from the middle of the file, not the first or last group.
    TestAll(state, AgentName(TheSite().agents / 2));
}

void BM_Test10000FallsToStar(benchmark::State& state) {
    TestAll(state, "OtherBot/1.0");
}

// What "vantor --test FILE AGENT" does for 10,000 addresses, reading included.
void BM_ReadAndTest10000(benchmark::State& state) {
    const Site& site = TheSite();
    const std::string agent = AgentName(site.agents / 2);
    for (auto _ : state) {
        const CRobotsMatcher matcher(site.text);
        int disallowed = 0;
        for (const std::string& address : site.addresses)
            disallowed += matcher.Test(agent, address).allowed ? 0 : 1;
        benchmark::DoNotOptimize(disallowed);
    }
}

void BM_Check(benchmark::State& state) {
    const Site& site = TheSite();
    // The whole text is checked on each pass.
    for (auto _ : state) benchmark::DoNotOptimize(CheckRobotsText(site.text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * site.text.size()));
}

BENCHMARK(BM_ReadIntoMatcher)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Test10000NamedAgent)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Test10000FallsToStar)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndTest10000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
