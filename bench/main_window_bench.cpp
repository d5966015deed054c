// The main window's two bulk paths: a directory listing of N entries appends N status lines, and
// the agent list is filled from a robot database of N records. Both must grow linearly with N.
#include <benchmark/benchmark.h>
#include <QTemporaryDir>
#include <fstream>
#include <functional>

#include "app/vantor_app.h"
#include "app/vantor_dlg.h"
#include "platform/seam.h"
#include "ui/modal_hook.h"

namespace {

// Runs the benchmark body inside the main window's modal run, then closes it.
class InsideMainWindow final : public ui::IModalHook {
public:
    explicit InsideMainWindow(std::function<void(CVantorDlg&)> body) : m_body(std::move(body)) {}

    int RunModal(ui::CDialog& dialog) override {
        m_body(static_cast<CVantorDlg&>(dialog));
        dialog.EndDialog(kIdCancel);
        return kIdCancel;
    }
    int RunPopupMenu(const ui::MenuTemplate&) override { return 0; }

private:
    std::function<void(CVantorDlg&)> m_body;
    ScopedSeam<ui::IModalHook> m_seam{this};
};

// A program folder of its own, with a known robots database of the given size.
class BenchFolder final {
public:
    explicit BenchFolder(int robots) {
        std::ofstream out((m_dir.path() + "/robots.rdb").toStdString(), std::ios::binary);
        for (int i = 0; i < robots; ++i) {
            const std::string n = std::to_string(i);
            out << "Example Crawler " << n << "\xFF"
                << "ExampleBot-" << n << "\xFF"
                << "Search engine indexing\xFF"
                << "A crawler that indexes pages for a search engine.\xFF"
                << "Example Inc.\xFFhttps://crawler.example/" << n << "\r\n";
        }
    }

    std::string Home() const { return (m_dir.path() + "/").toStdString(); }

private:
    QTemporaryDir m_dir;
};

void BM_AppendStatusLines(benchmark::State& state) {
    BenchFolder folder(1);
    CVantorApp app{folder.Home(), UserSettings(folder.Home() + "settings.ini"), TempFolder(folder.Home())};
    const int lines = static_cast<int>(state.range(0));
    InsideMainWindow hook([&](CVantorDlg& dlg) {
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
    InsideMainWindow hook([&](CVantorDlg& dlg) {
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
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_FillAgentList)
    ->Arg(150)
    ->Arg(1500)
    ->Arg(15000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
