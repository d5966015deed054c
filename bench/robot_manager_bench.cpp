// The Robot Manager on a known robots database of N records: opening it (three databases read,
// the bot list filled, the first record shown) and switching the list between names and user
// agents.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "robotdb/robot_manager_dlg.h"

namespace {

using Inside = InsideDialog<CRobotManagerDlg>;

void BM_OpenRobotManager(benchmark::State& state) {
    BenchFolder folder(static_cast<int>(state.range(0)));
    Inside hook;
    for (auto _ : state) {
        CRobotManagerDlg dialog(folder.Home(), false, "");
        dialog.DoModal();
    }
    state.SetComplexityN(state.range(0));
}

void BM_SwitchFilter(benchmark::State& state) {
    BenchFolder folder(static_cast<int>(state.range(0)));
    Inside hook([&](CRobotManagerDlg& dialog) {
        bool agents = true;
        for (auto _ : state) {
            dialog.ClickDlgItem(agents ? CRobotManagerDlg::kIdListUserAgents
                                       : CRobotManagerDlg::kIdListNames);
            agents = !agents;
        }
    });
    CRobotManagerDlg dialog(folder.Home(), false, "");
    dialog.DoModal();
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_OpenRobotManager)
    ->Arg(150)
    ->Arg(1500)
    ->Arg(15000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_SwitchFilter)
    ->Arg(150)
    ->Arg(1500)
    ->Arg(15000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
