// Open and save a large robots.txt (agents of 20 Disallow lines each; 0.5, 1 and 2 MiB), each
// figure beside a bare pass that splits the same bytes into lines, measured in the same run.
// Open and save must stay linear in the file's size and within a small factor of that pass. The
// "Kept" figures are for a file whose groups also have Allow and Crawl-delay lines, with Sitemap
// lines between them: lines that the document keeps besides the Disallow lists. "NamedAgain" is
// for a file that names each of its agents in many groups.
#include <malloc.h>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/memory_policy.h"

#include "platform/atomic_file.h"
#include "rules/document.h"
#include "rules/robots_writer.h"

namespace {

constexpr int kPathsPerAgent = 20;

std::string AgentName(int i) { return "ExampleCrawler-" + std::to_string(i); }

// A program folder whose known robots hold every agent of the file (no questions asked), and a
// robots.txt of about the size asked for. With agents > 0, the groups name that many agents in
// turn, each in group after group.
struct Site {
    explicit Site(size_t kib, bool kept = false, int agents = 0) {
        std::string robots, file = "# A large site\n";
        for (int a = 0; file.size() < kib * 1024; ++a) {
            if (agents == 0 || a < agents)
                robots +=
                    "Crawler " + std::to_string(a) + "\xFF" + AgentName(a) + "\xFF\xFF\xFF\xFF\r\n";
            file += "\nUser-agent: " + AgentName(agents == 0 ? a : a % agents) + "\n";
            for (int p = 0; p < kPathsPerAgent; ++p) {
                file += "Disallow: /area-" + std::to_string(p) + "/private/\n";
                if (kept && p % 4 == 0)
                    file += "Allow: /area-" + std::to_string(p) + "/private/open/\n";
            }
            if (kept) {
                file += "Crawl-delay: " + std::to_string(a % 10) + "\n";
                file += "Sitemap: https://www.example.com/sitemaps/" + std::to_string(a) + ".xml\n";
            }
        }
        WriteFileReplacing(Home() + "robots.rdb", robots);
        WriteFileReplacing(Home() + "vantor.ini", "[Preferences]\r\nHeader=# H\r\n");
        WriteFileReplacing(Path(), file);
        size = file.size();
    }
    std::string Home() const { return dir.path().toStdString() + "/"; }
    std::string Path() const { return Home() + "robots.txt"; }

    QTemporaryDir dir;
    size_t size = 0;
};

// A document as the main window holds it, with its session file.
struct Document {
    explicit Document(const Site& site) : document(site.Home(), site.Home() + "vantor.ini", nullptr) {
        document.Rules().CreateSessionFile(TempFolder(site.Home()));
    }
    CDocument document;
};

void Open(const Site& site, CDocument& document) {
    document.Open(site.Path(), {});
    document.Rules().SetCurrentAgent("*", 0);
}

void Save(const Site& site, CDocument& document) {
    document.Save(site.Home() + "saved.txt", CRobotsWriter::GetCreatedWithComment());
}

void Finish(benchmark::State& state, const Site& site) {
    state.counters["KiB"] = static_cast<double>(site.size) / 1024;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * site.size));
    state.SetComplexityN(static_cast<int64_t>(site.size));
}

// What a good reader cannot go below: read the file and split it into lines.
void BM_LineSplit(benchmark::State& state) {
    const Site site(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        std::string text;
        ReadWholeFile(site.Path(), text);
        size_t lines = 0;
        for (const char* p = text.data(); (p = static_cast<const char*>(std::memchr(
                                                p, '\n', text.data() + text.size() - p)));
             ++p)
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    Finish(state, site);
}

void BM_Open(benchmark::State& state) {
    const Site site(static_cast<size_t>(state.range(0)));
    Document doc(site);
    for (auto _ : state) Open(site, doc.document);
    Finish(state, site);
}

void BM_OpenAndSave(benchmark::State& state) {
    const Site site(static_cast<size_t>(state.range(0)));
    Document doc(site);
    for (auto _ : state) {
        Open(site, doc.document);
        Save(site, doc.document);
    }
    Finish(state, site);
}

void BM_OpenKept(benchmark::State& state) {
    const Site site(static_cast<size_t>(state.range(0)), true);
    Document doc(site);
    for (auto _ : state) Open(site, doc.document);
    Finish(state, site);
}

void BM_OpenAndSaveKept(benchmark::State& state) {
    const Site site(static_cast<size_t>(state.range(0)), true);
    Document doc(site);
    for (auto _ : state) {
        Open(site, doc.document);
        Save(site, doc.document);
    }
    Finish(state, site);
}

// Ten agents, each named in every tenth group.
void BM_OpenNamedAgain(benchmark::State& state) {
    const Site site(static_cast<size_t>(state.range(0)), false, 10);
    Document doc(site);
    for (auto _ : state) Open(site, doc.document);
    Finish(state, site);
}

// The heap that an open document holds, as a multiple of the file's size.
void BM_OpenMemory(benchmark::State& state) {
    const Site site(static_cast<size_t>(state.range(0)));
    double ratio = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        Document doc(site);
        Open(site, doc.document);
        ratio = static_cast<double>(mallinfo2().uordblks - before) / static_cast<double>(site.size);
    }
    state.counters["heap/file"] = ratio;
    Finish(state, site);
}

// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:").
double StatusKib(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field)) return std::stod(line.substr(field.size()));
    return 0;
}

// The memory resident with a document open, above the editor before it was opened, as a multiple
// of the file's size: at the peak of the opening (VmHWM, reset before it) and once it is open.
void BM_OpenResident(benchmark::State& state) {
    const Site site(static_cast<size_t>(state.range(0)));
    double peak = 0, open = 0, reopened = 0, peakReopened = 0;
    for (auto _ : state) {
        // The empty editor keeps nothing freed from before.
        ReleaseFreedMemory();
        Document doc(site);
        std::ofstream("/proc/self/clear_refs") << "5";
        const double before = StatusKib("VmRSS:");
        Open(site, doc.document);
        const double size = static_cast<double>(site.size) / 1024;
        peak = (StatusKib("VmHWM:") - before) / size;
        open = (StatusKib("VmRSS:") - before) / size;
        // The same file opened again over it: what the first opening freed is not kept on top.
        Open(site, doc.document);
        reopened = (StatusKib("VmRSS:") - before) / size;
        peakReopened = (StatusKib("VmHWM:") - before) / size;
    }
    state.counters["peak_rss/file"] = peak;
    state.counters["open_rss/file"] = open;
    state.counters["reopen_rss/file"] = reopened;
    state.counters["reopen_peak_rss/file"] = peakReopened;
    Finish(state, site);
}

void BM_SwitchAgent(benchmark::State& state) {
    const Site site(static_cast<size_t>(state.range(0)));
    Document doc(site);
    Open(site, doc.document);
    CRuleStore& store = doc.document.Rules();
    bool toFirst = true;
    for (auto _ : state) {
        store.OnAgentChanged(toFirst ? AgentName(1) : AgentName(2), 0);
        toFirst = !toFirst;
    }
    Finish(state, site);
}

}  // namespace

#define VANTOR_SIZES ->Arg(512)->Arg(1024)->Arg(2048)->Iterations(10)->Unit(benchmark::kMillisecond)->Complexity()
BENCHMARK(BM_LineSplit) VANTOR_SIZES;
BENCHMARK(BM_Open) VANTOR_SIZES;
BENCHMARK(BM_OpenAndSave) VANTOR_SIZES;
BENCHMARK(BM_OpenKept) VANTOR_SIZES;
BENCHMARK(BM_OpenAndSaveKept) VANTOR_SIZES;
BENCHMARK(BM_OpenNamedAgain) VANTOR_SIZES;
BENCHMARK(BM_OpenMemory)->Arg(512)->Arg(2048)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenResident)->Arg(512)->Arg(2048)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchAgent)->Arg(512)->Arg(2048)->Iterations(200)->Unit(benchmark::kMicrosecond);
