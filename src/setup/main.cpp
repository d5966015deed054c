#include <QApplication>

#include "platform/desktop_setup_host.h"
#include "setup/setup_launcher.h"
#include "ui/icons.h"
#include "ui/qt_prompter.h"

// The launcher reads no arguments: everything it does comes from the instruction file beside it.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Halvex");
    QApplication::setApplicationName("setup");
    QApplication::setWindowIcon(ui::LoadIcon(ui::kIconSetup));
    ui::QtPrompter prompter;
    InstallPrompter(&prompter);
    DesktopSetupHost host;
    CSetupLauncher launcher(host);
    return launcher.Run();
}
