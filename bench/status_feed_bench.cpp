// 10,000 status lines of a listing from a worker thread into the main window's status area:
// through the FTP side's status feed (in order, in batches) against one sent call per line (one
// layout and repaint per line). The feed must keep the status area from being the bottleneck.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPlainTextEdit>

#include "bench_support.h"

#include "app/remote_site_ctrl.h"
#include "app/vantor_app.h"
#include "app/vantor_dlg.h"
#include "platform/ui_thread.h"

namespace {

using Inside = InsideDialog<CVantorDlg>;

std::string Line(int i) {
    return "Reading File [page-" + std::to_string(i) + ".html]...";
}

void Run(benchmark::State& state, bool feed) {
    BenchFolder folder(1);
    CVantorApp app{folder.Home(), UserSettings(folder.Home() + "settings.ini"),
                   TempFolder(folder.Home())};
    const int lines = static_cast<int>(state.range(0));
    Inside hook([&](CVantorDlg& dlg) {
        auto* status = dlg.Item<QPlainTextEdit>(CVantorDlg::kIdStatus);
        for (auto _ : state) {
            state.PauseTiming();
            dlg.SetDlgItemText(CVantorDlg::kIdStatus, "Vantor SE");
            state.ResumeTiming();
            RunOnWorkerServingUi([&] {
                for (int i = 0; i < lines; ++i) {
                    if (feed)
                        dlg.RemoteSite().StatusLine(Line(i));
                    else
                        SendToUi([&dlg, i] { dlg.AppendStatusLine(Line(i)); });
                }
            });
            // The last batch may still be queued.
            while (status->blockCount() < lines + 1)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    });
    CVantorDlg dlg(app);
    dlg.DoModal();
    state.counters["lines"] = lines;
}

void BM_StatusLinesThroughFeed(benchmark::State& state) {
    Run(state, true);
}
void BM_StatusLinesOneSendEach(benchmark::State& state) {
    Run(state, false);
}

}  // namespace

BENCHMARK(BM_StatusLinesThroughFeed)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusLinesOneSendEach)->Arg(10000)->Unit(benchmark::kMillisecond);
