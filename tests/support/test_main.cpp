#include <QApplication>

#include <gtest/gtest.h>

#include "scripted_modals.h"
#include "strict_hosts.h"
#include "ui/file_dialogs.h"

namespace {

// Dialogs and file dialogs that no script expected fail the test as well.
class StrictHosts final : public StrictCoreHosts, public ui::IModalHook, public ui::IFileDialogs {
public:
    int RunModal(ui::CDialog& dialog) override {
        ADD_FAILURE() << "dialog " << dialog.TemplateId() << " run without a script";
        return kIdCancel;
    }
    int RunPopupMenu(const ui::MenuTemplate& menu) override {
        ADD_FAILURE() << "popup menu " << menu.id << " without a script";
        return 0;
    }
    std::optional<std::string> Run(const ui::FileDialogRequest& request) override {
        ADD_FAILURE() << "file dialog without a script (initial name \"" << request.initialName
                      << "\")";
        return std::nullopt;
    }
};

// The offscreen platform warns that it cannot size windows to their hints; nothing to see.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints"))) return;
    qt_message_output(type, context, message);
}

}  // namespace

// Every widget test program runs on the offscreen platform: no display, no terminal needed.
int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    qInstallMessageHandler(QuietOffscreen);
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Halvex");
    QApplication::setApplicationName("vantor");
    StrictHosts strict;
    const StrictCoreSeams core(strict);
    const ScopedSeam<ui::IModalHook> modals(&strict);
    const ScopedSeam<ui::IFileDialogs> fileDialogs(&strict);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
