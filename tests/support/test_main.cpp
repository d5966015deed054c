#include <QApplication>

#include <gtest/gtest.h>

#include "platform/clipboard.h"
#include "platform/prompter.h"
#include "platform/seam.h"
#include "platform/shell.h"
#include "scripted_modals.h"
#include "scripted_prompter.h"
#include "ui/file_dialogs.h"

namespace {

// What no test script expected fails the test instead of waiting for a user who is not there,
// starting a browser or taking the developer's clipboard.
class StrictHosts final : public IPrompter,
                          public ui::IModalHook,
                          public ui::IFileDialogs,
                          public IShell,
                          public IClipboard {
public:
    int Ask(const MessageRequest& request) override {
        ADD_FAILURE() << "message box without a scripted prompter: " << Describe(request);
        return request.defaultButton ? request.defaultButton : FirstButtonOf(request.buttons);
    }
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
    ShellResult Open(const std::string& target, const std::string& /*workingDirectory*/,
                     QObject* /*owner*/) override {
        ADD_FAILURE() << "\"" << target << "\" opened without a RecordingShell";
        return ShellResult::Failed;
    }
    bool SetText(const std::string& text) override {
        ADD_FAILURE() << "clipboard set to \"" << text << "\" without a RecordingClipboard";
        return false;
    }
};

// The offscreen platform warns that it cannot size windows to their hints; nothing to see.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints"))) return;
    qt_message_output(type, context, message);
}

}  // namespace

// Every test program runs on the offscreen platform: no display, no terminal needed.
int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    qInstallMessageHandler(QuietOffscreen);
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Halvex");
    QApplication::setApplicationName("vantor");
    StrictHosts strict;
    const ScopedSeam<IPrompter> prompter(&strict);
    const ScopedSeam<ui::IModalHook> modals(&strict);
    const ScopedSeam<ui::IFileDialogs> fileDialogs(&strict);
    const ScopedSeam<IShell> shell(&strict);
    const ScopedSeam<IClipboard> clipboard(&strict);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
