#include <QApplication>

#include "app/vantor_app.h"
#include "ui/qt_prompter.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Halvex");
    QApplication::setApplicationName("vantor");
    ui::QtPrompter prompter;
    InstallPrompter(&prompter);
    CVantorApp app;
    app.InitInstance();
    return 0;
}
