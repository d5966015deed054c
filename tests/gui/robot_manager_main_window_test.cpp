/*
 * Checks how the main window's agent list and rule view follow changes to the robot databases.
 * Changes come either through the Robot Manager, opened from the menu or the agent picker, or
 * through a robots.txt that names an unknown agent. The fixture writes settings and a short
 * database file of each kind. ExpectManagerAdding queues a manager script that picks a database by
 * its row, adds one robot through a nested Robot Information script and closes with Cancel, and
 * the popular file checked after the first test shows that this close writes the addition. Tests
 * then compare the list rows, its selection, the current agent and the rules shown.
 */
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "robotdb/robot_info_dlg.h"
#include "robotdb/robot_manager_dlg.h"
#include "rules/robots_reader.h"

// The main window's agent list after the Robot Manager and after a robots.txt that adds robots
// to the user defined database.
namespace {

using M = CRobotManagerDlg;
using I = CRobotInfoDlg;

class RobotManagerMainWindowTest : public MainWindowFixture {
protected:
    RobotManagerMainWindowTest() {
        sandbox.WriteSettings();
        sandbox.WriteFile("robots.rdb", RobotRecordLine("All Robots", "*") +
                                            RobotRecordLine("Example Crawler", "ExampleBot"));
        sandbox.WriteFile("popularbots.rdb", RobotRecordLine("Googlebot", "Googlebot"));
        sandbox.WriteFile("userbots.rdb", RobotRecordLine("Mine", "MineBot"));
    }

    // The manager adds a robot to one database (by its place in the Active Bot List).
    void ExpectManagerAdding(int database, const std::string& name, const std::string& agent) {
        // Values are captured by copy because the script runs only later, when the window opens
        // the manager.
        modals.Expect<M>([this, database, name, agent](M& m) {
            m.SelectAsUser(M::kIdActiveList, database);
            // The info script is queued inside the manager script, just before New Bot opens that
            // dialog.
            modals.Expect<I>([name, agent](I& info) {
                info.SetDlgItemText(I::kIdName, name);
                info.SetDlgItemText(I::kIdUserAgent, agent);
                info.ClickDlgItem(kIdOk);
            });
            m.ClickDlgItem(M::kIdNewBot);
            m.ClickDlgItem(kIdCancel);
        });
    }
};

TEST_F(RobotManagerMainWindowTest, AgentListFollowsTheDatabaseItShows) {
    // Admin is on so the known database can also be edited in the second step.
    app.m_bAdmin = true;
    Run([&](D& d) {
        // Row 1 is Example Crawler, and the rule "/private" is added for its agent.
        d.SelectAsUser(D::kIdAgentList, 1);
        Add(d, "/private");

        // Another database changed: the list stays as it is, its selection too.
        ExpectManagerAdding(1, "Bing", "bingbot");
        d.ChooseMenuCommand(D::kCmdRobotManager);
        EXPECT_EQ(Items(d, D::kIdAgentList),
                  (Lines{"All Robots  (*)", "Example Crawler  (ExampleBot)"}));
        EXPECT_EQ(d.ListGetCurSel(D::kIdAgentList), 1);

        // The database shown changed: the list is read again and nothing is selected, while the
        // rules shown stay with their agent.
        ExpectManagerAdding(0, "Zeta Crawler", "ZetaBot");
        d.ChooseMenuCommand(D::kCmdRobotManager);
        EXPECT_EQ(
            Items(d, D::kIdAgentList),
            (Lines{"All Robots  (*)", "Example Crawler  (ExampleBot)", "Zeta Crawler  (ZetaBot)"}));
        EXPECT_EQ(d.ListGetCurSel(D::kIdAgentList), -1);
        EXPECT_EQ(d.RuleStore().CurrentAgent(), "ExampleBot");
        EXPECT_EQ(Shown(d), Lines{"/private"});
        Add(d, "/more");
        EXPECT_EQ(d.RuleStore().CurrentAgent(), "ExampleBot");
    });
    // The Bing record added in the first step is stored with its four empty fields.
    EXPECT_EQ(sandbox.ReadFile("popularbots.rdb"), RobotRecordLine("Googlebot", "Googlebot") +
                                                       "Bing\xFF"
                                                       "bingbot\xFF\xFF\xFF\xFF\r\n");
}

TEST_F(RobotManagerMainWindowTest, PickersEditRobotInformationOpensTheManager) {
    Run([&](D& d) {
        // The popup answers with the user defined command, so the list switches to that database.
        modals.ExpectPopup([](const ui::MenuTemplate&) { return D::kCmdUserDefined; });
        d.ClickDlgItem(D::kIdAgentPicker);
        ASSERT_EQ(Items(d, D::kIdAgentList), Lines{"Mine  (MineBot)"});

        // The second popup answers with Edit Robot Information, which opens the manager that
        // ExpectManagerAdding scripts on the user database.
        modals.ExpectPopup([](const ui::MenuTemplate&) { return D::kCmdEditRobotInfo; });
        ExpectManagerAdding(2, "Yours", "YoursBot");
        d.ClickDlgItem(D::kIdAgentPicker);
        EXPECT_EQ(Items(d, D::kIdAgentList), (Lines{"Mine  (MineBot)", "Yours  (YoursBot)"}));
    });
}

TEST_F(RobotManagerMainWindowTest, OpeningARobotsFileRefreshesTheUserDefinedList) {
    const std::string robots = sandbox.Scratch() + "robots.txt";
    WriteBytes(robots, "User-agent: NewBot\r\nDisallow: /new/\r\n");
    Run([&](D& d) {
        modals.ExpectPopup([](const ui::MenuTemplate&) { return D::kCmdUserDefined; });
        d.ClickDlgItem(D::kIdAgentPicker);
        // Answering Yes to the unknown agent question adds NewBot to the user defined database.
        // Because that database is the one shown, the list refreshes.
        prompter.Expect({nullptr, CRobotsReader::UnknownAgentQuestion("NewBot"),
                         "Unknown Robot Found", MbIcon::Question, MbButtons::YesNo, kIdYes},
                        kIdYes);
        d.LoadRobotsFile(robots);
        EXPECT_EQ(Items(d, D::kIdAgentList), (Lines{"Mine  (MineBot)", "NewBot  (NewBot)"}));
        // The selected first row and its agent survive the refresh.
        EXPECT_EQ(d.ListGetCurSel(D::kIdAgentList), 0) << "the entry selected keeps its place";
        EXPECT_EQ(d.RuleStore().CurrentAgent(), "MineBot");

        // Choosing the added robot shows the rule read from the file.
        d.SelectAsUser(D::kIdAgentList, 1);
        EXPECT_EQ(Shown(d), Lines{"/new/"});
    });
}

}  // namespace
