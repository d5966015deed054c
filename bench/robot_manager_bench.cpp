// The Robot Manager on a known robots database of N records: opening it (three databases read,
// the bot list filled, the first record shown) and switching the list between names and user
// agents.
#include <benchmark/benchmark.h>
#include <QTemporaryDir>
#include <fstream>
#include <functional>

#include "platform/seam.h"
#include "robotdb/robot_manager_dlg.h"
#include "ui/modal_hook.h"

namespace {

// Runs the body inside each modal run, then closes the dialog without writing anything.
class InsideDialog final : public ui::IModalHook {
public:
    explicit InsideDialog(std::function<void(CRobotManagerDlg&)> body = {})
        : m_body(std::move(body)) {}

    int RunModal(ui::CDialog& dialog) override {
        if (m_body) m_body(static_cast<CRobotManagerDlg&>(dialog));
        dialog.EndDialog(kIdCancel);
        return kIdCancel;
    }
    int RunPopupMenu(const ui::MenuTemplate&) override { return 0; }

private:
    std::function<void(CRobotManagerDlg&)> m_body;
    ScopedSeam<ui::IModalHook> m_seam{this};
};

// A program folder with a known robots database of the given size.
class BenchFolder final {
public:
    explicit BenchFolder(int robots) {
        std::ofstream out((m_dir.path() + "/robots.rdb").toStdString(), std::ios::binary);
        for (int i = 0; i < robots; ++i) {
            const std::string n = std::to_string(i);
            out << "Example Crawler " << n << "\xFF"
                << "ExampleBot-" << n << "\xFF"
                << "Search engine indexing\xFF"
                << "A crawler that indexes pages\xFE"
                   "for a search engine.\xFF"
                << "Example Inc.\xFFhttps://crawler.example/" << n << "\r\n";
        }
    }

    std::string Home() const { return (m_dir.path() + "/").toStdString(); }

private:
    QTemporaryDir m_dir;
};

void BM_OpenRobotManager(benchmark::State& state) {
    BenchFolder folder(static_cast<int>(state.range(0)));
    InsideDialog hook;
    for (auto _ : state) {
        CRobotManagerDlg dialog(folder.Home(), false, "");
        dialog.DoModal();
    }
    state.SetComplexityN(state.range(0));
}

void BM_SwitchFilter(benchmark::State& state) {
    BenchFolder folder(static_cast<int>(state.range(0)));
    InsideDialog hook([&](CRobotManagerDlg& dialog) {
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
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_SwitchFilter)
    ->Arg(150)
    ->Arg(1500)
    ->Arg(15000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
