/*
 * Exercises the Robot Manager dialog and its Robot Information editor against three robot database
 * files written into a sandbox home. These are known robots, popular search engines and user
 * defined robots, listed in that order in the Active Bot List. Each test queues a script with
 * ScriptedModals and opens the dialog with DoModal. The script picks a database, clicks buttons
 * and reads the bot list, the read-only info pane and the Record ID label. ScriptedPrompter
 * answers each expected message box and RecordingShell records what would be opened. A nested
 * Robot Information script is queued just before the click that opens that dialog, and files are
 * checked both during a run and after the manager closes.
 */
#include "robotdb/robot_manager_dlg.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <optional>

#include "recorders.h"
#include "robotdb/robot_info_dlg.h"
#include "sandbox.h"
#include "scripted_modals.h"
#include "scripted_prompter.h"
#include "test_support.h"

namespace {

using M = CRobotManagerDlg;
using I = CRobotInfoDlg;
using Lines = std::vector<std::string>;

// A record with every field given.
std::string Line(const std::string& name, const std::string& agent, const std::string& purpose,
                 const std::string& description, const std::string& owner,
                 const std::string& site) {
    // Joins the six fields in this order with \xFF between them and \r\n at the end, so a test can
    // choose every field, including the purpose, owner and web site.
    return name + "\xFF" + agent + "\xFF" + purpose + "\xFF" + description + "\xFF" + owner +
           "\xFF" + site + "\r\n";
}

MessageRequest DeleteQuestion(const std::string& text) {
    // Remove and Clear use the same question. It has no owner window and No as its default button.
    return {nullptr, text, "Delete Confirmation", MbIcon::Question, MbButtons::YesNo, kIdNo};
}

class RobotManagerDlgTest : public ::testing::Test {
protected:
    RobotManagerDlgTest() {
        // The first popular record has no purpose or owner, and its description holds \xFE between
        // two lines. The pane test shows that this separator becomes a line break, "Indexes the
        // web\nfor search".
        sandbox.WriteFile("robots.rdb", RobotRecordLine("All Robots", "*") +
                                            RobotRecordLine("Example Crawler", "ExampleBot"));
        sandbox.WriteFile("popularbots.rdb", Line("Googlebot", "Googlebot", "",
                                                  "Indexes the web\xFE"
                                                  "for search",
                                                  "", "www.google.example") +
                                                 RobotRecordLine("Bingbot", "bingbot"));
        sandbox.WriteFile("userbots.rdb", RobotRecordLine("Mine", "MineBot"));
        // Creates a real help page so Help and F1 have a file to open under the help folder passed
        // to the manager.
        QDir().mkpath(QString::fromStdString(sandbox.Path("help")));
        sandbox.WriteFile("help/botmanager.htm", "<html></html>");
    }

    // Runs the manager with the script acting in it; closes it afterwards with Close.
    void Run(bool admin, const std::function<void(M&)>& script) {
        // Arguments are the home folder holding the .rdb files, the admin flag and the help
        // folder, which ends in a slash.
        M dlg(sandbox.Home(), admin, sandbox.Path("help/"));
        modals.Expect<M>([&](M& m) {
            script(m);
            // If the script left the manager open, it is closed with Cancel, so every run goes
            // through the close path that writes the databases.
            if (!m.IsEnded()) m.ClickDlgItem(kIdCancel);
            EXPECT_TRUE(m.IsEnded()) << "Close";
        });
        dlg.DoModal();
    }

    // The Robot Information dialog, filled in and closed with OK, or cancelled.
    void ExpectInfo(std::optional<RobotRecord> typed, RobotRecord* shown = nullptr) {
        // typed and shown are captured by value because the lambda runs later, when the manager
        // opens the info dialog. shown must point to a record that outlives that click.
        modals.Expect<I>([typed, shown](I& info) {
            // The fields are read before anything is typed, so shown holds what the dialog was
            // opened with.
            if (shown)
                *shown = {
                    info.GetDlgItemText(I::kIdName),    info.GetDlgItemText(I::kIdUserAgent),
                    info.GetDlgItemText(I::kIdPurpose), info.GetDlgItemText(I::kIdDescription),
                    info.GetDlgItemText(I::kIdOwner),   info.GetDlgItemText(I::kIdWebSite)};
            // With no record, a name is typed before cancelling, so a test can show that text
            // typed and then cancelled is not kept.
            if (!typed) {
                info.SetDlgItemText(I::kIdName, "typed but cancelled");
                info.ClickDlgItem(kIdCancel);
                return;
            }
            info.SetDlgItemText(I::kIdName, typed->Name);
            info.SetDlgItemText(I::kIdUserAgent, typed->UserAgent);
            info.SetDlgItemText(I::kIdPurpose, typed->Purpose);
            info.SetDlgItemText(I::kIdDescription, typed->Description);
            info.SetDlgItemText(I::kIdOwner, typed->Owner);
            info.SetDlgItemText(I::kIdWebSite, typed->WebSite);
            info.ClickDlgItem(kIdOk);
        });
    }

    static Lines Listed(M& m) {
        Lines items;
        for (int i = 0; i < m.ListGetCount(M::kIdBotList); ++i)
            items.push_back(m.ListGetText(M::kIdBotList, i));
        return items;
    }
    static std::string Pane(M& m) {
        return m.Item<QTextEdit>(M::kIdInfoPane)->toPlainText().toStdString();
    }
    // isHidden reports the control's own hidden state, so this works while the dialog itself is on
    // screen.
    static bool Shown(M& m, int id) { return !m.GetDlgItem(id)->isHidden(); }
    static void ChooseDatabase(M& m, int database) { m.SelectAsUser(M::kIdActiveList, database); }

    // Nothing shown: the state after New Bot's list refill, Remove, Clear or a change of filter.
    static void ExpectNothingShown(M& m) {
        // -1 means no row is selected, and m_nCurrentRecord uses -1 in the same way for no record.
        EXPECT_EQ(m.ListGetCurSel(M::kIdBotList), -1);
        EXPECT_EQ(Pane(m), "");
        EXPECT_EQ(m.GetDlgItemText(M::kIdRecordId), "");
        EXPECT_FALSE(m.IsDlgItemEnabled(M::kIdModify));
        EXPECT_FALSE(Shown(m, M::kIdGoToWebSite));
        EXPECT_EQ(m.m_nCurrentRecord, -1);
    }

    Sandbox sandbox;
    ScriptedPrompter prompter;
    ScriptedModals modals;
    RecordingShell shell;
};

TEST_F(RobotManagerDlgTest, OpensOnTheFirstKnownRobot) {
    Run(false, [&](M& m) {
        EXPECT_EQ(m.GetWindowText(), "Robot Manager");
        ASSERT_EQ(m.ListGetCount(M::kIdActiveList), 3);
        EXPECT_EQ(m.ListGetText(M::kIdActiveList, 0), "Known Robots");
        EXPECT_EQ(m.ListGetText(M::kIdActiveList, 1), "Popular Search Engines");
        EXPECT_EQ(m.ListGetText(M::kIdActiveList, 2), "User Defined Robots");
        EXPECT_EQ(m.ListGetCurSel(M::kIdActiveList), 0);
        EXPECT_TRUE(m.IsDlgButtonChecked(M::kIdListNames));
        EXPECT_FALSE(m.IsDlgButtonChecked(M::kIdListUserAgents));
        EXPECT_EQ(Listed(m), (Lines{"All Robots", "Example Crawler"}));
        EXPECT_EQ(m.ListGetCurSel(M::kIdBotList), 0);
        EXPECT_EQ(m.GetDlgItemText(M::kIdRecordId), "Record ID:  1 of 2");
        EXPECT_TRUE(Shown(m, M::kIdGoToWebSite));
        // Only the first 24 characters are compared: "Robot Name:" is 11, two spaces make 13, "All
        // Robots" makes 23, and the newline makes 24.
        EXPECT_EQ(Pane(m).substr(0, 24), "Robot Name:  All Robots\n");
    });
}

TEST_F(RobotManagerDlgTest, AdminFlagDecidesTheEditingButtonsOfTheKnownRobots) {
    // The editing buttons that the admin flag governs for the known database.
    const int editing[] = {M::kIdNewBot, M::kIdRemove, M::kIdClear, M::kIdModify};
    for (bool admin : {false, true}) {
        Run(admin, [&](M& m) {
            // Known, popular, user defined, and back to known.
            for (int database : {0, 1, 2, 0}) {
                // The manager opens on database 0, so the first step skips the choice and the loop
                // then visits 1, 2 and 0 again.
                if (database != m.ListGetCurSel(M::kIdActiveList)) ChooseDatabase(m, database);
                for (int id : editing)
                    EXPECT_EQ(Shown(m, id), admin || database != 0)
                        << "admin " << admin << " database " << database << " button " << id;
            }
            // A hidden button cannot be pressed: no question comes.
            if (!admin) m.ClickDlgItem(M::kIdClear);
        });
        // No question was queued, so a Clear that asked despite being hidden would be caught here.
        prompter.Verify();
    }
}

TEST_F(RobotManagerDlgTest, PaneShowsTheFilledFieldsAsLabelledReadOnlyText) {
    Run(false, [&](M& m) {
        ChooseDatabase(m, 1);
        // Googlebot: no purpose, no owner.
        EXPECT_EQ(Pane(m),
                  "Robot Name:  Googlebot\n\nUser Agent:  Googlebot\n\nDescription:  Indexes the "
                  "web\nfor search\n\nWeb Site:  www.google.example");

        auto* pane = m.Item<QTextEdit>(M::kIdInfoPane);
        // The pane's own background colour is checked along with the text colours below.
        EXPECT_EQ(pane->palette().color(QPalette::Base), QColor(255, 255, 213));
        std::vector<std::pair<std::string, bool>> pieces;  // text, in the label colour
        // Every text fragment of every block is recorded with whether it uses the label colour.
        // Any other colour must be dark, with a lightness below half.
        for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QColor colour = fragment.charFormat().foreground().color();
                pieces.emplace_back(fragment.text().toStdString(), colour == QColor(255, 128, 128));
                if (colour != QColor(255, 128, 128)) {
                    EXPECT_LT(colour.lightness(), 128) << "values stay readable on the pale pane";
                }
            }
        }
        // Labels and values are separate fragments and each value starts with two spaces. The
        // description's second line is a block of its own with no label.
        EXPECT_EQ(pieces,
                  (std::vector<std::pair<std::string, bool>>{{"Robot Name:", true},
                                                             {"  Googlebot", false},
                                                             {"User Agent:", true},
                                                             {"  Googlebot", false},
                                                             {"Description:", true},
                                                             {"  Indexes the web", false},
                                                             {"for search", false},
                                                             {"Web Site:", true},
                                                             {"  www.google.example", false}}));

        // A screen reader finds it by name and reads it as text that cannot be changed.
        EXPECT_TRUE(pane->isReadOnly());
        EXPECT_EQ(pane->accessibleName(), "Robot Information");
        EXPECT_TRUE(pane->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(pane);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::EditableText);
        EXPECT_TRUE(accessible->state().readOnly);
        ASSERT_NE(accessible->textInterface(), nullptr);
        // 22 characters: "Robot Name:" is 11, two spaces make 13, and the 9 letters of the name
        // make 22.
        EXPECT_EQ(accessible->textInterface()->text(0, 22).toStdString(), "Robot Name:  Googlebot");

        // The keyboard reaches every control that acts.
        EXPECT_EQ(m.GetDlgItem(M::kIdBotList)->accessibleName(), "Listed Bots");
        EXPECT_EQ(m.GetDlgItem(M::kIdActiveList)->accessibleName(), "Active Bot List");
        // The int casts give the braced list a single element type, because the ids do not all
        // share one type.
        for (int id : {int(M::kIdActiveList), M::kIdBotList, M::kIdListNames, M::kIdListUserAgents,
                       M::kIdInfoPane, M::kIdClear, M::kIdRemove, M::kIdNewBot, M::kIdModify,
                       M::kIdGoToWebSite, int(kIdCancel), M::kIdHelp})
            EXPECT_TRUE(m.GetDlgItem(id)->focusPolicy() & Qt::TabFocus) << id;
    });
}

TEST_F(RobotManagerDlgTest, RecordIdCountsTheListedEntriesAndAFilterChangeClearsThePane) {
    // Twelve user records. The third has an empty user agent, so the user agent filter lists 11.
    std::string twelve;
    for (int i = 1; i <= 12; ++i)
        twelve += RobotRecordLine("Robot " + std::to_string(i),
                                  i == 3 ? std::string() : "Bot" + std::to_string(i));
    sandbox.WriteFile("userbots.rdb", twelve);
    Run(false, [&](M& m) {
        ChooseDatabase(m, 2);
        EXPECT_EQ(m.ListGetCount(M::kIdBotList), 12);
        EXPECT_EQ(m.GetDlgItemText(M::kIdRecordId), "Record ID:  1 of 12");

        m.ClickDlgItem(M::kIdListUserAgents);
        // m_nFilter is 0 for names and 1 for user agents, as the two clicks show.
        EXPECT_EQ(m.m_nFilter, 1);
        EXPECT_EQ(m.ListGetCount(M::kIdBotList), 11) << "the third robot has no user agent";
        ExpectNothingShown(m);

        // Row 3 of the filtered list is Bot5 because Bot3 is missing: Bot1, Bot2, Bot4, Bot5.
        // Record ID then gives its place in the database, index 4 plus one, over the 11 listed.
        m.SelectAsUser(M::kIdBotList, 3);
        EXPECT_EQ(m.ListGetText(M::kIdBotList, 3), "Bot5");
        EXPECT_EQ(m.GetDlgItemText(M::kIdRecordId), "Record ID:  5 of 11");
        EXPECT_EQ(m.m_nCurrentRecord, 4);
        EXPECT_TRUE(m.IsDlgItemEnabled(M::kIdModify));

        m.ClickDlgItem(M::kIdListNames);
        EXPECT_EQ(m.m_nFilter, 0);
        ExpectNothingShown(m);
        // With nothing shown, Remove and Go to Web Site do nothing.
        m.OnCommand(M::kIdRemove);
        m.OnCommand(M::kIdGoToWebSite);
        EXPECT_TRUE(shell.calls.empty());
    });
    EXPECT_EQ(sandbox.ReadFile("userbots.rdb"), twelve) << "browsing writes nothing";
}

TEST_F(RobotManagerDlgTest, NewBotAddsTheRobotAndShowsIt) {
    // Filled in by the first, cancelled info dialog to show that New Bot opens with empty fields.
    RobotRecord shown;
    Run(false, [&](M& m) {
        ChooseDatabase(m, 2);
        // Cancel first: nothing changes.
        ExpectInfo(std::nullopt, &shown);
        m.ClickDlgItem(M::kIdNewBot);
        EXPECT_EQ(shown.Name + shown.UserAgent + shown.Description + shown.WebSite, "")
            << "New Bot starts empty";
        EXPECT_EQ(Listed(m), Lines{"Mine"});
        EXPECT_EQ(m.ListGetCurSel(M::kIdBotList), 0);
        // A cancelled New Bot leaves the user database unchanged.
        EXPECT_FALSE(m.Manager().m_User.HasChanged());

        // The description holds a real line break. After close the file stores it as \xFE between
        // the two lines.
        ExpectInfo(RobotRecord{"New Crawler", "NewBot", "Indexing", "Line one\r\nLine two",
                               "New Inc.", "https://new.example"});
        m.ClickDlgItem(M::kIdNewBot);
        EXPECT_EQ(Listed(m), (Lines{"Mine", "New Crawler"}));
        EXPECT_EQ(m.ListGetCurSel(M::kIdBotList), 1);
        EXPECT_EQ(m.m_nCurrentRecord, 1);
        EXPECT_EQ(m.GetDlgItemText(M::kIdRecordId), "Record ID:  2 of 2");
        // The first 25 characters: 13 for the label and spaces, 11 for "New Crawler", and 1 for
        // the newline.
        EXPECT_EQ(Pane(m).substr(0, 25), "Robot Name:  New Crawler\n");
        EXPECT_TRUE(Shown(m, M::kIdGoToWebSite));
        EXPECT_EQ(sandbox.ReadFile("userbots.rdb"), RobotRecordLine("Mine", "MineBot"))
            << "written when the manager closes";
    });
    EXPECT_EQ(sandbox.ReadFile("userbots.rdb"),
              RobotRecordLine("Mine", "MineBot") +
                  "New Crawler\xFFNewBot\xFFIndexing\xFFLine one\xFELine two\xFFNew "
                  "Inc.\xFFhttps://new.example\r\n");
}

TEST_F(RobotManagerDlgTest, EnterInTheListClosesAndWritesLikeClose) {
    // Built directly instead of through Run, so the test can read DoModal's result and HasChanged
    // after the dialog ends.
    M dlg(sandbox.Home(), false, "");
    modals.Expect<M>([&](M& m) {
        ChooseDatabase(m, 2);
        prompter.Expect(DeleteQuestion("Are you sure you want to delete Mine from the robot "
                                       "database?"),
                        kIdYes);
        m.ClickDlgItem(M::kIdRemove);
        m.PressEnter(M::kIdBotList);
        EXPECT_TRUE(m.IsEnded());
        EXPECT_EQ(sandbox.ReadFile("userbots.rdb"), "") << "written before the dialog is gone";
    });
    EXPECT_EQ(dlg.DoModal(), kIdOk);
    EXPECT_TRUE(dlg.HasChanged(3));
}

TEST_F(RobotManagerDlgTest, CancelledNewBotAndModifyLeaveTheFileAlone) {
    // The popular file's bytes before the run. Two cancelled dialogs must leave them identical.
    const std::string before = sandbox.ReadFile("popularbots.rdb");
    Run(false, [&](M& m) {
        ChooseDatabase(m, 1);
        ExpectInfo(std::nullopt);
        m.ClickDlgItem(M::kIdNewBot);
        ExpectInfo(std::nullopt);
        m.ClickDlgItem(M::kIdModify);
        EXPECT_EQ(Listed(m), (Lines{"Googlebot", "Bingbot"}));
        EXPECT_EQ(m.ListGetCurSel(M::kIdBotList), 0);
    });
    EXPECT_EQ(sandbox.ReadFile("popularbots.rdb"), before);
}

TEST_F(RobotManagerDlgTest, ModifyKeepsTheFourthEntrySelected) {
    std::string five;
    for (int i = 1; i <= 5; ++i)
        five += RobotRecordLine("Robot " + std::to_string(i), "Bot" + std::to_string(i));
    sandbox.WriteFile("userbots.rdb", five);
    RobotRecord shown;
    Run(false, [&](M& m) {
        ChooseDatabase(m, 2);
        m.SelectAsUser(M::kIdBotList, 3);
        ExpectInfo(RobotRecord{"Renamed", "Bot4", "", "", "", ""}, &shown);
        m.ClickDlgItem(M::kIdModify);
        EXPECT_EQ(shown.Name, "Robot 4") << "the dialog shows the record shown";
        EXPECT_EQ(shown.WebSite, "https://x.example");
        // After Modify the same row stays selected, the label keeps "4 of 5", and the focus goes
        // back to the list.
        EXPECT_EQ(m.ListGetCurSel(M::kIdBotList), 3);
        EXPECT_EQ(m.ListGetText(M::kIdBotList, 3), "Renamed");
        EXPECT_EQ(m.GetDlgItemText(M::kIdRecordId), "Record ID:  4 of 5");
        EXPECT_EQ(Pane(m), "Robot Name:  Renamed\n\nUser Agent:  Bot4");
        EXPECT_FALSE(Shown(m, M::kIdGoToWebSite)) << "no web site any more";
        EXPECT_EQ(m.focusWidget(), m.GetDlgItem(M::kIdBotList));
    });
    // The record is rewritten in place. Its four empty fields appear as back-to-back separators.
    EXPECT_EQ(sandbox.ReadFile("userbots.rdb"), RobotRecordLine("Robot 1", "Bot1") +
                                                    RobotRecordLine("Robot 2", "Bot2") +
                                                    RobotRecordLine("Robot 3", "Bot3") +
                                                    "Renamed\xFF"
                                                    "Bot4\xFF\xFF\xFF\xFF\r\n" +
                                                    RobotRecordLine("Robot 5", "Bot5"));
}

TEST_F(RobotManagerDlgTest, RemoveAndClearAskFirst) {
    const std::string popular = sandbox.ReadFile("popularbots.rdb");
    // No is tried first and Yes second. Each pass rewrites the popular file so both start from the
    // same data.
    for (int answer : {kIdNo, kIdYes}) {
        sandbox.WriteFile("popularbots.rdb", popular);
        Run(false, [&](M& m) {
            ChooseDatabase(m, 1);
            m.SelectAsUser(M::kIdBotList, 1);
            // Remove names the selected robot in the question, while Clear below says ALL ROBOTS.
            prompter.Expect(DeleteQuestion("Are you sure you want to delete Bingbot from the "
                                           "robot database?"),
                            answer);
            m.ClickDlgItem(M::kIdRemove);
            if (answer == kIdNo) {
                EXPECT_EQ(Listed(m), (Lines{"Googlebot", "Bingbot"}));
                EXPECT_EQ(m.GetDlgItemText(M::kIdRecordId), "Record ID:  2 of 2");
            } else {
                EXPECT_EQ(Listed(m), Lines{"Googlebot"});
                ExpectNothingShown(m);
            }

            ChooseDatabase(m, 2);
            prompter.Expect(
                DeleteQuestion("Are you sure you want to delete ALL ROBOTS from the robot "
                               "database?"),
                answer);
            m.ClickDlgItem(M::kIdClear);
            if (answer == kIdNo) {
                EXPECT_EQ(Listed(m), Lines{"Mine"});
            } else {
                EXPECT_TRUE(Listed(m).empty());
                ExpectNothingShown(m);
            }
        });
        prompter.Verify();
        if (answer == kIdNo) {
            EXPECT_EQ(sandbox.ReadFile("popularbots.rdb"), popular);
            EXPECT_EQ(sandbox.ReadFile("userbots.rdb"), RobotRecordLine("Mine", "MineBot"));
        } else {
            // After Yes the popular file keeps only the first record. The user file still exists
            // but is written empty.
            EXPECT_EQ(sandbox.ReadFile("popularbots.rdb"), Line("Googlebot", "Googlebot", "",
                                                                "Indexes the web\xFE"
                                                                "for search",
                                                                "", "www.google.example"));
            EXPECT_TRUE(sandbox.Exists("userbots.rdb"));
            EXPECT_EQ(sandbox.ReadFile("userbots.rdb"), "") << "cleared: written empty";
        }
    }
}

TEST_F(RobotManagerDlgTest, GoToWebSiteOpensOnlyWebAddresses) {
    const struct {
        const char* site;
        const char* opened;  // nullptr: refused
    } cases[] = {
        {"https://crawler.example/about", "https://crawler.example/about"},
        {"www.crawler.example", "http://www.crawler.example"},
        {"/usr/bin/xterm", nullptr},
        {"file:///usr/bin/xterm", nullptr},
        {"xterm", nullptr},
    };
    for (const auto& c : cases) {
        // Each case gets a user database holding a single robot with that web site, and a clean
        // shell record.
        sandbox.WriteFile("userbots.rdb", Line("Bot", "bot", "", "", "", c.site));
        shell.calls.clear();
        Run(false, [&](M& m) {
            ChooseDatabase(m, 2);
            // The button is shown whenever the record has a web site, even one that will be
            // refused.
            ASSERT_TRUE(Shown(m, M::kIdGoToWebSite)) << c.site;
            if (!c.opened)
                prompter.Expect({nullptr,
                                 "The web site of this robot, " + std::string(c.site) +
                                     ", is not a web address. Only addresses that begin with "
                                     "http:// or https://, or a host name such as "
                                     "www.example.com, are opened.",
                                 "Vantor", MbIcon::Exclamation, MbButtons::Ok, 0},
                                kIdOk);
            m.ClickDlgItem(M::kIdGoToWebSite);
        });
        prompter.Verify();
        if (c.opened) {
            ASSERT_EQ(shell.calls.size(), 1u) << c.site;
            EXPECT_EQ(shell.calls[0].target, c.opened);
        } else {
            EXPECT_TRUE(shell.calls.empty()) << c.site;
        }
    }
}

TEST_F(RobotManagerDlgTest, GoToWebSiteWithoutAWebBrowserSaysSo) {
    sandbox.WriteFile("userbots.rdb", Line("Bot", "bot", "", "", "", "https://crawler.example/"));
    // The shell reports that no program could open the address. The manager must warn, with itself
    // as owner, after the one attempt.
    shell.forcedResult = ShellResult::NoProgram;
    Run(false, [&](M& m) {
        ChooseDatabase(m, 2);
        prompter.Expect({&m, "No web browser could be found to open https://crawler.example/.",
                         "Vantor", MbIcon::Exclamation, MbButtons::Ok, 0},
                        kIdOk);
        m.ClickDlgItem(M::kIdGoToWebSite);
        prompter.Verify();
    });
    EXPECT_EQ(shell.calls.size(), 1u);
}

TEST_F(RobotManagerDlgTest, HelpOpensTheManagersPage) {
    Run(false, [&](M& m) {
        m.ClickDlgItem(M::kIdHelp);
        // F1, wherever the focus is in the manager.
        for (const int id : {int(M::kIdBotList), int(M::kIdListUserAgents)}) {
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            QApplication::sendEvent(m.GetDlgItem(id), &f1);
        }
    });
    // One open from the Help button and one from F1 in each of the two controls. All three target
    // the page inside the help folder given to the constructor.
    ASSERT_EQ(shell.calls.size(), 3u);
    for (const RecordingShell::Call& call : shell.calls)
        EXPECT_EQ(call.target, sandbox.Path("help/botmanager.htm"));
}

// A screen reader's toggle action checks the filter without a click: the list follows it.
TEST_F(RobotManagerDlgTest, TheListFollowsAFilterChosenByAnAssistiveTool) {
    Run(false, [&](M& m) {
        ChooseDatabase(m, 2);
        ASSERT_EQ(m.ListGetText(M::kIdBotList, 0), "Mine");
        // Each pair is a filter radio and the first row expected once it is checked: user agents
        // first, then names again.
        for (const auto& [id, first] : {std::pair{int(M::kIdListUserAgents), "MineBot"},
                                        std::pair{int(M::kIdListNames), "Mine"}}) {
            QAccessibleInterface* radio = QAccessible::queryAccessibleInterface(m.GetDlgItem(id));
            ASSERT_NE(radio, nullptr);
            ASSERT_NE(radio->actionInterface(), nullptr);
            // The accessibility toggle action checks the radio without a click, and the list must
            // still refill.
            radio->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            EXPECT_TRUE(m.IsDlgButtonChecked(id));
            EXPECT_EQ(m.ListGetText(M::kIdBotList, 0), first);
        }
    });
}

TEST_F(RobotManagerDlgTest, ADatabaseThatCannotBeWrittenKeepsTheManagerOpen) {
    // A folder where userbots.rdb should be: the file cannot be replaced.
    QDir(QString::fromStdString(sandbox.Home())).remove("userbots.rdb");
    // A folder with the database's name cannot be replaced by a file, so saving userbots.rdb fails
    // when the manager tries to close.
    QDir(QString::fromStdString(sandbox.Home())).mkdir("userbots.rdb");
    // Only the start and end of the message are fixed by this test. The text after the colon
    // between them is left open.
    const auto saveFailed = [this](const MessageRequest& r) {
        return r.title == "Vantor" && r.icon == MbIcon::Exclamation &&
               r.buttons == MbButtons::YesNo && r.defaultButton == kIdNo &&
               r.text.starts_with("The robot database " + sandbox.Path("userbots.rdb") +
                                  " could not be saved: ") &&
               r.text.ends_with(
                   "\r\n\r\nYour changes to it are still here. Close the Robot "
                   "Manager and lose them?");
    };
    M dlg(sandbox.Home(), false, "");
    modals.Expect<M>([&](M& m) {
        ChooseDatabase(m, 2);
        ExpectInfo(RobotRecord{"Mine", "MineBot", "", "", "", ""});
        m.ClickDlgItem(M::kIdNewBot);

        // Answering No to the close question keeps the manager open with the unsaved record still
        // listed and marked modified.
        prompter.ExpectWhere(saveFailed, kIdNo, "save failed, stay");
        m.PressEscape();
        EXPECT_FALSE(m.IsEnded());
        EXPECT_EQ(Listed(m), Lines{"Mine"}) << "the changes are still there";
        EXPECT_TRUE(m.Manager().m_User.IsModified());

        // Answering Yes closes the manager without saving, and it then reports no change.
        prompter.ExpectWhere(saveFailed, kIdYes, "save failed, close");
        m.ClickDlgItem(kIdCancel);
        EXPECT_TRUE(m.IsEnded());
        EXPECT_FALSE(dlg.HasChanged(3));
    });
    dlg.DoModal();
}

// ---- The Robot Information dialog

class RobotInfoDlgTest : public ::testing::Test {
protected:
    // The info dialog is tested alone here, with no manager around it.
    ScriptedPrompter prompter;
    ScriptedModals modals;
};

TEST_F(RobotInfoDlgTest, OkNeedsANameAndAUserAgent) {
    const MessageRequest missing{
        nullptr, I::kMissingFieldsMessage, "Vantor", MbIcon::Information, MbButtons::Ok, 0};
    // A name made only of spaces counts as missing. A name and agent with spaces around them pass
    // and are stored untrimmed.
    const struct {
        const char* name;
        const char* agent;
        bool closes;
    } cases[] = {
        {"   ", "ExampleBot", false},
        {"Example", "", false},
        {"", "", false},
        {"  Example ", " ExampleBot", true},
    };
    for (const auto& c : cases) {
        I info;
        modals.Expect<I>([&](I& d) {
            d.SetDlgItemText(I::kIdName, c.name);
            d.SetDlgItemText(I::kIdUserAgent, c.agent);
            if (!c.closes) prompter.Expect(missing, kIdOk);
            d.ClickDlgItem(kIdOk);
            EXPECT_EQ(d.IsEnded(), c.closes) << c.name << "/" << c.agent;
            // A dialog the missing-fields message kept open is cancelled so that DoModal returns.
            if (!d.IsEnded()) d.ClickDlgItem(kIdCancel);
        });
        const int result = info.DoModal();
        prompter.Verify();
        EXPECT_EQ(result, c.closes ? kIdOk : kIdCancel);
        if (c.closes) {
            EXPECT_EQ(info.m_strName, c.name) << "untrimmed";
            EXPECT_EQ(info.m_strUserAgent, c.agent) << "untrimmed";
        }
    }
}

TEST_F(RobotInfoDlgTest, EnterMakesANewLineOnlyInTheDescription) {
    I info;
    info.SetFields({"Example", "ExampleBot", "Indexing", "First", "Acme", "www.example.com"});
    modals.Expect<I>([](I& d) {
        EXPECT_EQ(d.GetDlgItemText(I::kIdOwner), "Acme");
        EXPECT_EQ(d.GetDlgItemText(I::kIdWebSite), "www.example.com");
        auto* description = d.Item<QPlainTextEdit>(I::kIdDescription);
        description->moveCursor(QTextCursor::End);
        // Return with "\r" text in the description adds a line break, which the control reads back
        // as "\r\n".
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(description, &enter);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(d.GetDlgItemText(I::kIdDescription), "First\r\n");
        EXPECT_EQ(description->accessibleName(), "Description");

        // The same key in the owner field presses OK and ends the dialog.
        QKeyEvent enterInOwner(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(d.GetDlgItem(I::kIdOwner), &enterInOwner);
        EXPECT_TRUE(d.IsEnded()) << "Enter elsewhere presses OK";
    });
    EXPECT_EQ(info.DoModal(), kIdOk);
    EXPECT_EQ(info.m_strDescription, "First\r\n");
    EXPECT_EQ(info.Fields().WebSite, "www.example.com");
}

TEST_F(RobotInfoDlgTest, CancelKeepsTheTextsItWasGiven) {
    I info;
    info.SetFields({"Example", "ExampleBot", "", "", "", ""});
    modals.Expect<I>([](I& d) {
        // The typed name is dropped on Escape, and m_strName keeps the value given through
        // SetFields.
        d.SetDlgItemText(I::kIdName, "Changed");
        d.PressEscape();
    });
    EXPECT_EQ(info.DoModal(), kIdCancel);
    EXPECT_EQ(info.m_strName, "Example");
}

}  // namespace
