#include <QApplication>
#include <algorithm>
#include <iostream>

#include "app/command_line.h"
#include "app/vantor_app.h"
#include "platform/memory_policy.h"
#include "platform/program_directory.h"
#include "ui/qt_prompter.h"

int main(int argc, char* argv[]) {
    KeepFreedMemory();
    // Answers for scripts come before any window, program folder or settings: they need no
    // display and leave the user's files alone.
    if (const std::optional<int> status = command_line::Run(
            std::vector<std::string>(argv + std::min(argc, 1), argv + argc), std::cout, std::cerr))
        return *status;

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
