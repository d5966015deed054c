#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "app/vantor_app.h"
#include "platform/program_directory.h"
#include "ui/qt_prompter.h"

namespace {

// With VANTOR_EXIT_AFTER_FIRST_PAINT set, the program ends as soon as its first window has been
// painted: the benchmarks measure a start to the first window with it.
class ExitAfterFirstPaint final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !m_painted) {
            m_painted = true;
            // After the paint has reached the window.
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool m_painted = false;
};

}  // namespace

// The editor's entry, which the vantor executable calls when it is given no command.
extern "C" __attribute__((visibility("default"))) int vantor_editor_main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Halvex");
    QApplication::setApplicationName("vantor");
    // The desktop matches the windows to their menu entry (its name and icon) by this name.
    QGuiApplication::setDesktopFileName("example.halvex.vantor");
    ExitAfterFirstPaint exitAfterFirstPaint;
    if (qEnvironmentVariableIsSet("VANTOR_EXIT_AFTER_FIRST_PAINT"))
        application.installEventFilter(&exitAfterFirstPaint);
    ui::QtPrompter prompter;
    InstallPrompter(&prompter);
    CVantorApp app(GetProgramDirectory(), UserSettings::ForCurrentUser(), TempFolder::System());
    app.InitInstance();
    return 0;
}
