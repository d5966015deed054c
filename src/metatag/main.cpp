#include <QApplication>

#include "metatag/quennet_dlg.h"
#include "ui/icons.h"
#include "ui/qt_prompter.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Halvex");
    QApplication::setApplicationName("quennet");
    // The desktop matches the window to its menu entry (its name and icon) by this name.
    QGuiApplication::setDesktopFileName("example.halvex.quennet");
    QApplication::setWindowIcon(ui::LoadIcon(ui::kIconQuennet));
    ui::QtPrompter prompter;
    InstallPrompter(&prompter);
    CQuennetDlg dialog;
    return dialog.DoModal();
}
