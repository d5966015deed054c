#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/exit_after_first_paint.h"

// The start-up benchmark's yardstick: a bare Qt dialog with a few widgets, which ends the
// program once it has been painted, as vantor's editor does with VANTOR_EXIT_AFTER_FIRST_PAINT
// (with the same header only: the dialog links Qt alone).

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle("Bare dialog");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel("&Name:"));
    layout->addWidget(new QLineEdit);
    auto* combo = new QComboBox;
    combo->addItems({"First", "Second", "Third"});
    layout->addWidget(combo);
    auto* list = new QListWidget;
    list->addItems({"One", "Two", "Three"});
    layout->addWidget(list);
    layout->addWidget(new QPushButton("OK"));
    layout->addWidget(new QPushButton("Cancel"));
    ui::ExitAfterFirstPaint exit;
    application.installEventFilter(&exit);
    dialog.exec();
    return 0;
}
