#include <QApplication>

#include "app/vantor_app.h"
#include "platform/program_directory.h"
#include "ui/exit_after_first_paint.h"
#include "ui/qt_prompter.h"

// The editor's entry, which the vantor executable calls when it is given no command.
extern "C" __attribute__((visibility("default"))) int vantor_editor_main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Halvex");
    QApplication::setApplicationName("vantor");
    // The desktop matches the windows to their menu entry (its name and icon) by this name.
    QGuiApplication::setDesktopFileName("example.halvex.vantor");
    ui::ExitAfterFirstPaint exitAfterFirstPaint;
    if (qEnvironmentVariableIsSet("VANTOR_EXIT_AFTER_FIRST_PAINT"))
        application.installEventFilter(&exitAfterFirstPaint);
    ui::QtPrompter prompter;
    InstallPrompter(&prompter);
    CVantorApp app(GetProgramDirectory(), UserSettings::ForCurrentUser(), TempFolder::System());
    app.InitInstance();
    return 0;
}
