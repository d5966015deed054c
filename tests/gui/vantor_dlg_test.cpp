/*
 * Tests the main window dialog D from start-up to close: its agent list, the disallow list, the
 * picker, hidden commands, Help, and closing with unsaved changes. The fixture writes settings, a
 * known-robots database of four records (one with a blank token), a popular database of two, and a
 * help location that exists only when a test creates it. Each test runs the window through Run. It
 * queues expected modals, prompts, popups and file dialogs before the action that raises them,
 * then checks the lists, the status area, button states, the caption and the document's modified
 * flag. StoredCount reads what the session file holds for an agent, which tells a committed list
 * from one only on show.
 */
#include "app/vantor_dlg.h"
#include "main_window_fixture.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <optional>

#include "app/about_dlg.h"
#include "app/remote_site_ctrl.h"
#include "robotdb/robot_manager_dlg.h"
#include "rules/document_file.h"
#include "app/header_editor_dlg.h"
#include "app/preferences_dlg.h"
#include "app/vantor_app.h"
#include "recorders.h"
#include "scripted_file_dialogs.h"
#include "rules/add_path_dlg.h"
#include "rules/advanced_add_dlg.h"
#include "sandbox.h"
#include "scripted_modals.h"
#include "scripted_prompter.h"

namespace {

using D = CVantorDlg;
using Lines = std::vector<std::string>;

// The Yes/No question format the window uses for confirmations, with No as the default button.
MessageRequest Question(const std::string& text) {
    return {nullptr, text, "Vantor", MbIcon::Question, MbButtons::YesNo, kIdNo};
}

// The message for Remove with no path selected. The joke test expects kZupfel in its place after
// one exact sequence of steps.
const MessageRequest kNothingSelected{
    nullptr,       "You have not selected the item to remove in the disallow list.",
    "Vantor",      MbIcon::Information,
    MbButtons::Ok, 0};
const MessageRequest kZupfel{nullptr,
                             "Why the heck did you tell me to remove an item from the disallow "
                             "list without selecting an item to remove?",
                             "Zupfel",
                             MbIcon::None,
                             MbButtons::Ok,
                             0};
// Three buttons with Yes as the default. Yes leads to the save dialog in the closing test.
const MessageRequest kUnsavedChanges{nullptr,
                                     document_file::kUnsavedChangesQuestion,
                                     "Vantor",
                                     MbIcon::Exclamation,
                                     MbButtons::YesNoCancel,
                                     kIdYes};
// The Clear button and the Clear Disallow List menu command ask different questions, which the
// clear loop picks by id.
const std::string kClearQuestion =
    "Are you sure you want to remove all items in the disallow list for this bot?";
const std::string kClearAllQuestion =
    "Would you like to clear all the robot rules for this user-agent?";

class VantorDlgTest : public MainWindowFixture {
protected:
    // The record with a blank token "  " is left out of the list, so start-up shows three agents.
    // Item data still counts records, so Other carries index 3.
    VantorDlgTest() {
        sandbox.WriteSettings();
        sandbox.WriteFile("robots.rdb", RobotRecordLine("All Robots", "*") +
                                            RobotRecordLine("Example Crawler", "ExampleBot") +
                                            RobotRecordLine("Blank", "  ") + RobotRecordLine("Other", "OtherBot"));
        sandbox.WriteFile("popularbots.rdb", RobotRecordLine("Googlebot", "Googlebot") +
                                                 RobotRecordLine("Example Crawler", "ExampleBot"));
        // help/ is not created here, so Help Contents reports a missing page unless a test writes
        // help/help.htm.
        app.m_strHelpLocation = sandbox.Path("help/");
    }

    // Asserts the popup's template id and runs check, if one is given, on its items before
    // returning command as the user's choice. A command of 0 chooses nothing.
    void Picker(D& d, int command, std::function<void(const ui::MenuTemplate&)> check = {}) {
        modals.ExpectPopup([command, check](const ui::MenuTemplate& menu) {
            EXPECT_EQ(menu.id, 153);
            if (check) check(menu);
            return command;
        });
        d.ClickDlgItem(D::kIdAgentPicker);
    }

    // A mouse context-menu event at (2, 2) is what the tests use to raise the system popup, and it
    // is sent synchronously, so the queued popup script runs before this returns.
    static void OpenSystemMenu(D& d) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                d.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&d, &event);
    }


    static int StoredCount(D& d, const std::string& agent) {
        return d.RuleStore().Session().StoredCount(agent);
    }

    static bool Enabled(D& d, int id) { return d.IsDlgItemEnabled(id); }
};

// The menu bar as "menu: item | - | item; ...", separators as "-".
std::string MenuOutline(D& d) {
    std::string outline;
    for (QAction* top : d.MenuBar()->actions()) {
        outline += top->text().toStdString() + ":";
        for (QAction* item : top->menu()->actions())
            outline += " " + (item->isSeparator() ? std::string("-") : item->text().toStdString());
        outline += ";";
    }
    return outline;
}

TEST_F(VantorDlgTest, StartUpShowsTheFirstKnownRobotWithoutAConnection) {
    std::string session;
    Run([&](D& d) {
        EXPECT_EQ(d.GetWindowText(), "Untitled - Vantor");
        EXPECT_EQ(Items(d, D::kIdAgentList),
                  (Lines{"All Robots  (*)", "Example Crawler  (ExampleBot)", "Other  (OtherBot)"}));
        EXPECT_EQ(d.ListGetCurSel(D::kIdAgentList), 0);
        // Records 0, 1, 2 and 3 are All Robots, Example Crawler, Blank and Other. Blank is
        // skipped, so the third shown item carries 3.
        EXPECT_EQ(d.ListGetItemData(D::kIdAgentList, 2), 3) << "item data is the record index";
        EXPECT_EQ(d.RuleStore().CurrentAgent(), "*");
        EXPECT_EQ(d.RuleStore().Database(), 1);
        EXPECT_EQ(d.AgentList().DatabaseNumber(), 1);
        EXPECT_TRUE(Shown(d).empty());
        for (int id : {D::kIdRemove, D::kIdClear, D::kIdModify, D::kIdUpload, D::kIdDownload,
                       D::kIdAddRemote})
            EXPECT_FALSE(Enabled(d, id)) << id;
        for (int id : {D::kIdAdd, D::kIdLogon, D::kIdAgentPicker})
            EXPECT_TRUE(Enabled(d, id)) << id;

        auto* tree = d.Item<QTreeWidget>(D::kIdRemoteTree);
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), "No Open FTP Connection");
        EXPECT_FALSE(tree->topLevelItem(0)->icon(0).isNull());
        EXPECT_FALSE(tree->rootIsDecorated());

        EXPECT_EQ(d.GetDlgItemText(D::kIdStatus), std::string("Vantor SE\r\n") + D::kNoticeLine);
        EXPECT_FALSE(d.Document().IsModified());
        session = d.RuleStore().SessionFile();
        EXPECT_TRUE(QFile::exists(QString::fromStdString(session)));

        EXPECT_EQ(MenuOutline(d),
                  "&File: &New - &Open &Save Save &As - &Verify Source "
                  "Compare with &Live Site... Site &History... - E&xit;"
                  "&Edit: &Undo &Redo;"
                  "&Robots: &Remove Item &Clear Disallow List - Robot &Manager - &Test a URL... "
                  "Check &Impact... Block &AI Crawlers...;"
                  "&Preferences: &Edit Header - &Options;"
                  "&Help: &Help Contents - About Vantor... &Home Page;");
        // The system popup holds one item, About. Returning 0 closes it without running anything.
        modals.ExpectPopup([](const ui::MenuTemplate& menu) {
            EXPECT_EQ(menu.items.size(), 1u);
            EXPECT_EQ(menu.items.at(0).id, D::kSysCmdAbout);
            EXPECT_EQ(menu.items.at(0).text, "&About Vantor...");
            return 0;
        });
        OpenSystemMenu(d);
    });
    EXPECT_FALSE(QFile::exists(QString::fromStdString(session))) << "it goes with the window";
}

TEST_F(VantorDlgTest, WithoutRobotDatabaseTheListIsEmptyAndPathsStillWork) {
    // Without robots.rdb, the current agent is the empty string, and Add still stores paths under
    // it.
    QFile::remove(QString::fromStdString(sandbox.Path("robots.rdb")));
    Run([&](D& d) {
        EXPECT_EQ(d.ListGetCount(D::kIdAgentList), 0);
        EXPECT_EQ(d.RuleStore().CurrentAgent(), "");
        Add(d, "tmp/");
        EXPECT_EQ(Shown(d), Lines{"/tmp/"});
        EXPECT_EQ(StoredCount(d, ""), 0);
    });
}

TEST_F(VantorDlgTest, AddPutsASlashInFrontAndRefusesAnExactDuplicate) {
    Run([&](D& d) {
        // Add trims the spaces and prefixes "/", so " cgi-bin " becomes "/cgi-bin".
        Add(d, " cgi-bin ");
        EXPECT_EQ(Shown(d), Lines{"/cgi-bin"});
        EXPECT_TRUE(d.Document().IsModified());
        EXPECT_EQ(d.GetWindowText(), "Untitled - Vantor (un-saved)");
        for (int id : {D::kIdRemove, D::kIdClear, D::kIdModify}) EXPECT_TRUE(Enabled(d, id)) << id;
        EXPECT_EQ(StoredCount(d, "*"), 0) << "Add commits";

        d.Document().SetModified(false);
        // The duplicate check is case-sensitive: "/cgi-bin" is refused with a message, yet it
        // still marks the document modified, while "/CGI-BIN" is accepted.
        prompter.Expect(DuplicatePathMessage("/cgi-bin"), kIdOk);
        Add(d, "/cgi-bin");
        EXPECT_TRUE(d.Document().IsModified()) << "also a refused duplicate marks the document";
        Add(d, "/CGI-BIN");
        EXPECT_EQ(Shown(d), (Lines{"/cgi-bin", "/CGI-BIN"})) << "the Add check is exact";

        // Cancelling the Add box adds nothing; the box shows its Advanced button, which the Modify
        // box hides.
        modals.Expect<CAddPathDlg>([](CAddPathDlg& a) {
            EXPECT_EQ(a.GetWindowText(), "Add Relative Path");
            EXPECT_FALSE(a.GetDlgItem(CAddPathDlg::kIdAdvanced)->isHidden());
            a.SetDlgItemText(CAddPathDlg::kIdPath, "/new");
            a.ClickDlgItem(kIdCancel);
        });
        d.ClickDlgItem(D::kIdAdd);
        EXPECT_EQ(Shown(d).size(), 2u);
    });
}

// Modify compares ignoring letter case, and it compares against the entry being edited too. "/B"
// clashes with "/b", and "/C" clashes with "/c" itself. After each refusal, the box opens again
// with the rejected text.
TEST_F(VantorDlgTest, ModifyRefusesAnyLetterCaseAndKeepsTheLastEntryLastAndSelected) {
    const std::string refused =
        " because that path/directory is already listed in the disallow list.";
    Run([&](D& d) {
        for (const char* p : {"/a", "/b", "/c"}) d.RuleStore().AddPathUnique(p);
        d.ClickDlgItem(D::kIdModify);  // nothing selected: nothing happens

        d.ListSetCurSel(D::kIdDisallowList, 2);
        modals.Expect<CAddPathDlg>([&](CAddPathDlg& a) {
            EXPECT_EQ(a.GetWindowText(), "Modify Path Information");
            EXPECT_TRUE(a.GetDlgItem(CAddPathDlg::kIdAdvanced)->isHidden());
            EXPECT_EQ(a.GetDlgItemText(CAddPathDlg::kIdPath), "/c");
            a.SetDlgItemText(CAddPathDlg::kIdPath, "/B");
            prompter.Expect({nullptr, "You cannot change this item to /B" + refused, "Vantor",
                             MbIcon::Exclamation, MbButtons::Ok, 0},
                            kIdOk);
            a.ClickDlgItem(kIdOk);
        });
        modals.Expect<CAddPathDlg>([&](CAddPathDlg& a) {
            EXPECT_EQ(a.GetDlgItemText(CAddPathDlg::kIdPath), "/B") << "the rejected text again";
            a.SetDlgItemText(CAddPathDlg::kIdPath, "/C");
            prompter.Expect({nullptr, "You cannot change this item to /C" + refused, "Vantor",
                             MbIcon::Exclamation, MbButtons::Ok, 0},
                            kIdOk);
            a.ClickDlgItem(kIdOk);
        });
        modals.Expect<CAddPathDlg>([](CAddPathDlg& a) {
            // Unlike Add, Modify keeps the trailing space, and the edited entry stays at index 2
            // and selected.
            a.SetDlgItemText(CAddPathDlg::kIdPath, "/d ");
            a.ClickDlgItem(kIdOk);
        });
        d.ClickDlgItem(D::kIdModify);
        EXPECT_EQ(Shown(d), (Lines{"/a", "/b", "/d "})) << "the new text is used as typed";
        EXPECT_EQ(d.ListGetCurSel(D::kIdDisallowList), 2);
        EXPECT_TRUE(d.Document().IsModified());
        EXPECT_EQ(StoredCount(d, "*"), 2) << "each edit stores the list, for the undo stack";

        d.Document().SetModified(false);
        d.ListSetCurSel(D::kIdDisallowList, 0);
        // Cancelling Modify leaves both the list and the modified flag as they were.
        modals.Expect<CAddPathDlg>([](CAddPathDlg& a) { a.ClickDlgItem(kIdCancel); });
        d.ClickDlgItem(D::kIdModify);
        EXPECT_EQ(Shown(d), (Lines{"/a", "/b", "/d "}));
        EXPECT_FALSE(d.Document().IsModified());
    });
}

// Remove asks first. An answer of No changes nothing, and a list emptied by removal is dropped
// from the session, so switching agents away and back shows it still empty.
TEST_F(VantorDlgTest, RemoveAndClearAskAndAnEmptiedListIsForgotten) {
    Run([&](D& d) {
        for (const char* p : {"/a", "/b"}) d.RuleStore().AddPathUnique(p);
        d.RuleStore().CommitAgentList();

        prompter.Expect(kNothingSelected, kIdOk);
        d.ClickDlgItem(D::kIdRemove);
        d.ListSetCurSel(D::kIdDisallowList, 0);
        prompter.Expect(Question("Are you sure you want to remove /a?"), kIdNo);
        d.ClickDlgItem(D::kIdRemove);
        EXPECT_EQ(Shown(d), (Lines{"/a", "/b"}));
        EXPECT_FALSE(d.Document().IsModified());
        prompter.Expect(Question("Are you sure you want to remove /a?"), kIdYes);
        d.ClickDlgItem(D::kIdRemove);
        EXPECT_EQ(Shown(d), Lines{"/b"});
        EXPECT_TRUE(d.Document().IsModified());
        prompter.Expect(kNothingSelected, kIdOk);
        d.ClickDlgItem(D::kIdRemove);  // the removed entry's selection does not move on

        d.ListSetCurSel(D::kIdDisallowList, 0);
        prompter.Expect(Question("Are you sure you want to remove /b?"), kIdYes);
        d.ChooseMenuCommand(D::kCmdRemoveItem);
        EXPECT_TRUE(Shown(d).empty());
        EXPECT_FALSE(Enabled(d, D::kIdRemove));
        // -1 is what StoredCount gives once the emptied list is no longer stored for *.
        EXPECT_EQ(StoredCount(d, "*"), -1);
        d.SelectAsUser(D::kIdAgentList, 1);
        d.SelectAsUser(D::kIdAgentList, 0);
        EXPECT_TRUE(Shown(d).empty()) << "the removed paths do not come back";

        // Each round sends the id both as a button click and as a menu command while only one
        // question is queued. The test thus expects just the matching one of the two to ask.
        for (int command : {int(D::kIdClear), int(D::kCmdClearDisallowList)}) {
            const std::string question =
                command == D::kIdClear ? kClearQuestion : kClearAllQuestion;
            Add(d, "/x");
            prompter.Expect(Question(question), kIdNo);
            d.ClickDlgItem(command);
            d.ChooseMenuCommand(command);
            EXPECT_EQ(Shown(d), Lines{"/x"});
            d.Document().SetModified(false);
            prompter.Expect(Question(question), kIdYes);
            d.ClickDlgItem(command);
            d.ChooseMenuCommand(command);
            EXPECT_TRUE(Shown(d).empty());
            EXPECT_TRUE(d.Document().IsModified());
            EXPECT_FALSE(Enabled(d, D::kIdClear));
            EXPECT_EQ(StoredCount(d, "*"), -1);
        }
    });
}

// Advanced Add opens from inside the Add box. Cancel, or OK with no text, returns to the Add box;
// a filled OK adds every line and ends both boxes.
TEST_F(VantorDlgTest, AdvancedAddAddsEveryLineAndCancelGoesBackToTheAddBox) {
    Run([&](D& d) {
        d.RuleStore().AddPathUnique("/b");
        modals.Expect<CAddPathDlg>([&](CAddPathDlg& a) {
            modals.Expect<CAdvancedAddDlg>([](CAdvancedAddDlg& v) { v.ClickDlgItem(kIdCancel); });
            a.ClickDlgItem(CAddPathDlg::kIdAdvanced);
            modals.Expect<CAdvancedAddDlg>([](CAdvancedAddDlg& v) { v.ClickDlgItem(kIdOk); });
            a.ClickDlgItem(CAddPathDlg::kIdAdvanced);  // an empty text counts as Cancel
            EXPECT_FALSE(a.IsEnded());
            EXPECT_TRUE(a.isVisible()) << "the Add box is shown again";

            modals.Expect<CAdvancedAddDlg>([](CAdvancedAddDlg& v) {
                // Lines are trimmed, empty lines are skipped and "/" is prefixed. /b is refused as
                // a duplicate. The cmd: line becomes an ordinary path, since commands run only
                // when typed in the Add box.
                v.SetDlgItemText(CAdvancedAddDlg::kIdPaths,
                                 "  a\r\n/b\r\n\r\n  c\r\ncmd:traceallsteps\r\n");
                v.ClickDlgItem(kIdOk);
            });
            prompter.Expect(DuplicatePathMessage("/b"), kIdOk);
            a.ClickDlgItem(CAddPathDlg::kIdAdvanced);
        });
        d.ClickDlgItem(D::kIdAdd);
        EXPECT_EQ(Shown(d), (Lines{"/b", "/a", "/c", "/cmd:traceallsteps"}));
        EXPECT_FALSE(d.RuleCommands().m_bProcessReport) << "commands work only in the Add box";
        EXPECT_TRUE(d.Document().IsModified());
        EXPECT_EQ(StoredCount(d, "*"), 3);
    });
}

// Text typed in the Add box is first matched exactly, with letter case counting, against the
// hidden commands. A recognized command writes to the status area and touches neither the list nor
// the modified flag, while unknown text with the cmd: prefix prints the list of valid commands.
TEST_F(VantorDlgTest, HiddenCommandsWriteTheStatusAreaAndProcessReportsFollow) {
    Run([&](D& d) {
        // Lines starting with "::" stay hidden until process reports are on, so this line is
        // missing from the first status check.
        d.AppendStatusLine("::not yet");
        Add(d, "cmd:grantalldbwrite");
        EXPECT_TRUE(app.m_bAdmin);
        Add(d, "zvu:mijocadl");
        Add(d, "cmd:nonsense");
        EXPECT_EQ(
            StatusLines(d),
            (Lines{"Admin status granted.  You may now edit all databases.",
                   "The current temporary file for Vantor is " + d.RuleStore().SessionFile(),
                   "Error:  Unrecognized or Malformed Command.  Valid Vantor Commands Are:",
                   "cmd:traceallsteps\t\tzvu:mijocadl", "cmd:grantalldbwrite\t\tgrt:gekhcnhxep"}));
        EXPECT_TRUE(Shown(d).empty());
        EXPECT_FALSE(d.Document().IsModified()) << "a command is no edit";
        Add(d, "ZVU:mijocadl");
        EXPECT_EQ(Shown(d), Lines{"/ZVU:mijocadl"}) << "letter case counts";

        // Turning process reports on makes later steps, such as changing the agent, write "::"
        // lines. The last four lines trace that change.
        Add(d, "  cmd:traceallsteps ");
        d.SelectAsUser(D::kIdAgentList, 1);
        const Lines lines = StatusLines(d);
        EXPECT_EQ(
            Lines(lines.end() - 4, lines.end()),
            (Lines{"::Command Recognized.  Now reporting program processes.",
                   "::Selection Bot Changed",
                   "::Saving bot settings to " + d.RuleStore().SessionFile(), "::Section:  *"}));
    });
}

TEST_F(VantorDlgTest, StatusAreaAppendsLinesAndDoneRefreshesTheButtons) {
    Run([&](D& d) {
        // Out of step with the empty disallow list until the button states are refreshed.
        d.EnableDlgItem(D::kIdRemove, true);
        d.AppendStatusLine("Listing /");
        EXPECT_TRUE(Enabled(d, D::kIdRemove));
        d.AppendStatusLine("Done listing /");
        EXPECT_FALSE(Enabled(d, D::kIdRemove));
        d.AppendStatusLine("::hidden without process reports");
        EXPECT_EQ(StatusLines(d), (Lines{"Listing /", "Done listing /"}));
    });
}

TEST_F(VantorDlgTest, JokeSequenceShowsTheZupfelBoxOnlyAfterItsSteps) {
    // The help page exists here, so Help Contents opens it with no error prompt.
    QDir().mkpath(QString::fromStdString(sandbox.Path("help")));
    sandbox.WriteFile("help/help.htm", "<html></html>");
    const struct {
        const char* steps;  // S: system-menu About, A: Help menu About, H: Help Contents
        bool zupfel;
    } cases[] = {{"SHH", true}, {"SHHH", false}, {"AHH", false}, {"SH", false}};
    for (const auto& c : cases) {
        Run([&](D& d) {
            // Each letter issues its command. S and A both expect an About dialog, which the
            // script closes at once with OK.
            for (const char* s = c.steps; *s; ++s) {
                if (*s == 'H') {
                    d.ChooseMenuCommand(D::kCmdHelpContents);
                    continue;
                }
                if (*s == 'S') modals.ExpectPopup([](const ui::MenuTemplate&) { return 16; });
                modals.Expect<CAboutDlg>([](CAboutDlg& about) { about.EndDialog(kIdOk); });
                if (*s == 'S')
                    OpenSystemMenu(d);
                else
                    d.ChooseMenuCommand(D::kCmdAbout);
            }
            // The list gets one path but no selection, so Remove reaches the nothing-selected
            // branch.
            Add(d, "xtn-snb");
            EXPECT_EQ(Shown(d), Lines{"/xtn-snb"});
            prompter.Expect(c.zupfel ? kZupfel : kNothingSelected, kIdOk);
            d.ClickDlgItem(D::kIdRemove);
        });
    }
    EXPECT_EQ(shell.calls.back().target, sandbox.Path("help/help.htm"));
}

TEST_F(VantorDlgTest, PickerSwitchesDatabasesAndAUserAgentKeepsItsRules) {
    Run([&](D& d) {
        d.SelectAsUser(D::kIdAgentList, 1);
        Add(d, "/shared");
        // The picker's check marks show the database in use and the used-only filter, which are
        // the known robots and off at this point.
        Picker(d, D::kCmdPopularEngines, [](const ui::MenuTemplate& menu) {
            EXPECT_TRUE(menu.Find(D::kCmdKnownRobots)->checked);
            EXPECT_FALSE(menu.Find(D::kCmdPopularEngines)->checked);
            EXPECT_FALSE(menu.Find(D::kCmdUserDefined)->checked);
            EXPECT_FALSE(menu.Find(D::kCmdShowUsedOnly)->checked);
        });
        EXPECT_EQ(Items(d, D::kIdAgentList),
                  (Lines{"Googlebot  (Googlebot)", "Example Crawler  (ExampleBot)"}));
        EXPECT_EQ(d.ListGetCurSel(D::kIdAgentList), 0);
        EXPECT_EQ(d.RuleStore().CurrentAgent(), "Googlebot");
        EXPECT_EQ(d.RuleStore().Database(), 2);
        for (int id : {D::kIdRemove, D::kIdClear, D::kIdModify})
            EXPECT_FALSE(Enabled(d, id)) << id << ": an agent without rules";
        d.SelectAsUser(D::kIdAgentList, 1);
        // Rules belong to the agent token, not the database: ExampleBot keeps /shared after the
        // switch because both databases list it.
        EXPECT_EQ(Shown(d), Lines{"/shared"}) << "one list per user agent, whatever the database";
        EXPECT_TRUE(Enabled(d, D::kIdRemove));

        // Emptying popularbots.rdb on disk does not change the list, because picking the database
        // already in use does not reload it, and the selected agent stays current.
        sandbox.WriteFile("popularbots.rdb", "");
        Picker(d, D::kCmdPopularEngines, [](const ui::MenuTemplate& menu) {
            EXPECT_FALSE(menu.Find(D::kCmdKnownRobots)->checked);
            EXPECT_TRUE(menu.Find(D::kCmdPopularEngines)->checked);
        });
        EXPECT_EQ(d.ListGetCount(D::kIdAgentList), 2) << "the database in use is not reloaded";
        EXPECT_EQ(d.RuleStore().CurrentAgent(), "ExampleBot");

        // The user-defined database has no file yet, so the list empties and the current agent
        // becomes the empty string.
        Picker(d, D::kCmdUserDefined);
        EXPECT_EQ(d.ListGetCount(D::kIdAgentList), 0) << "userbots.rdb does not exist yet";
        EXPECT_EQ(d.RuleStore().CurrentAgent(), "");
        EXPECT_TRUE(Shown(d).empty());

        Picker(d, D::kCmdKnownRobots, [](const ui::MenuTemplate& menu) {
            EXPECT_TRUE(menu.Find(D::kCmdUserDefined)->checked);
        });
        EXPECT_EQ(d.ListGetCount(D::kIdAgentList), 3);
        EXPECT_EQ(d.RuleStore().CurrentAgent(), "*");
        EXPECT_EQ(d.RuleStore().Database(), 1);
    });
}

TEST_F(VantorDlgTest, PickerDismissedStillSavesTheShownListAndShowsTheSelectedOne) {
    Run([&](D& d) {
        // A path added straight to the store is not yet committed. A dismissed picker still saves
        // it and shows the selected agent's list again.
        d.RuleStore().AddPathUnique("/not-committed");
        Picker(d, 0);
        EXPECT_EQ(StoredCount(d, "*"), 0);
        EXPECT_EQ(Shown(d), Lines{"/not-committed"});
        // The Robot Manager, then the same handling.
        modals.ExpectPopup([](const ui::MenuTemplate&) { return D::kCmdEditRobotInfo; });
        modals.Expect<CRobotManagerDlg>([](CRobotManagerDlg& m) { m.ClickDlgItem(kIdCancel); });
        d.ClickDlgItem(D::kIdAgentPicker);
        EXPECT_EQ(Shown(d), Lines{"/not-committed"});
    });
}

TEST_F(VantorDlgTest, ShowUsedFilterListsAgentsWithRulesAndReportsThem) {
    Run([&](D& d) {
        Add(d, "cmd:traceallsteps");
        Add(d, "/a");
        d.SelectAsUser(D::kIdAgentList, 1);
        Add(d, "/b");
        Add(d, "/c");
        d.SelectAsUser(D::kIdAgentList, 2);
        // The filter keeps only the agents with rules, ExampleBot and *, and selects the first of
        // them. With reports on, it writes each kept agent as "::index--text".
        Picker(d, D::kCmdShowUsedOnly);
        EXPECT_EQ(Items(d, D::kIdAgentList),
                  (Lines{"All Robots  (*)", "Example Crawler  (ExampleBot)"}));
        EXPECT_EQ(d.RuleStore().CurrentAgent(), "*");
        EXPECT_EQ(Shown(d), Lines{"/a"});
        const Lines lines = StatusLines(d);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "::0--All Robots  (*)"), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), "::1--Example Crawler  (ExampleBot)"),
                  lines.end());

        // Picking the filter again turns it off and restores all three agents.
        Picker(d, D::kCmdShowUsedOnly, [](const ui::MenuTemplate& menu) {
            EXPECT_TRUE(menu.Find(D::kCmdShowUsedOnly)->checked);
        });
        EXPECT_EQ(d.ListGetCount(D::kIdAgentList), 3);
    });
}

TEST_F(VantorDlgTest, HelpContentsReportsAMissingPageAndMenusRunTheirDialogs) {
    Run([&](D& d) {
        // With no help page, an error box names the missing file, yet the shell call is still
        // recorded with help/ as its working directory.
        prompter.Expect(
            {nullptr, "The help file, " + sandbox.Path("help/help.htm") + ", could not be found.",
             "Error:  Cannot Find Help", MbIcon::Exclamation, MbButtons::Ok, 0},
            kIdOk);
        d.ChooseMenuCommand(D::kCmdHelpContents);
        ASSERT_EQ(shell.calls.size(), 1u);
        EXPECT_EQ(shell.calls[0].workingDirectory, sandbox.Path("help/"));

        // Each menu opens its dialog modally, and cancelling it leaves the main window open.
        modals.Expect<CPreferencesDlg>([](CPreferencesDlg& p) { p.ClickDlgItem(kIdCancel); });
        d.ChooseMenuCommand(D::kCmdOptions);
        modals.Expect<CHeaderEditorDlg>([](CHeaderEditorDlg& h) { h.EndDialog(kIdCancel); });
        d.ChooseMenuCommand(D::kCmdEditHeader);
        modals.Expect<CRobotManagerDlg>([](CRobotManagerDlg& m) { m.ClickDlgItem(kIdCancel); });
        d.ChooseMenuCommand(D::kCmdRobotManager);
        EXPECT_FALSE(d.IsEnded());
    });
}

TEST_F(VantorDlgTest, ClosingAsksAboutUnsavedChanges) {
    const std::string saved = sandbox.Scratch() + "saved.txt";
    const struct {
        const char* how;
        bool modified;
        int answer;
        // The table covers Exit, Escape, the close box and Enter. An unmodified document closes
        // without asking, and Cancel keeps the window. No closes without saving. Yes opens the
        // save dialog; a name saves and closes, and no name (a dismissed dialog) keeps the window
        // and the edits.
        std::optional<std::string> saveTo;  // Yes: the name chosen in the save dialog
        bool closes;
    } cases[] = {
        {"exit", false, 0, {}, true},         {"escape", true, kIdCancel, {}, false},
        {"close box", true, kIdNo, {}, true}, {"enter", true, kIdYes, saved, true},
        {"exit", true, kIdCancel, {}, false}, {"escape", false, 0, {}, true},
        // A save cancelled in its dialog keeps the window and the edits.
        {"exit", true, kIdYes, std::nullopt, false},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh window and file-dialog script. The window itself is modal, so the
        // case runs inside its own Expect script.
        D dlg(app);
        ScriptedFileDialogs files;
        modals.Expect<D>([&](D& d) {
            d.Document().SetModified(c.modified);
            if (c.modified) prompter.Expect(kUnsavedChanges, c.answer);
            if (c.answer == kIdYes) {
                // The save request must match the one the window makes, down to the initial name,
                // the filter and the overwrite prompt.
                ui::FileDialogRequest save;
                save.kind = ui::FileDialogRequest::Save;
                save.initialName = "robots.txt";
                save.filter = "Text Files (*.txt)|*.txt||";
                save.overwritePrompt = true;
                files.Expect(save, c.saveTo);
            }
            const std::string how = c.how;
            if (how == "exit")
                d.ChooseMenuCommand(D::kCmdExit);
            else if (how == "escape")
                d.PressEscape();
            else if (how == "close box")
                d.close();
            else
                d.PressEnter(D::kIdDisallowList);
            EXPECT_EQ(d.IsEnded(), c.closes) << c.how << " " << c.answer;
            if (c.saveTo) {
                EXPECT_TRUE(QFile::exists(QString::fromStdString(*c.saveTo)));
            }
            // A window left open is ended with Cancel so that DoModal returns and the next case
            // can start.
            if (!d.IsEnded()) d.EndDialog(kIdCancel);
        });
        dlg.DoModal();
    }
}

}  // namespace
