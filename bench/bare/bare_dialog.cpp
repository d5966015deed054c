#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// The start-up benchmark's yardstick: a bare Qt dialog with a few widgets, which closes once it
// has been painted, as vantor's main window does with VANTOR_QUIT_AFTER_FIRST_PAINT.
namespace {

class QuitAfterFirstPaint final : public QObject {
public:
    explicit QuitAfterFirstPaint(QDialog& dialog) : m_dialog(dialog) {
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_dialog && event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QMetaObject::invokeMethod(this, [this] { m_dialog.reject(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QDialog& m_dialog;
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
    QuitAfterFirstPaint quit(dialog);
    dialog.exec();
    return 0;
}
