/*
 * Tests the instruction encoder program the build produces and the wait dialog. RunEncoder starts
 * the program at KVXENCODE_PATH and collects its exit code and both output streams. The encoder's
 * output must equal kvx::EncodeInstructionText byte for byte, whether written to standard output
 * or to a file; it refuses input holding a NUL byte and uses distinct exit codes. The dialog tests
 * run the whole launcher on a file made by that program and then drive a bare dialog.
 */
#include "setup/wait_dlg.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QProcess>
#include <QPushButton>

#include "fake_setup_host.h"
#include "recorders.h"
#include "sandbox.h"
#include "scripted_modals.h"
#include "scripted_prompter.h"
#include "setup/kvx_codec.h"
#include "setup/setup_launcher.h"

namespace {

// Runs the encoder program the build made; returns its exit code, standard output and errors.
struct Encoded {
    int exitCode = -1;
    std::string out, err;
};
Encoded RunEncoder(const QStringList& arguments) {
    QProcess encoder;
    encoder.start(QStringLiteral(KVXENCODE_PATH), arguments);
    // No time limit: a hung encoder hangs the test instead of failing it.
    EXPECT_TRUE(encoder.waitForFinished(-1));
    return {encoder.exitCode(), encoder.readAllStandardOutput().toStdString(),
            encoder.readAllStandardError().toStdString()};
}

TEST(KvxEncodeProgram, WritesTheStoredFormToStandardOutputOrAFileAndRefusesANulByte) {
    Sandbox sandbox;
    const std::string plain = "#by the vendor\n[Product Info]\nProduct=Widget\n";
    sandbox.WriteFile("plain.ini", plain);
    const Encoded toStdout = RunEncoder({QString::fromStdString(sandbox.Path("plain.ini"))});
    EXPECT_EQ(toStdout.exitCode, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out, *kvx::EncodeInstructionText(plain));

    const Encoded toFile = RunEncoder({QString::fromStdString(sandbox.Path("plain.ini")),
                                       QString::fromStdString(sandbox.Path("setup.kvx"))});
    EXPECT_EQ(toFile.exitCode, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    // The file form holds exactly the bytes the standard-output form printed.
    EXPECT_EQ(sandbox.ReadFile("setup.kvx"), toStdout.out);

    // An explicit length keeps the NUL bytes that the char-pointer constructor would stop at.
    sandbox.WriteFile("nul.ini", std::string("[Product Info]\nProduct=a\0b\n", 28));
    const Encoded refused = RunEncoder({QString::fromStdString(sandbox.Path("nul.ini")),
                                        QString::fromStdString(sandbox.Path("nul.kvx"))});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("line 2 holds a NUL byte"), std::string::npos) << refused.err;
    // A refused input leaves no output file behind.
    EXPECT_FALSE(sandbox.Exists("nul.kvx"));

    // No arguments gives 2, while an unreadable input gives 1, as a NUL byte does.
    EXPECT_EQ(RunEncoder({}).exitCode, 2);
    EXPECT_EQ(RunEncoder({QString::fromStdString(sandbox.Path("absent.ini"))}).exitCode, 1);
}

TEST(WaitDialog, ARunFromAnEncodedFileWaitsInItsDialogUntilDone) {
    Sandbox sandbox;
    ScriptedPrompter prompter;
    ScriptedModals modals;
    RecordingShell shell;
    FakeSetupHost host;
    host.launcherPath = sandbox.Path("setup");
    // CRLF line endings and a leading comment line must still yield the title.
    sandbox.WriteFile("plain.ini",
                      "# Widget 2.0, written by the vendor's tool\r\n[Product Info]\r\n"
                      "Product=Widget\r\nInstaller=widget.msi\r\nTitle=Widget 2.0 Setup\r\n");
    sandbox.WriteFile("widget.msi", "package");
    ASSERT_EQ(RunEncoder({QString::fromStdString(sandbox.Path("plain.ini")),
                          QString::fromStdString(sandbox.Path("setup.kvx"))})
                  .exitCode,
              0);

    modals.Expect<CWaitDlg>([&](CWaitDlg& dlg) {
        EXPECT_EQ(dlg.GetWindowText(), "Widget 2.0 Setup");
        EXPECT_EQ(dlg.GetDlgItemText(CWaitDlg::kIdText),
                  "Setup has launched the Windows Installer to finish the installation.  If "
                  "Windows Installer has finished, click Done.");
        auto* done = dlg.Item<QPushButton>(CWaitDlg::kIdDone);
        ASSERT_NE(done, nullptr);
        // Done is not the default button yet is in the Tab chain, and assistive tools see it as a
        // button named "Done".
        EXPECT_FALSE(done->isDefault());
        EXPECT_NE(done->focusPolicy() & Qt::TabFocus, 0) << "the keyboard reaches Done";
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(done);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->text(QAccessible::Name), "Done");
        EXPECT_EQ(host.opened, std::vector<std::string>{sandbox.Path("widget.msi")})
            << "the package is open before the dialog waits";
        SaveGalleryPicture(dlg, "102-setup-wait");
        dlg.ClickDlgItem(CWaitDlg::kIdDone);
    });
    CSetupLauncher launcher(host);
    EXPECT_EQ(launcher.Run(), 1);
    EXPECT_TRUE(modals.Done());
    // Stricter than the file check in SetupRunTest: the temporary folder must hold no entries at
    // all.
    EXPECT_TRUE(QDir(QDir::tempPath()).isEmpty());
}

TEST(WaitDialog, EnterAlsoEndsItWithOne) {
    // Built directly, not through a launcher; Enter ends it with kResultDone even though Done is
    // not the default button.
    CWaitDlg dlg("Setup");
    ScriptedModals modals;
    modals.Expect<CWaitDlg>([](CWaitDlg& d) { d.PressEnter(); });
    EXPECT_EQ(dlg.DoModal(), CWaitDlg::kResultDone);
}

}  // namespace
