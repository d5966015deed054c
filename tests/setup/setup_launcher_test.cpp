/*
 * Exercises CSetupLauncher end to end: each test writes an encoded instruction file and a package
 * into a sandbox folder, scripts the message boxes it expects from the prompter and the modal wait
 * dialog from the modals, and then calls Run. FakeSetupHost fields (installer, version,
 * refuseOpen) choose which branch the launcher takes, while its asked and opened lists and the
 * shell's calls record what the launcher did. The sandbox, scripts, shell and host live in the
 * fixture and persist across runs within one test, so their records accumulate across the runs of
 * a loop.
 */
#include "setup/setup_launcher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <chrono>
#include <filesystem>
#include <functional>

#include "fake_setup_host.h"
#include "platform/site.h"
#include "recorders.h"
#include "sandbox.h"
#include "scripted_modals.h"
#include "scripted_prompter.h"
#include "setup/kvx_codec.h"
#include "setup/launcher_strings.h"
#include "setup/wait_dlg.h"

namespace {

using launcher::BuiltInString;

const std::string kMicrosoft = "https://www.microsoft.com/msdownload/platformsdk/instmsi.htm";
const std::string kWidget =
    "[Product Info]\nProduct=Widget\nInstaller=widget.msi\nTitle=Widget Setup\n";

// Owner is null and the text is the built-in message of that number, so a case only names the
// number, title and, when they differ, the icon and buttons.
MessageRequest Box(int number, const std::string& title, MbIcon icon = MbIcon::Information,
                   MbButtons buttons = MbButtons::Ok) {
    return {nullptr, BuiltInString(number), title, icon, buttons};
}

// Fills the first "%s" of the built-in text; a message without "%s" makes find return npos, and
// replace then throws std::out_of_range.
MessageRequest BoxWith(int number, const std::string& fill, const std::string& title) {
    MessageRequest box = Box(number, title);
    box.text.replace(box.text.find("%s"), 2, fill);
    return box;
}

// A launcher in a sandbox folder with its instruction file beside it; the desktop is a double,
// message boxes, the wait dialog and the browser are scripted.
class SetupRunTest : public ::testing::Test {
protected:
    // Instruction files and packages are written into the same sandbox folder, so the launcher
    // finds them beside this path.
    SetupRunTest() { host.launcherPath = sandbox.Path("setup"); }

    void Instructions(const std::string& plain) {
        // A failed ASSERT here only returns from this helper, and the calling test goes on with
        // the setup.kvx it had before.
        const Result<std::string> stored = kvx::EncodeInstructionText(plain);
        ASSERT_TRUE(stored) << stored.status().text();
        sandbox.WriteFile("setup.kvx", *stored);
    }
    void Package(const std::string& name = "widget.msi") { sandbox.WriteFile(name, "package"); }

    // The whole run; afterwards no decoded copy is left and no box had an owner.
    int Run() {
        // A new launcher each time, so nothing carries between runs except what the sandbox, host
        // and shell keep.
        const int exitCode = CSetupLauncher(host).Run();
        // The whole temporary folder must be free of files, whichever run left them.
        EXPECT_TRUE(TemporaryFiles().isEmpty()) << TemporaryFiles().join(", ").toStdString();
        for (const MessageRequest& asked : prompter.asked) EXPECT_EQ(asked.owner, nullptr);
        EXPECT_TRUE(prompter.Done());
        EXPECT_TRUE(modals.Done());
        return exitCode;
    }
    static QStringList TemporaryFiles() {
        // Hidden files are listed too, so a copy with a dot name still counts as left behind.
        return QDir(QDir::tempPath()).entryList(QDir::Files | QDir::Hidden);
    }
    // The wait dialog closed the way given; checks what is true while it is open.
    void ExpectWaitDialog(std::function<void(CWaitDlg&)> close, const std::string& title) {
        // The lambda runs later, while Run has the dialog open, so close and title are captured by
        // value. At that moment exactly one temporary file must exist, its name starting with
        // "kvt" and its permissions limited to owner read and write (0600).
        modals.Expect<CWaitDlg>([this, close, title](CWaitDlg& dlg) {
            EXPECT_EQ(dlg.GetWindowText(), title);
            EXPECT_EQ(dlg.parentWidget(), nullptr);
            const QStringList copies = TemporaryFiles();
            ASSERT_EQ(copies.size(), 1);
            EXPECT_TRUE(copies[0].startsWith("kvt"));
            const auto mode =
                std::filesystem::status((QDir::tempPath() + '/' + copies[0]).toStdString())
                    .permissions();
            EXPECT_EQ(mode,
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
                << "the decoded copy is private";
            close(dlg);
            EXPECT_TRUE(dlg.IsEnded());
        });
    }

    Sandbox sandbox;
    ScriptedPrompter prompter;
    ScriptedModals modals;
    RecordingShell shell;
    FakeSetupHost host;
};

// A launcher killed while it ran left its decoded copy: the next run removes it (Run() checks
// that no temporary file is left).
TEST_F(SetupRunTest, ADecodedCopyLeftByAKilledLauncherGoesAtTheNextStart) {
    // The name uses the same "kvt" prefix as a live decoded copy, and the file is dated an hour
    // back.
    const std::string stale = (QDir::tempPath() + "/kvtSTALE0.tmp").toStdString();
    WriteBytes(stale, "[Product Info]\nInstaller=old.msi\n");
    std::filesystem::last_write_time(
        stale, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    // No instruction file is written, so the stale file's Installer value is not used: the run
    // shows message 12 with the default title.
    prompter.Expect(Box(12, "Setup"), kIdOk);
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST_F(SetupRunTest, WithoutAnInstallerValueTheInstallFileErrorEndsTheRun) {
    struct Case {
        const char* name;
        std::optional<std::string> plain;
        MessageRequest box;
    };
    // Only the first case has no file, so no earlier setup.kvx exists; each later case overwrites
    // it. The empty-Installer case shows the file's Title, and the last case's section replaces
    // the text, title and icon (4 gives Error) while having no Installer key at all.
    const Case cases[] = {
        {"no instruction file", std::nullopt, Box(12, "Setup")},
        {"only comment lines", "#Product Info\n#Installer=widget.msi\n", Box(12, "Setup")},
        {"an empty Installer", "[Product Info]\nInstaller=\nTitle=Widget Setup\n",
         Box(12, "Widget Setup")},
        {"the vendor's own message",
         "[Product Info]\nTitle=Widget Setup\n[Install File Error]\ntitle=Broken\nicon=4\n"
         "<body>\nPlease download Widget again.\n</body>\n",
         {nullptr, "Please download Widget again.\n", "Broken", MbIcon::Error, MbButtons::Ok}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.plain) Instructions(*c.plain);
        prompter.Expect(c.box, kIdOk);
        EXPECT_EQ(Run(), 0);
        // Because host records accumulate over the loop, these checks cover every case run so far.
        EXPECT_TRUE(host.asked.empty());
        EXPECT_TRUE(host.opened.empty());
    }

    // Without room for the decoded copy nothing can be read, not even a good file.
    Instructions(kWidget);
    Package();
    const QByteArray temporary = qgetenv("TMPDIR");
    // TMPDIR now names a regular file, so no decoded copy can be created. The temporary-file check
    // inside Run then lists a file rather than a folder and finds nothing.
    qputenv("TMPDIR", sandbox.Path("widget.msi").c_str());
    // The default title "Setup" shows that Title was never read from the good file.
    prompter.Expect(Box(12, "Setup"), kIdOk);
    EXPECT_EQ(Run(), 0);
    // Restored only after Run returns; later tests rely on the real temporary folder.
    qputenv("TMPDIR", temporary);
    EXPECT_TRUE(host.opened.empty());
    EXPECT_TRUE(shell.calls.empty());
}

TEST_F(SetupRunTest, ALaunchedPackageWaitsUntilDoneEscapeOrTheCloseBoxAndEndsWithOne) {
    Instructions(kWidget);
    Package();
    const std::pair<const char*, std::function<void(CWaitDlg&)>> ways[] = {
        {"Done", [](CWaitDlg& d) { d.ClickDlgItem(CWaitDlg::kIdDone); }},
        {"Escape", [](CWaitDlg& d) { d.PressEscape(); }},
        {"close box", [](CWaitDlg& d) { d.close(); }},
    };
    // Each way of closing ends the run with exit code 1.
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        ExpectWaitDialog(close, "Widget Setup");
        EXPECT_EQ(Run(), 1);
    }
    // Three runs, each asking about and opening the same package once.
    const std::vector<std::string> package(3, sandbox.Path("widget.msi"));
    EXPECT_EQ(host.asked, package) << "the installer is asked about the package's own type";
    EXPECT_EQ(host.opened, package);
    EXPECT_TRUE(shell.calls.empty());
}

TEST_F(SetupRunTest, OnlyAnExactNoLetsALaunchEndAtOnce) {
    Package();
    // Only the lowercase "no" skips waiting; any other value, including "No", "NO" and "yes",
    // opens the wait dialog, which Escape closes for exit code 1. All four runs open the package,
    // hence four entries.
    const std::pair<const char*, bool> values[] = {
        {"no", false}, {"No", true}, {"NO", true}, {"yes", true}};
    for (const auto& [value, waits] : values) {
        SCOPED_TRACE(value);
        Instructions(kWidget + "WaitForInstaller=" + value + "\n");
        if (waits) ExpectWaitDialog([](CWaitDlg& d) { d.PressEscape(); }, "Widget Setup");
        EXPECT_EQ(Run(), waits ? 1 : 0);
    }
    EXPECT_EQ(host.opened.size(), 4u);
}

TEST_F(SetupRunTest, AFailedLaunchShowsThePackagePathAndNeverWaits) {
    struct Case {
        const char* name;
        std::string installer;
        bool refuse;
    };
    const Case cases[] = {
        {"a missing package", "missing.msi", false},
        {"a package the desktop cannot open", "widget.msi", true},
        {"a full path is still put behind the launcher's folder", "/opt/widget.msi", false},
    };
    // One package exists, so only the first case lacks its file.
    Package();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.refuseOpen = c.refuse;
        Instructions("[Product Info]\nInstaller=" + c.installer + "\n");
        // The expected path is Home joined directly with the Installer value, so "/opt/widget.msi"
        // is appended to the folder rather than used as it stands.
        prompter.Expect(BoxWith(3, sandbox.Home() + c.installer, "Setup"), kIdOk);
        EXPECT_EQ(Run(), 0);
        // The launcher still tries to open the package in every case, even one that does not
        // exist.
        EXPECT_EQ(host.opened.back(), sandbox.Home() + c.installer);
    }
}

TEST_F(SetupRunTest, LongTextsAreCutAt499CharactersAtACharacterBoundary) {
    // The package path makes message 3 longer than the box holds; the cut falls inside a
    // three-byte character, which goes whole.
    Package();
    host.refuseOpen = true;
    // Worked case: if before is 60 bytes, the name adds 438 'n' bytes, making 498, and the
    // three-byte character would end at byte 501. A 499-byte cut would split it, so it is dropped
    // whole and the shown text is 498 bytes, with nothing after "%s".
    std::string expected = BuiltInString(3);
    const size_t at = expected.find("%s");
    const std::string before = expected.substr(0, at) + sandbox.Home();
    // Keeps the 'n' count at least 9, so the name is never negative in length and the cut lands
    // inside the character.
    ASSERT_LT(before.size(), 490u);
    const std::string name = std::string(498 - before.size(), 'n') + "\xE2\x82\xAC.msi";
    Instructions("[Product Info]\nInstaller=" + name + "\n");
    prompter.Expect({nullptr, before + std::string(498 - before.size(), 'n'), "Setup",
                     MbIcon::Information, MbButtons::Ok},
                    kIdOk);
    EXPECT_EQ(Run(), 0);
}

TEST_F(SetupRunTest, WithoutTheInstallerOkOpensTheDownloadPageAndCancelDoesNot) {
    host.installer = false;
    Instructions(kWidget);
    // The same query as the unknown-version case below: an empty winver and whichfile=9x.
    const std::string address = InstallerDownloadPage() + "?program=Widget&winver=&whichfile=9x";
    for (int answer : {kIdOk, kIdCancel}) {
        SCOPED_TRACE(answer);
        shell.calls.clear();
        // Message 6 offers OK and Cancel; only OK leads to a shell call, and that call has no
        // owner window.
        prompter.Expect(Box(6, "Widget Setup", MbIcon::Information, MbButtons::OkCancel), answer);
        EXPECT_EQ(Run(), 0);
        ASSERT_EQ(shell.calls.size(), answer == kIdOk ? 1u : 0u);
        if (answer == kIdOk) {
            EXPECT_EQ(shell.calls[0].target, address);
            EXPECT_EQ(shell.calls[0].owner, nullptr);
        }
    }
    EXPECT_TRUE(host.opened.empty());
}

TEST_F(SetupRunTest, ADownloadPageThatDoesNotOpenIsShownForWritingDown) {
    host.installer = false;
    // With the browser failing, message 4 shows the address so it can be written down.
    // DownloadFrom picks the fixed address held in the first constant.
    shell.forcedResult = ShellResult::Failed;
    Instructions(kWidget + "DownloadFrom=microsoft\n");
    prompter.Expect(Box(6, "Widget Setup", MbIcon::Information, MbButtons::OkCancel), kIdOk);
    prompter.Expect(BoxWith(4, kMicrosoft, "Widget Setup"), kIdOk);
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(shell.calls.size(), 1u);
}

TEST_F(SetupRunTest, AnUnreadableAnswerShowsTheRegistryErrorThenTheDownloadOffer) {
    // The registry failure comes first: its body is followed directly by the status description,
    // but the section's title and icon are not used, so the box keeps the product title and
    // Information. The installer section, by contrast, supplies its own title and icon 3
    // (Exclamation). Answering Cancel opens nothing.
    host.installer = Status::Failure(13, "Permission denied");
    Instructions(kWidget +
                 "[Registry Error]\ntitle=Ignored\nicon=4\n<body>\nThe desktop said:\n</body>\n"
                 "[Need Windows Installer]\ntitle=Missing\nicon=3\n<body>\nGet it.\n</body>\n");
    prompter.Expect({nullptr, "The desktop said:\nPermission denied", "Widget Setup",
                     MbIcon::Information, MbButtons::Ok},
                    kIdOk);
    prompter.Expect({nullptr, "Get it.\n", "Missing", MbIcon::Exclamation, MbButtons::OkCancel},
                    kIdCancel);
    EXPECT_EQ(Run(), 0);

    // The built-in text with a description too long for the box.
    host.installer = Status::Failure(5, std::string(600, 'e'));
    Instructions(kWidget);
    const std::string text = BuiltInString(11);
    prompter.Expect({nullptr, text + std::string(499 - text.size(), 'e'), "Widget Setup",
                     MbIcon::Information, MbButtons::Ok},
                    kIdOk);
    prompter.Expect(Box(6, "Widget Setup", MbIcon::Information, MbButtons::OkCancel), kIdCancel);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(host.opened.empty());
    EXPECT_TRUE(shell.calls.empty());
}

TEST_F(SetupRunTest, EachWindowsClassOfTheVersionQueryGoesToItsDownloadPage) {
    struct Case {
        std::optional<OsVersion> version;
        int windowsClass;
        std::string halvexQuery;
        std::string mysite;
    };
    // Class 0 covers no version or a non-Windows family, 1 is 95-family 4.0, 2 is 95-family 4.10,
    // 3 is NT 4.0, and 4 is NT 5.1. With mysite, classes 1 and 2 take Download9x and class 3 takes
    // DownloadNT, while classes 0 and 4 fall back to the fixed address and the empty-winver query.
    const Case cases[] = {
        {std::nullopt, 0, "winver=&whichfile=9x", kMicrosoft},
        {OsVersion{OsFamily::Other, 6, 1}, 0, "winver=&whichfile=9x", kMicrosoft},
        {OsVersion{OsFamily::Windows95, 4, 0}, 1, "winver=Win95&whichfile=9x", "http://v/9x"},
        {OsVersion{OsFamily::Windows95, 4, 10}, 2, "winver=Win98&whichfile=9x", "http://v/9x"},
        {OsVersion{OsFamily::WindowsNT, 4, 0}, 3, "winver=WinNT&whichfile=nt", "http://v/nt"},
        {OsVersion{OsFamily::WindowsNT, 5, 1}, 4, "winver=&whichfile=9x", kMicrosoft},
    };
    host.installer = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowsClass);
        host.version = c.version;
        for (const bool mysite : {false, true}) {
            Instructions(kWidget + (mysite ? "DownloadFrom=mysite\nDownload9x=http://v/9x\n"
                                             "DownloadNT=http://v/nt\n"
                                           : ""));
            shell.calls.clear();
            prompter.Expect(Box(6, "Widget Setup", MbIcon::Information, MbButtons::OkCancel),
                            kIdOk);
            EXPECT_EQ(Run(), 0);
            ASSERT_EQ(shell.calls.size(), 1u);
            EXPECT_EQ(
                shell.calls[0].target,
                mysite ? c.mysite : InstallerDownloadPage() + "?program=Widget&" + c.halvexQuery);
        }
        // A separate launcher built with the same host version, so the class is checked without a
        // run.
        CSetupLauncher launcher(host);
        EXPECT_EQ(launcher.GetWindowsClass(), c.windowsClass);
    }
}

}  // namespace
