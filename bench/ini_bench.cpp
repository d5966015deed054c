// INI sections of N lines without "=" (text that is not key=value, kept as written): reading
// the file and adding a key must grow linearly with N.
#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include "platform/atomic_file.h"
#include "platform/ini_file.h"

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

}  // namespace

BENCHMARK(BM_RawLineSection)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
