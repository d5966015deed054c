/*
 * Tests Edit > Undo and Redo in the main window by driving it the way a user would and then
 * reading back the menu, the lists and the caption. The fixture writes the settings and two robot
 * databases before each test. Each test runs inside Run and takes its steps with Add, menu
 * commands, list selections and the agent picker. Scripted prompts and popups must be queued on
 * the fixture's prompter and modals before the action that shows them, because that action raises
 * them while it runs.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>

#include "main_window_fixture.h"

// Edit > Undo and Redo in the main window: the menu names the step, an undone edit brings its
// agent and path back into view, and the caption follows the saved state.
namespace {

// The Yes/No confirmation that removing /b raises, with No as the default button; the test queues
// Yes as the answer.
const MessageRequest kRemoveQuestion{nullptr, "Are you sure you want to remove /b?", "Vantor",
                                     MbIcon::Question, MbButtons::YesNo, kIdNo};

class UndoMainWindowTest : public MainWindowFixture {
protected:
    // robots.rdb puts "*" at list index 0 and ExampleBot at index 1. popularbots.rdb lists only
    // Googlebot, so picking that database makes Googlebot the current agent at index 0.
    UndoMainWindowTest() {
        sandbox.WriteSettings();
        sandbox.WriteFile("robots.rdb", RobotRecordLine("All Robots", "*") +
                                            RobotRecordLine("Example Crawler", "ExampleBot"));
        sandbox.WriteFile("popularbots.rdb", RobotRecordLine("Googlebot", "Googlebot"));
    }
    // Returns the action's raw text, & markers included, so checks compare strings such as "&Undo"
    // literally.
    static std::string MenuText(D& d, int id) { return d.MenuAction(id)->text().toStdString(); }
    static bool MenuEnabled(D& d, int id) { return d.MenuAction(id)->isEnabled(); }
    static std::string Caption(D& d) { return d.windowTitle().toStdString(); }
    // The popup answer is queued before the click because the picker shows its menu during the
    // click. The lambda returns command as if the user had chosen it.
    void Picker(D& d, int command) {
        modals.ExpectPopup([command](const ui::MenuTemplate&) { return command; });
        d.ClickDlgItem(D::kIdAgentPicker);
    }
};

TEST_F(UndoMainWindowTest, TheMenuNamesTheStepAndTheKeysAreTheUsualOnes) {
    Run([&](D& d) {
        EXPECT_EQ(d.MenuAction(D::kCmdUndo)->shortcuts(),
                  QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z)});
        EXPECT_EQ(d.MenuAction(D::kCmdRedo)->shortcuts(),
                  (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                       QKeySequence(Qt::CTRL | Qt::Key_Y)}));
        EXPECT_EQ(MenuText(d, D::kCmdUndo), "&Undo");
        EXPECT_FALSE(MenuEnabled(d, D::kCmdUndo));
        EXPECT_FALSE(MenuEnabled(d, D::kCmdRedo));
        const std::string untitled = Caption(d);

        Add(d, "/a&b");
        // The path's & is doubled in the menu text so that it shows as a literal & instead of
        // marking an access key.
        EXPECT_EQ(MenuText(d, D::kCmdUndo), "&Undo Add /a&&b") << "the & is no access key";
        EXPECT_NE(Caption(d), untitled);
        d.ChooseMenuCommand(D::kCmdUndo);
        EXPECT_TRUE(Shown(d).empty());
        // Undoing the only edit makes the caption match the one captured before the edit, so the
        // caption follows the undo position and not just whether anything was edited.
        EXPECT_EQ(Caption(d), untitled) << "back at the document as it was";
        EXPECT_EQ(MenuText(d, D::kCmdRedo), "&Redo Add /a&&b");
        EXPECT_FALSE(MenuEnabled(d, D::kCmdUndo));
        d.ChooseMenuCommand(D::kCmdRedo);
        EXPECT_EQ(Shown(d), Lines{"/a&b"});
        EXPECT_EQ(d.ListGetCurSel(D::kIdDisallowList), 0) << "the path redone is selected";
        EXPECT_FALSE(MenuEnabled(d, D::kCmdRedo));
    });
}

// Undo reselects the agent that was current when the step was taken, and selects the path that the
// step brings back.
TEST_F(UndoMainWindowTest, UndoBringsBackTheAgentAndSelectsTheRestoredPath) {
    Run([&](D& d) {
        Add(d, "/a");
        Add(d, "/b");
        d.SelectAsUser(D::kIdDisallowList, 1);
        prompter.Expect(kRemoveQuestion, kIdYes);
        d.ClickDlgItem(D::kIdRemove);
        EXPECT_EQ(Shown(d), Lines{"/a"});
        // Another agent is on show when the user takes the steps back.
        d.SelectAsUser(D::kIdAgentList, 1);
        ASSERT_EQ(d.RuleStore().CurrentAgent(), "ExampleBot");
        Add(d, "/example");
        d.ChooseMenuCommand(D::kCmdUndo);  // Add /example
        EXPECT_TRUE(Shown(d).empty());
        EXPECT_EQ(d.ListGetCurSel(D::kIdAgentList), 1);
        // This undo crosses back to "*" at index 0. /b returns at index 1 and is selected, which
        // is what makes Remove enabled again.
        d.ChooseMenuCommand(D::kCmdUndo);  // Remove /b, made for *
        EXPECT_EQ(d.ListGetCurSel(D::kIdAgentList), 0);
        EXPECT_EQ(d.RuleStore().CurrentAgent(), "*");
        EXPECT_EQ(Shown(d), (Lines{"/a", "/b"}));
        EXPECT_EQ(d.ListGetCurSel(D::kIdDisallowList), 1);
        EXPECT_TRUE(d.IsDlgItemEnabled(D::kIdRemove));
        EXPECT_EQ(MenuText(d, D::kCmdRedo), "&Redo Remove /b");
    });
}

// An agent that only another robot database lists brings that database back.
TEST_F(UndoMainWindowTest, UndoSwitchesBackToTheDatabaseThatListedTheAgent) {
    Run([&](D& d) {
        Picker(d, D::kCmdPopularEngines);
        ASSERT_EQ(d.RuleStore().CurrentAgent(), "Googlebot");
        Add(d, "/g");
        Add(d, "/h");
        Picker(d, D::kCmdKnownRobots);
        ASSERT_EQ(d.RuleStore().CurrentAgent(), "*");
        d.ChooseMenuCommand(D::kCmdUndo);
        // Database 2 is the one that kCmdPopularEngines switches to, so undoing the Add of /h
        // returns to it, even though the known-robots database was showing.
        EXPECT_EQ(d.RuleStore().Database(), 2);
        EXPECT_EQ(d.ListGetCurSel(D::kIdAgentList), 0);
        EXPECT_EQ(d.RuleStore().CurrentAgent(), "Googlebot");
        EXPECT_EQ(Shown(d), Lines{"/g"});
    });
}

TEST_F(UndoMainWindowTest, NewClearsTheStepsAndSaveMarksTheCleanState) {
    const std::string saved = sandbox.Scratch() + "robots.txt";
    WriteBytes(saved, "");
    Run([&](D& d) {
        Add(d, "/a");
        Add(d, "/b");
        // Saving through the document with an empty second argument skips the file dialog. It also
        // sets the clean point that the later Undo and Redo move away from and back to.
        ASSERT_TRUE(d.Document().Save(saved, ""));
        const std::string clean = Caption(d);
        d.ChooseMenuCommand(D::kCmdUndo);
        EXPECT_NE(Caption(d), clean);
        d.ChooseMenuCommand(D::kCmdRedo);
        EXPECT_EQ(Caption(d), clean);

        // File > New empties both stacks, so both commands become disabled and Undo loses its step
        // name.
        d.ChooseMenuCommand(D::kCmdFileNew);
        EXPECT_FALSE(MenuEnabled(d, D::kCmdUndo));
        EXPECT_FALSE(MenuEnabled(d, D::kCmdRedo));
        EXPECT_EQ(MenuText(d, D::kCmdUndo), "&Undo");
    });
}

}  // namespace
