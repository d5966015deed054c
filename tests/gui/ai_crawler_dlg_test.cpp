/*
 * Drives the crawler-blocking dialog from the main window, against a small crawler list and robot
 * database written into the sandbox. Helpers script the modal dialog, tick choices, read back the
 * ticked names and capture the generated source through the source editor, whose text shows the
 * document's effect. The tests cover grouping and labelling, adding and removing sections, the
 * question asked when an agent already has rules, a missing or broken list, and how the check tree
 * appears to assistive tools and to the keyboard.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "app/source_editor_dlg.h"
#include "main_window_fixture.h"
#include "rules/ai_crawler_dlg.h"
#include "ui/check_tree.h"

// "Block AI Crawlers" in the Robots menu, run in the main window against a small list of its own.
namespace {

// Five agents keyed by user agent, each with an operator, either plain or written as a bracketed
// link, and a function text. One entry adds a description containing markup characters, which the
// tooltip must escape. The dialog shows them as two under Training and one each under Search,
// Assistant and Other.
constexpr const char* kList = R"json({
    "GPTBot": {"operator": "[OpenAI](https://openai.com)",
               "function": "Scrapes data to train OpenAI's products.",
               "description": "<Trains> & more."},
    "ClaudeBot": {"operator": "[Anthropic](https://www.anthropic.com)",
                  "function": "Scrapes data to train Anthropic's AI products."},
    "PerplexityBot": {"operator": "Perplexity", "function": "Search result generation."},
    "ChatGPT-User": {"operator": "OpenAI", "function": "Takes action based on user prompts."},
    "Odd": {"operator": "Someone", "function": "AI powered translation service"}
})json";

class AiCrawlerDlgTest : public MainWindowFixture {
protected:
    AiCrawlerDlgTest() {
        // Settings with a user name and a one-line header, so every generated source starts with
        // "# H" and a blank line.
        sandbox.WriteSettings("[User]\r\nName=Tester\r\n[Preferences]\r\nHeader=# H\r\n");
        // The databases spell ClaudeBot in small letters.
        sandbox.WriteFile("robots.rdb", RobotRecordLine("All Robots", "*") +
                                            RobotRecordLine("OpenAI GPTBot", "GPTBot") +
                                            RobotRecordLine("Anthropic ClaudeBot", "claudebot"));
        sandbox.WriteFile("userbots.rdb", "");
        sandbox.WriteFile("ai-robots.json", kList);
        // The list's date file; its date appears in the dialog's info line.
        sandbox.WriteFile("ai-robots.ini", "[List]\r\nDate=2026-08-22\r\n");
    }

    // Block AI Crawlers, with the script acting in its dialog.
    void Block(D& d, std::function<void(CAiCrawlerDlg&)> script) {
        // The expectation is set before the menu command, so the dialog is caught as soon as the
        // command opens it.
        modals.Expect<CAiCrawlerDlg>(std::move(script));
        d.ChooseMenuCommand(D::kCmdBlockAiCrawlers);
        EXPECT_TRUE(modals.Done());
    }
    static void Check(CAiCrawlerDlg& a, const char* agent, bool checked) {
        // Tests pass both the list's spelling and the database's lower-case one, and each must
        // find a choice, so lookup accepts either spelling.
        QTreeWidgetItem* item = a.ChoiceOf(agent);
        ASSERT_NE(item, nullptr) << agent;
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
    static Lines Checked(CAiCrawlerDlg& a) {
        // Ticked choices in tree order, by first-column text, which keeps the list's spelling even
        // where the section uses the database's.
        Lines checked;
        for (QTreeWidgetItem* item : a.Tree()->Choices())
            if (item->checkState(0) == Qt::Checked) checked.push_back(item->text(0).toStdString());
        return checked;
    }
    // Rules for an entry of the agent list, typed into Add.
    void AddFor(D& d, int entry, const std::string& path) {
        // The agent is picked as a click would pick it, so Add then works on that agent's rules.
        d.SelectAsUser(D::kIdAgentList, entry);
        Add(d, path);
    }
    // What Verify Source shows.
    std::string Source(D& d) {
        std::string source;
        // The script copies the editor's text and cancels, so reading the source leaves the
        // document as it was.
        modals.Expect<CSourceEditorDlg>([&](CSourceEditorDlg& s) {
            source = s.GetDlgItemText(CSourceEditorDlg::kIdSource);
            s.ClickDlgItem(kIdCancel);
        });
        d.ChooseMenuCommand(D::kCmdVerifySource);
        return source;
    }
    // The message the prompter must see for an agent with rules; the agent's existing rules are
    // quoted between blank lines.
    static MessageRequest Question(const std::string& agent, const std::string& rules) {
        return {nullptr,
                agent + " already has rules in this document:\n\n" + rules +
                    "\n\nReplace them with \"Disallow: /\"?  Yes replaces them; No keeps them and "
                    "adds \"Disallow: /\".",
                "Block AI Crawlers",
                MbIcon::Question,
                MbButtons::YesNoCancel,
                kIdNo};
    }
};

TEST_F(AiCrawlerDlgTest, TheListIsGroupedWithItsOperatorsAndDate) {
    Run([&](D& d) {
        Block(d, [](CAiCrawlerDlg& a) {
            ui::CCheckTree* tree = a.Tree();
            Lines groups;
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                groups.push_back(tree->topLevelItem(i)->text(0).toStdString());
            // Each group shows its count, and inside Training the two choices come in a different
            // order from the one the file lists them in.
            EXPECT_EQ(groups, (Lines{"Training (2)", "Search (1)", "Assistant (1)", "Other (1)"}));
            QTreeWidgetItem* training = tree->topLevelItem(0);
            EXPECT_EQ(training->child(0)->text(0), "ClaudeBot");
            // An operator written as a bracketed link shows only its link text.
            EXPECT_EQ(training->child(0)->text(1), "Anthropic");
            EXPECT_EQ(training->child(1)->text(1), "OpenAI");
            // The function and the description are joined with a blank line. The tooltip below
            // carries the same text with its markup characters escaped.
            EXPECT_EQ(training->child(1)->data(0, Qt::AccessibleDescriptionRole),
                      "Scrapes data to train OpenAI's products.\n\n<Trains> & more.");
            // Shown as written, and wrapped at its blanks.
            EXPECT_TRUE(training->child(1)->toolTip(0).contains("&lt;Trains&gt; &amp; more."))
                << training->child(1)->toolTip(0).toStdString();
            // The date comes from ai-robots.ini, and the count is the number of usable crawlers.
            EXPECT_EQ(a.GetDlgItemText(CAiCrawlerDlg::kIdListInfo),
                      "List of 2026-08-22: 5 crawlers.");
            EXPECT_EQ(Checked(a), Lines{});
            a.ClickDlgItem(CAiCrawlerDlg::kIdSelectAll);
            // Select All ticks the five choices; Checked reads choices only, so group rows are not
            // counted.
            EXPECT_EQ(Checked(a).size(), 5u);
            a.ClickDlgItem(CAiCrawlerDlg::kIdSelectNone);
            EXPECT_EQ(Checked(a), Lines{});
            a.ClickDlgItem(kIdCancel);
        });
    });
}

// Checked agents get their groups, spelled as the databases spell them; the show-used filter,
// the source view and the next opening of the dialog see them.
TEST_F(AiCrawlerDlgTest, CheckedAgentsGetASectionThatTheProgramShowsEverywhere) {
    Run([&](D& d) {
        Block(d, [](CAiCrawlerDlg& a) {
            Check(a, "GPTBot", true);
            Check(a, "claudebot", true);
            Check(a, "PerplexityBot", true);
            a.ClickDlgItem(kIdOk);
        });
        // The status line counts the agents newly blocked and those no longer blocked.
        EXPECT_EQ(StatusLines(d), Lines{"AI crawlers: 3 blocked, 0 no longer blocked."});
        EXPECT_TRUE(d.Document().IsModified());
        // Each section uses the database's spelling where it has one, holds only "Disallow: /",
        // and follows the header and a blank line.
        EXPECT_EQ(
            Source(d),
            "# H\r\n\r\nUser-agent: claudebot\r\nDisallow: /\r\n\r\n"
            "User-agent: GPTBot\r\nDisallow: /\r\n\r\nUser-agent: PerplexityBot\r\nDisallow: /");

        // The picker's popup switches the agent list to show only agents that have sections.
        modals.ExpectPopup([](const ui::MenuTemplate&) { return D::kCmdShowUsedOnly; });
        d.ClickDlgItem(D::kIdAgentPicker);
        // The crawler that the database lacks has a section but no entry in this list.
        EXPECT_EQ(Items(d, D::kIdAgentList),
                  (Lines{"OpenAI GPTBot  (GPTBot)", "Anthropic ClaudeBot  (claudebot)"}));

        Block(d, [](CAiCrawlerDlg& a) {
            // Reopening the dialog reads the ticks back from the document's sections.
            EXPECT_EQ(Checked(a), (Lines{"ClaudeBot", "GPTBot", "PerplexityBot"}));
            a.ClickDlgItem(kIdCancel);
        });
    });
}

TEST_F(AiCrawlerDlgTest, CancelChangesNothing) {
    Run([&](D& d) {
        const std::string before = Source(d);
        Block(d, [](CAiCrawlerDlg& a) {
            Check(a, "GPTBot", true);
            a.ClickDlgItem(kIdCancel);
        });
        EXPECT_FALSE(d.Document().IsModified());
        EXPECT_EQ(Source(d), before);
        EXPECT_EQ(StatusLines(d), Lines{});
    });
}

// An agent with rules of its own is asked about once: Yes replaces them, No keeps them with
// "Disallow: /" added, Cancel goes back to the dialog before anything changed.
TEST_F(AiCrawlerDlgTest, AnAgentWithRulesIsAskedToReplaceOrKeepThem) {
    Run([&](D& d) {
        // The first crawler gets /private/ and the lower-case one gets /x. The modified flag is
        // then cleared, so any change the dialog makes shows up.
        AddFor(d, 1, "/private/");
        AddFor(d, 2, "/x");
        d.Document().SetModified(false);
        const std::string before = Source(d);
        Block(d, [&](CAiCrawlerDlg& a) {
            Check(a, "GPTBot", true);
            Check(a, "ClaudeBot", true);
            Check(a, "ChatGPT-User", true);
            // The lower-case crawler is asked first. Its question uses the list's spelling while
            // quoting its section's rules, and Cancel on it stops the whole OK.
            prompter.Expect(Question("ClaudeBot", "Disallow: /x"), kIdCancel);
            a.ClickDlgItem(kIdOk);
            EXPECT_FALSE(a.IsEnded());
            // Cancel leaves both the dialog open and the document untouched, so all answers are
            // gathered before any change is made.
            EXPECT_FALSE(d.Document().IsModified()) << "nothing changed before every answer";
            EXPECT_EQ(Source(d), before);

            // On the second OK, No keeps /x and adds "Disallow: /", and Yes replaces /private/.
            // The crawler without rules is not asked.
            prompter.Expect(Question("ClaudeBot", "Disallow: /x"), kIdNo);
            prompter.Expect(Question("GPTBot", "Disallow: /private/"), kIdYes);
            a.ClickDlgItem(kIdOk);
            EXPECT_TRUE(a.IsEnded());
        });
        // Existing sections stay in place, and the section for the crawler that had no rules comes
        // last.
        EXPECT_EQ(Source(d),
                  "# H\r\n\r\nUser-agent: GPTBot\r\nDisallow: /\r\n\r\n"
                  "User-agent: claudebot\r\nDisallow: /x\r\nDisallow: /\r\n\r\n"
                  "User-agent: ChatGPT-User\r\nDisallow: /");
        // The agent selected before the dialog opened stays selected, and its shown rules now
        // include the added line.
        EXPECT_EQ(Shown(d), (Lines{"/x", "/"})) << "the list on show is claudebot's";
        EXPECT_TRUE(d.Document().IsModified());
    });
}

TEST_F(AiCrawlerDlgTest, UnCheckingRemovesOnlyAPureDisallowRootSection) {
    Run([&](D& d) {
        // Both crawlers get a pure "Disallow: /". The extra /y goes to the still-selected
        // lower-case crawler, so its section becomes more than that.
        AddFor(d, 1, "/");
        AddFor(d, 2, "/");
        Add(d, "/y");
        Block(d, [](CAiCrawlerDlg& a) {
            // Sections that are a pure "Disallow: /" are read back as ticked.
            EXPECT_EQ(Checked(a), (Lines{"ClaudeBot", "GPTBot"}));
            Check(a, "GPTBot", false);
            Check(a, "ClaudeBot", false);
            a.ClickDlgItem(kIdOk);
        });
        EXPECT_EQ(StatusLines(d),
                  (Lines{"AI crawlers: 0 blocked, 1 no longer blocked.",
                         "ClaudeBot keeps its rules: they are more than \"Disallow: /\"."}));
        // The first crawler's section is removed outright. The other keeps both rules and counts
        // as neither blocked nor unblocked.
        EXPECT_EQ(Source(d), "# H\r\n\r\nUser-agent: claudebot\r\nDisallow: /\r\nDisallow: /y");
    });
}

// The list on show loses its section when its agent is unblocked, and the filter follows.
TEST_F(AiCrawlerDlgTest, TheAgentListFollowsARemovedSection) {
    Run([&](D& d) {
        AddFor(d, 1, "/");
        AddFor(d, 0, "/tmp/");
        modals.ExpectPopup([](const ui::MenuTemplate&) { return D::kCmdShowUsedOnly; });
        d.ClickDlgItem(D::kIdAgentPicker);
        // In the filtered list, index 1 is the first crawler, after all robots at index 0.
        d.SelectAsUser(D::kIdAgentList, 1);
        EXPECT_EQ(Shown(d), Lines{"/"});
        Block(d, [](CAiCrawlerDlg& a) {
            Check(a, "GPTBot", false);
            a.ClickDlgItem(kIdOk);
        });
        // With its section gone, the crawler leaves the filtered list, and the selection falls to
        // the remaining entry, whose rules are shown.
        EXPECT_EQ(Items(d, D::kIdAgentList), Lines{"All Robots  (*)"});
        EXPECT_EQ(d.ListGetCurSel(D::kIdAgentList), 0);
        EXPECT_EQ(Shown(d), Lines{"/tmp/"});
        EXPECT_EQ(Source(d), "# H\r\n\r\nUser-agent: *\r\nDisallow: /tmp/");
    });
}

// The list is read when the dialog opens: a missing or broken file is told there, and OK then
// changes nothing.
TEST_F(AiCrawlerDlgTest, AMissingOrBrokenListIsReportedInTheDialog) {
    const struct {
        const char* contents;  // nullptr: no file
        const char* error;
    } cases[] = {
        {nullptr, "could not be read from "},
        {"User-agent: GPTBot\nDisallow: /\n", "cannot be used: "},
        {"[\"GPTBot\"]", "cannot be used: it is not a JSON object of user agents."},
        {"{\"GPTBot\": {\"operator\": [\"OpenAI\"], \"function\": \"x\"}}",
         "cannot be used: it lists no user agent that can be used."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents ? c.contents : "(missing)");
        // Removed before every case, so the case without contents really has no file, even after
        // an earlier case wrote one.
        QFile::remove(QString::fromStdString(sandbox.Path("ai-robots.json")));
        if (c.contents) sandbox.WriteFile("ai-robots.json", c.contents);
        // A new run for each case, so each opening of the dialog reads the file as this case left
        // it.
        Run([&](D& d) {
            Block(d, [&](CAiCrawlerDlg& a) {
                const std::string info = a.GetDlgItemText(CAiCrawlerDlg::kIdListInfo);
                // The info line must name both the kind of error and the file's path.
                EXPECT_NE(info.find(c.error), std::string::npos) << info;
                EXPECT_NE(info.find(sandbox.Path("ai-robots.json")), std::string::npos) << info;
                EXPECT_EQ(a.Tree()->topLevelItemCount(), 0);
                EXPECT_FALSE(a.IsDlgItemEnabled(CAiCrawlerDlg::kIdSelectAll));
                EXPECT_FALSE(a.IsDlgItemEnabled(CAiCrawlerDlg::kIdSelectNone));
                a.ClickDlgItem(kIdOk);
            });
            EXPECT_FALSE(d.Document().IsModified());
            EXPECT_EQ(StatusLines(d), Lines{});
        });
    }
}

// Each row is a check box to assistive tools, with its own name; Space and their toggle action
// flip it. A group's box shows whether all, some or none of it is checked, and checks or clears
// the whole group.
TEST_F(AiCrawlerDlgTest, EveryRowIsANamedCheckBoxThatTheKeyboardToggles) {
    Run([&](D& d) {
        Block(d, [](CAiCrawlerDlg& a) {
            ui::CCheckTree* tree = a.Tree();
            QAccessibleInterface* view = QAccessible::queryAccessibleInterface(tree);
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->role(), QAccessible::Tree);
            EXPECT_EQ(view->text(QAccessible::Name), "AI crawlers:");
            Lines choices;
            Lines groups;
            QAccessibleInterface* gpt = nullptr;
            QAccessibleInterface* training = nullptr;
            // The children include header cells and every column of each row. Only check-box cells
            // are collected, and the expandable ones are the groups.
            for (int i = 0; i < view->childCount(); ++i) {
                QAccessibleInterface* cell = view->child(i);
                ASSERT_NE(cell, nullptr) << i;
                EXPECT_EQ(view->indexOfChild(cell), i);
                EXPECT_EQ(cell->parent()->object(), tree);
                if (cell->role() != QAccessible::CheckBox) continue;
                EXPECT_TRUE(cell->state().checkable);
                EXPECT_TRUE(cell->state().focusable);
                const QString name = cell->text(QAccessible::Name);
                (cell->state().expandable ? groups : choices).push_back(name.toStdString());
                if (name == "GPTBot, OpenAI") gpt = cell;
                if (name == "Training (2)") training = cell;
            }
            EXPECT_EQ(choices,
                      (Lines{"ClaudeBot, Anthropic", "GPTBot, OpenAI", "PerplexityBot, Perplexity",
                             "ChatGPT-User, OpenAI", "Odd, Someone"}));
            EXPECT_EQ(groups, (Lines{"Training (2)", "Search (1)", "Assistant (1)", "Other (1)"}));
            ASSERT_NE(gpt, nullptr);
            ASSERT_NE(training, nullptr);
            EXPECT_TRUE(training->state().expanded);
            // Child 0 is the first column's header cell and child 1 is the second column's header,
            // named Operator.
            EXPECT_EQ(view->child(0)->role(), QAccessible::ColumnHeader);
            EXPECT_EQ(view->child(1)->text(QAccessible::Name), "Operator");

            // Toggle is the only action offered. Doing it ticks the choice and leaves its group
            // partly checked, which tools read as the group's value.
            QAccessibleActionInterface* action = gpt->actionInterface();
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(action->actionNames(),
                      QStringList{QAccessibleActionInterface::toggleAction()});
            action->doAction(QAccessibleActionInterface::toggleAction());
            EXPECT_TRUE(gpt->state().checked);
            EXPECT_EQ(Checked(a), Lines{"GPTBot"});
            EXPECT_TRUE(training->state().checkStateMixed);
            EXPECT_EQ(training->text(QAccessible::Value), "partly checked");

            const auto space = [tree] {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
                QApplication::sendEvent(tree, &key);
            };
            // Space on the current choice flips it back and forth.
            tree->setFocus();
            tree->setCurrentItem(a.ChoiceOf("GPTBot"));
            space();
            EXPECT_FALSE(gpt->state().checked);
            EXPECT_FALSE(training->state().checkStateMixed);
            space();
            EXPECT_EQ(Checked(a), Lines{"GPTBot"});
            // On a partly checked group it checks the whole group, then clears it.
            tree->setCurrentItem(tree->topLevelItem(0));
            space();
            EXPECT_EQ(Checked(a), (Lines{"ClaudeBot", "GPTBot"}));
            EXPECT_TRUE(training->state().checked);
            space();
            EXPECT_EQ(Checked(a), Lines{});
            training->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            EXPECT_EQ(Checked(a), (Lines{"ClaudeBot", "GPTBot"}));
            a.ClickDlgItem(kIdOk);
        });
        // Only the two choices ticked when OK was clicked get sections.
        EXPECT_NE(Source(d).find("User-agent: GPTBot\r\nDisallow: /"), std::string::npos);
        EXPECT_NE(Source(d).find("User-agent: claudebot\r\nDisallow: /"), std::string::npos);
    });
}

// The arrow keys walk the choices and the group rows. The view tells assistive tools where the
// focus went by a child number counted as Qt counts a tree's cells (a row of header cells, then
// (visual row + 1) x columns + column): the tree's interface gives the focused cell under it.
TEST_F(AiCrawlerDlgTest, TheFocusedChoiceIsTheChildThatTheViewsFocusEventsName) {
    Run([&](D& d) {
        Block(d, [](CAiCrawlerDlg& a) {
            ui::CCheckTree* tree = a.Tree();
            a.show();
            // The dialog is shown and made active so that setFocus takes effect and hasFocus can
            // be asserted.
            QApplication::setActiveWindow(&a);
            tree->setFocus();
            ASSERT_TRUE(tree->hasFocus());
            QAccessibleInterface* view = QAccessible::queryAccessibleInterface(tree);
            const struct {
                const char* name;
                int visualRow;  // the group row "Training (2)" is row 0
            } steps[] = {
                {"GPTBot, OpenAI", 2}, {"Search (1)", 3}, {"PerplexityBot, Perplexity", 4}};
            for (const auto& step : steps) {
                QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                QApplication::sendEvent(tree, &down);
                QAccessibleInterface* focused = view->focusChild();
                ASSERT_NE(focused, nullptr) << step.name;
                EXPECT_EQ(focused->text(QAccessible::Name), step.name);
                EXPECT_TRUE(focused->state().focused);
                // With two columns, visual row 2 maps to child (2 + 1) x 2 = 6, the row's first
                // cell.
                EXPECT_EQ(view->indexOfChild(focused), (step.visualRow + 1) * tree->columnCount());
                // The lookup by number must return the same interface, so the index and the child
                // agree both ways.
                EXPECT_EQ(view->child((step.visualRow + 1) * tree->columnCount()), focused);
            }
            a.ClickDlgItem(kIdCancel);
        });
    });
}

}  // namespace
