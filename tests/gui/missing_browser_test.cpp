/*
 * Runs the main window with the shell forced to report that no program could open a target, so
 * each help or web command falls back to a message. ExpectNoBrowser queues that message for a
 * given owner and target. Each action is followed by prompter.Verify, so the message must have
 * come from that action. The tests cover the help and home page commands and Preferences Help,
 * then F1 in the main window, Preferences and the Robot Manager.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "app/preferences_dlg.h"
#include "main_window_fixture.h"
#include "robotdb/robot_manager_dlg.h"

// Without a web browser, vantor's help and web commands tell the user so instead of nothing.
namespace {

class MissingBrowserTest : public MainWindowFixture {
protected:
    MissingBrowserTest() {
        sandbox.CopyShippedData();
        sandbox.WriteSettings();
        // Help targets become sandbox paths under help/.
        app.m_strHelpLocation = sandbox.Path("help/");
        // Every shell call made during these tests reports NoProgram.
        shell.forcedResult = ShellResult::NoProgram;
    }

    void ExpectNoBrowser(QObject* owner, const std::string& target) {
        // The owner is part of the match, so the message must be parented on the window that
        // asked.
        prompter.Expect({owner, "No web browser could be found to open " + target + ".", "Vantor",
                         MbIcon::Exclamation, MbButtons::Ok, 0},
                        kIdOk);
    }
};

TEST_F(MissingBrowserTest, HelpContentsHomePageAndPreferencesHelpSaySo) {
    Run([&](D& d) {
        ExpectNoBrowser(&d, sandbox.Path("help/help.htm"));
        d.ChooseMenuCommand(D::kCmdHelpContents);
        prompter.Verify();

        ExpectNoBrowser(&d, "https://www.halvex.example/vantor");
        d.ChooseMenuCommand(D::kCmdHomePage);
        prompter.Verify();

        modals.Expect<CPreferencesDlg>([&](CPreferencesDlg& p) {
            ExpectNoBrowser(&p, sandbox.Path("help/help.htm"));
            p.ClickDlgItem(CPreferencesDlg::kIdHelp);
            prompter.Verify();
            p.ClickDlgItem(kIdCancel);
        });
        d.ChooseMenuCommand(D::kCmdOptions);
    });
    // One shell call for each of the three actions, each answered NoProgram.
    EXPECT_EQ(shell.calls.size(), 3u);
}

// F1 opens the help page of the window that has the focus, as its Help button or command does.
TEST_F(MissingBrowserTest, F1InTheMainWindowPreferencesAndRobotManagerOpensTheirPages) {
    const auto pressF1 = [](QWidget* control) {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        // The key goes to a control inside each window, so the page opened is that window's own.
        QApplication::sendEvent(control, &f1);
    };
    Run([&](D& d) {
        ExpectNoBrowser(&d, sandbox.Path("help/help.htm"));
        pressF1(d.GetDlgItem(D::kIdDisallowList));
        prompter.Verify();

        modals.Expect<CPreferencesDlg>([&](CPreferencesDlg& p) {
            ExpectNoBrowser(&p, sandbox.Path("help/help.htm"));
            pressF1(p.GetDlgItem(CPreferencesDlg::kIdHelpFolder));
            prompter.Verify();
            p.ClickDlgItem(kIdCancel);
        });
        d.ChooseMenuCommand(D::kCmdOptions);

        modals.Expect<CRobotManagerDlg>([&](CRobotManagerDlg& m) {
            // The Robot Manager's page is botmanager.htm, not the general help.htm.
            ExpectNoBrowser(&m, sandbox.Path("help/botmanager.htm"));
            pressF1(m.GetDlgItem(CRobotManagerDlg::kIdBotList));
            prompter.Verify();
            m.ClickDlgItem(kIdCancel);
        });
        d.ChooseMenuCommand(D::kCmdRobotManager);
    });
    EXPECT_EQ(shell.calls.size(), 3u);
}

}  // namespace
