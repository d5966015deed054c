// 10,000 status lines of a listing from a worker thread into the main window's status area:
// through the remote site's event queue (in order, in runs) against one posted call per line (one
// layout and repaint per line). The queue must keep the status area from being the bottleneck.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <thread>

#include "bench_support.h"

#include "app/vantor_app.h"
#include "app/vantor_dlg.h"
#include "platform/ui_thread.h"
#include "remote/site_event_queue.h"

namespace {

using Inside = InsideDialog<CVantorDlg>;

std::string Line(int i) {
    return "Reading File [page-" + std::to_string(i) + ".html]...";
}

void Run(benchmark::State& state, bool queued) {
    BenchFolder folder(1);
    CVantorApp app{folder.Home(), UserSettings(folder.Home() + "settings.ini"),
                   TempFolder(folder.Home())};
    const int lines = static_cast<int>(state.range(0));
    Inside hook([&](CVantorDlg& dlg) {
        auto* status = dlg.Item<QPlainTextEdit>(CVantorDlg::kIdStatus);
        auto queue = std::make_shared<CSiteEventQueue>(
            [&dlg](const std::vector<std::string>& run) { dlg.AppendStatusLines(run); });
        for (auto _ : state) {
            state.PauseTiming();
            dlg.SetDlgItemText(CVantorDlg::kIdStatus, "Vantor SE");
            state.ResumeTiming();
            std::thread worker([&] {
                for (int i = 0; i < lines; ++i) {
                    if (queued)
                        queue->PushLine(Line(i));
                    else
                        PostToUi([&dlg, i] { dlg.AppendStatusLine(Line(i)); });
                }
            });
            while (status->blockCount() < lines + 1)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            worker.join();
        }
    });
    CVantorDlg dlg(app);
    dlg.DoModal();
    state.counters["lines"] = lines;
}

void BM_StatusLinesThroughTheQueue(benchmark::State& state) {
    Run(state, true);
}
void BM_StatusLinesOnePostEach(benchmark::State& state) {
    Run(state, false);
}

}  // namespace

BENCHMARK(BM_StatusLinesThroughTheQueue)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusLinesOnePostEach)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);
