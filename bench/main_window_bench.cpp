// The main window's two bulk paths: a directory listing of N entries appends N status lines, and
// the agent list is filled from a robot database of N records. Both must grow linearly with N.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "app/vantor_app.h"
#include "app/vantor_dlg.h"

namespace {

using Inside = InsideDialog<CVantorDlg>;

void BM_AppendStatusLines(benchmark::State& state) {
    BenchFolder folder(1);
    CVantorApp app{folder.Home(), UserSettings(folder.Home() + "settings.ini"), TempFolder(folder.Home())};
    const int lines = static_cast<int>(state.range(0));
    Inside hook([&](CVantorDlg& dlg) {
        for (auto _ : state) {
            state.PauseTiming();
            dlg.SetDlgItemText(CVantorDlg::kIdStatus, "Vantor SE");
            state.ResumeTiming();
            for (int i = 0; i < lines; ++i)
                dlg.AppendStatusLine("-rw-r--r--  1 www  www  4096 Jan 28 14:14 page-" +
                                     std::to_string(i) + ".html");
        }
    });
    CVantorDlg dlg(app);
    dlg.DoModal();
    state.SetComplexityN(state.range(0));
}

void BM_FillAgentList(benchmark::State& state) {
    BenchFolder folder(static_cast<int>(state.range(0)));
    CVantorApp app{folder.Home(), UserSettings(folder.Home() + "settings.ini"), TempFolder(folder.Home())};
    Inside hook([&](CVantorDlg& dlg) {
        for (auto _ : state) dlg.FillAgentList();
    });
    CVantorDlg dlg(app);
    dlg.DoModal();
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_AppendStatusLines)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_FillAgentList)
    ->Arg(150)
    ->Arg(1500)
    ->Arg(15000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
