#include <QApplication>

#include "app/vantor_app.h"
#include "platform/program_directory.h"
#include "ui/qt_prompter.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Halvex");
    QApplication::setApplicationName("vantor");
    // The desktop matches the windows to their menu entry (its name and icon) by this name.
    QGuiApplication::setDesktopFileName("example.halvex.vantor");
    ui::QtPrompter prompter;
    InstallPrompter(&prompter);
    CVantorApp app(GetProgramDirectory(), UserSettings::ForCurrentUser(), TempFolder::System());
    app.InitInstance();
    return 0;
}
