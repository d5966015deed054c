#include "app/vantor_app.h"

#include <QEvent>
#include <QtGlobal>
#include <optional>

#include "app/first_time_dlg.h"
#include "app/vantor_dlg.h"
#include "ui/help_location.h"

namespace {

// For the start-up benchmark and the tests that run the built program: with
// VANTOR_QUIT_AFTER_FIRST_PAINT set, the main window closes as soon as it has been painted once.
class CQuitAfterFirstPaint final : public QObject {
public:
    explicit CQuitAfterFirstPaint(ui::CDialog& window) : m_window(window) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // The controls are painted in the same pass as the window: it ends after that pass.
            QMetaObject::invokeMethod(
                this, [this] { m_window.EndDialog(kIdCancel); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    ui::CDialog& m_window;
    bool m_painted = false;
};

}  // namespace

bool CVantorApp::InitInstance() {
    for (;;) {
        m_strUserName = Ini().UserName();
        if (!m_strUserName.empty()) break;
        CFirstTimeDlg dialog(SettingsFile());
        if (dialog.DoModal() != kIdOk) return false;
    }
    m_bSortDirs = Settings().SortDirs();
    m_strHelpLocation = HelpLocationFromSetting(Settings().HelpPath(), ProgramDirectory());
    m_bAdmin = false;
    CVantorDlg mainWindow(*this);
    std::optional<CQuitAfterFirstPaint> quitAfterFirstPaint;
    if (qEnvironmentVariableIsSet("VANTOR_QUIT_AFTER_FIRST_PAINT"))
        quitAfterFirstPaint.emplace(mainWindow);
    mainWindow.DoModal();
    return false;
}
