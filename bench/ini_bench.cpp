// INI sections of N lines without "=" (text that is not key=value, kept as written): reading
// the file and adding a key must grow linearly with N. A commit of a scratch file (the session
// file of a document of N KiB) after a change of its first or its last section.
#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include "platform/atomic_file.h"
#include "platform/ini_file.h"

#include <string>
#include <vector>

namespace {

void BM_RawLineSection(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/raw.ini").toStdString();
    std::string text = "[Raw]\r\n";
    for (int i = 0; i < state.range(0); ++i)
        text += "a line without an equals sign " + std::to_string(i) + "\r\n";
    for (auto _ : state) {
        state.PauseTiming();
        WriteFileReplacing(path, text);
        state.ResumeTiming();
        IniFile ini(path);
        for (int k = 0; k < 100; ++k) ini.WriteString("Raw", "key" + std::to_string(k), "value");
        benchmark::DoNotOptimize(ini.GetString("Raw", "key99"));
        ini.Flush();
    }
    state.SetComplexityN(state.range(0));
}

// A change of one section of a scratch file of range(0) KiB, the first one (range(1) 0) or the
// last (1), then the flush that writes it.
void BM_ScratchCommit(benchmark::State& state) {
    QTemporaryDir dir;
    IniFile ini((dir.path() + "/session.ini").toStdString(), IniFile::FlushMode::RewriteTail);
    int sections = 0;
    {
        IniFile::Builder builder(ini);
        std::vector<IniFile::Line> lines;
        std::vector<std::string> values;
        for (int j = 0; j < 8; ++j) values.push_back("/path/of/rule/number/" + std::to_string(j));
        size_t bytes = 0;
        while (bytes < static_cast<size_t>(state.range(0)) * 1024) {
            lines.clear();
            for (int j = 0; j < 8; ++j) lines.push_back({"Path" + std::to_string(j), values[j]});
            const std::string name = "Agent" + std::to_string(sections++);
            builder.Add(name, lines);
            bytes += name.size() + 8 * 32;
        }
    }
    const std::string section = "Agent" + std::to_string(state.range(1) == 0 ? 0 : sections - 1);
    long n = 0;
    for (auto _ : state) {
        ini.WriteString(section, "Path0", "/changed/" + std::to_string(n++));
        if (!ini.Flush()) state.SkipWithError("the flush failed");
    }
    state.SetLabel(state.range(1) == 0 ? "first section changed" : "last section changed");
}

}  // namespace

BENCHMARK(BM_ScratchCommit)
    ->Args({512, 0})
    ->Args({512, 1})
    ->Args({2048, 0})
    ->Args({2048, 1})
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawLineSection)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
