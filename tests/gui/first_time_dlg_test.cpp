/*
 * Tests the first-start dialog that the application raises in InitInstance when no user is known.
 * ScriptedModals runs a script against each modal dialog in turn, and ScriptedPrompter answers the
 * message boxes. OK is enabled only for a non-blank name, and OK writes the user and a header
 * template to the settings file. Cancel, Escape and the close box each ask whether to exit, and No
 * keeps the dialog as it was. A known user skips the dialog, and a program folder that cannot be
 * written brings back a new, empty dialog.
 */
#include "app/first_time_dlg.h"

#include <gtest/gtest.h>

#include "app/vantor_app.h"
#include "app/vantor_dlg.h"
#include "platform/multiline_codec.h"
#include "platform/user_settings.h"
#include "sandbox.h"
#include "scripted_modals.h"
#include "scripted_prompter.h"

namespace {

// The exact message box that every way of cancelling the dialog must raise.
const MessageRequest kExitQuestion{nullptr, CFirstTimeDlg::kExitQuestion, "Vantor",
                                   MbIcon::Information, MbButtons::YesNo, kIdNo};

// app is declared last, so it is built from the sandbox's home, settings and temp paths after the
// sandbox exists.
class FirstStartTest : public ::testing::Test {
protected:
    // Once the user is known, start-up runs the main window.
    void ExpectMainWindow() {
        // Escape closes the main window at once, so InitInstance can return.
        modals.Expect<CVantorDlg>([](CVantorDlg& dlg) { dlg.PressEscape(); });
    }

    Sandbox sandbox;
    ScriptedPrompter prompter;
    ScriptedModals modals;
    CVantorApp app{sandbox.Home(), sandbox.Settings(), sandbox.Temp()};
};

TEST_F(FirstStartTest, OkNeedsANameAndWritesTheUserAndTheTemplate) {
    modals.Expect<CFirstTimeDlg>([](CFirstTimeDlg& dlg) {
        EXPECT_EQ(dlg.GetWindowText(), "Vantor - First Time User Information");
        EXPECT_FALSE(dlg.IsDlgItemEnabled(kIdOk));
        // The default button is disabled, so Enter neither ends the dialog nor writes anything.
        dlg.PressEnter(CFirstTimeDlg::kIdName);  // a disabled default button: nothing happens
        EXPECT_FALSE(dlg.IsEnded());
        dlg.SetDlgItemText(CFirstTimeDlg::kIdName, "  \t ");
        EXPECT_FALSE(dlg.IsDlgItemEnabled(kIdOk)) << "blanks are no name";
        dlg.SetDlgItemText(CFirstTimeDlg::kIdName, " Ann Lee ");
        EXPECT_TRUE(dlg.IsDlgItemEnabled(kIdOk));
        dlg.SetDlgItemText(CFirstTimeDlg::kIdCompany, "Acme");
        dlg.PressEnter(CFirstTimeDlg::kIdWebSite);
        // The dialog keeps the name with its spaces; only the application's copy is trimmed.
        EXPECT_EQ(dlg.m_strName, " Ann Lee ") << "taken as typed";
    });
    ExpectMainWindow();
    // InitInstance returns false after the main window closes, in every test here.
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.m_strUserName, "Ann Lee");
    // The template is built from the company and the name as typed, and keeps a timestamp
    // placeholder rather than a time.
    const std::string header = "# Acme  -- \r\n# Robot Exclusion File -- robots.txt\r\n"
                               "# Author:   Ann Lee \r\n# Last Updated:  ---timestamp---";
    // The file holds the untrimmed name, an empty WebSite and the header encoded by
    // EncodeMultiline onto one line.
    EXPECT_EQ(sandbox.ReadFile("vantor.ini"),
              "[User]\r\nName= Ann Lee \r\nCompany=Acme\r\nWebSite=\r\n[Preferences]\r\nHeader=" +
                  EncodeMultiline(header) + "\r\n");
}

// Each of the three ways out raises the question, and only Yes ends the dialog.
TEST_F(FirstStartTest, CancelAsksAndNoKeepsTheDialogWithItsContents) {
    modals.Expect<CFirstTimeDlg>([this](CFirstTimeDlg& dlg) {
        dlg.SetDlgItemText(CFirstTimeDlg::kIdName, "Ann");
        prompter.Expect(kExitQuestion, kIdNo);
        dlg.ClickDlgItem(kIdCancel);
        EXPECT_FALSE(dlg.IsEnded());
        EXPECT_EQ(dlg.GetDlgItemText(CFirstTimeDlg::kIdName), "Ann");
        prompter.Expect(kExitQuestion, kIdNo);
        dlg.PressEscape();
        prompter.Expect(kExitQuestion, kIdNo);
        dlg.close();  // the close box
        EXPECT_FALSE(dlg.IsEnded());
        prompter.Expect(kExitQuestion, kIdYes);
        dlg.ClickDlgItem(kIdCancel);
        EXPECT_TRUE(dlg.IsEnded());
    });
    EXPECT_FALSE(app.InitInstance());
    // Leaving the dialog after Yes writes no settings file and sets no user.
    EXPECT_FALSE(sandbox.Exists("vantor.ini")) << "Cancel then Yes writes nothing";
    EXPECT_TRUE(app.m_strUserName.empty());
}

TEST_F(FirstStartTest, AKnownUserStartsWithoutTheDialogAndReadsTheSettings) {
    // A settings file that already holds a user name is enough to skip the dialog.
    sandbox.WriteSettings("[User]\r\nName=Ann\r\n");
    UserSettings settings;
    settings.WriteInt("", "SortDirs", 0);
    settings.WriteString("HelpInfo", "HelpPath", "  https://help.example/docs ");
    // Set before start-up to show that InitInstance clears it.
    app.m_bAdmin = true;
    ExpectMainWindow();
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.m_strUserName, "Ann");
    // SortDirs 0 reads as false here, and the nonzero 7 reads as true in the second application.
    EXPECT_FALSE(app.m_bSortDirs);
    EXPECT_FALSE(app.m_bAdmin);
    // The help path is trimmed, and a slash is added at its end.
    EXPECT_EQ(app.m_strHelpLocation, "https://help.example/docs/");

    settings.WriteInt("", "SortDirs", 7);
    settings.WriteString("HelpInfo", "HelpPath", "");
    CVantorApp second{sandbox.Home(), sandbox.Settings(), sandbox.Temp()};
    ExpectMainWindow();
    second.InitInstance();
    EXPECT_TRUE(second.m_bSortDirs);
    // An empty help path falls back to the help folder under the program's home.
    EXPECT_EQ(second.m_strHelpLocation, sandbox.Home() + "help/");
}

TEST_F(FirstStartTest, AnUnwritableFolderBringsTheDialogBackUntilTheUserLeaves) {
    // A program folder below a plain file cannot be written, not even by root.
    sandbox.WriteFile("blocker", "");
    // The trailing slash makes a folder path below a plain file, so any write there fails.
    CVantorApp blocked{sandbox.Path("blocker/"), sandbox.Settings(), sandbox.Temp()};
    modals.Expect<CFirstTimeDlg>([](CFirstTimeDlg& dlg) {
        dlg.SetDlgItemText(CFirstTimeDlg::kIdName, "Ann");
        dlg.ClickDlgItem(kIdOk);
    });
    modals.Expect<CFirstTimeDlg>([this](CFirstTimeDlg& dlg) {
        // After the failed write the dialog is built anew, so the name typed in the first one is
        // gone.
        EXPECT_EQ(dlg.GetDlgItemText(CFirstTimeDlg::kIdName), "") << "a new dialog starts empty";
        prompter.Expect(kExitQuestion, kIdYes);
        dlg.ClickDlgItem(kIdCancel);
    });
    EXPECT_FALSE(blocked.InitInstance());
}

}  // namespace
