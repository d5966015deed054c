#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// The start-up benchmark's yardstick: a bare Qt dialog with a few widgets, which ends the
// program once it has been painted, as vantor's editor does with VANTOR_EXIT_AFTER_FIRST_PAINT.
namespace {

class ExitAfterFirstPaint final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !m_painted) {
            m_painted = true;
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
    ExitAfterFirstPaint exit;
    application.installEventFilter(&exit);
    dialog.exec();
    return 0;
}
