/*
 * Tests the about box as a scripted modal dialog. Its two link buttons hand addresses to a
 * recording shell and leave the box open. A missing browser is reported once for each click, and
 * each way of closing gives its own result code.
 */
#include "app/about_dlg.h"

#include <gtest/gtest.h>

#include "platform/site.h"
#include "recorders.h"
#include "scripted_modals.h"
#include "scripted_prompter.h"

using namespace ui;

namespace {

TEST(AboutBox, HomePageAndUpgradeInfoOpenTheirAddressesAndKeepTheBoxOpen) {
    ScriptedModals modals;
    RecordingShell shell;
    CAboutDlg dialog;
    modals.Expect<CAboutDlg>([](CAboutDlg& dlg) {
        EXPECT_EQ(dlg.GetWindowText(), "About Vantor");
        // Two rounds show that opening an address leaves the box open and ready for another click.
        for (int round = 0; round < 2; ++round) {
            dlg.ClickDlgItem(CAboutDlg::kIdHomePage);
            dlg.ClickDlgItem(CAboutDlg::kIdUpgradeInfo);
        }
        EXPECT_FALSE(dlg.IsEnded());
        dlg.ClickDlgItem(kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), kIdOk);

    const std::string home = SiteAddress() + "/vantor";
    const std::string upgrade = SiteAddress() + "/cgi-bin/upgrade.cgi?product=vantor&version=1.51";
    // Four calls are expected, alternating home page and upgrade page, each with no working folder
    // and no owner window.
    ASSERT_EQ(shell.calls.size(), 4u);
    for (size_t i = 0; i < shell.calls.size(); ++i) {
        EXPECT_EQ(shell.calls[i].target, i % 2 == 0 ? home : upgrade);
        EXPECT_EQ(shell.calls[i].workingDirectory, "");
        EXPECT_EQ(shell.calls[i].owner, nullptr);
    }
}

TEST(AboutBox, AMissingWebBrowserIsToldForEachAddress) {
    ScriptedModals modals;
    ScriptedPrompter prompter;
    RecordingShell shell;
    // The shell reports that no program handles the address, so each click must raise a warning
    // owned by the dialog.
    shell.forcedResult = ShellResult::NoProgram;
    CAboutDlg dialog;
    modals.Expect<CAboutDlg>([&](CAboutDlg& dlg) {
        const struct {
            int button;
            std::string address;
        } cases[] = {
            {CAboutDlg::kIdHomePage, SiteAddress() + "/vantor"},
            {CAboutDlg::kIdUpgradeInfo,
             SiteAddress() + "/cgi-bin/upgrade.cgi?product=vantor&version=1.51"},
        };
        for (const auto& c : cases) {
            prompter.Expect({&dlg, "No web browser could be found to open " + c.address + ".",
                             "Vantor", MbIcon::Exclamation, MbButtons::Ok, 0},
                            kIdOk);
            dlg.ClickDlgItem(c.button);
            // Checked after each click, so every message is matched to the button that caused it
            // rather than only counted at the end.
            prompter.Verify();
        }
        EXPECT_FALSE(dlg.IsEnded());
        dlg.ClickDlgItem(kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), kIdOk);
}

TEST(AboutBox, EnterAndOkCloseWithOkEscapeAndTheCloseBoxWithCancel) {
    struct Case {
        const char* name;
        std::function<void(CAboutDlg&)> close;
        int result;
    };
    // Enter ends the box with OK; Escape and the window's close box both end it with Cancel.
    const Case cases[] = {
        {"Enter", [](CAboutDlg& d) { d.PressEnter(); }, kIdOk},
        {"Escape", [](CAboutDlg& d) { d.PressEscape(); }, kIdCancel},
        {"close box", [](CAboutDlg& d) { d.close(); }, kIdCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh script and dialog for each case, since every case ends its dialog.
        ScriptedModals modals;
        CAboutDlg dialog;
        modals.Expect<CAboutDlg>([&](CAboutDlg& dlg) { c.close(dlg); });
        EXPECT_EQ(dialog.DoModal(), c.result);
    }
}

}  // namespace
