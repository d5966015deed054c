/*
 * Checks that each editing command on a CDocument becomes one named step on its QUndoStack, and
 * that undo and redo bring back the generated robots.txt, the session file's bytes, the modified
 * flag, the agent on show, its working list and the path the observer is told to select. The
 * fixture writes a header setting, a robot database and an input file into a sandbox, creates the
 * session file and opens the input, so each test starts at the file as opened with * current. A
 * seeded random run is checked against a model holding the generated text for each stack index.
 */
#include <gtest/gtest.h>

#include <QUndoStack>
#include <functional>
#include <random>

#include "rules/ai_crawler_rules.h"
#include "rules/document.h"
#include "rules/rule_commands.h"
#include "sandbox.h"
#include "scripted_prompter.h"
#include "test_support.h"

namespace {

using Lines = std::vector<std::string>;

// A document opened from a robots.txt with a list for *, an agent with a kept line, an agent
// blocked whole and the lines outside every group; the list of * is on show.
class DocumentUndoTest : public ::testing::Test {
protected:
    DocumentUndoTest() {
        sandbox.WriteFile("vantor.ini", "[Preferences]\r\nHeader=# H\r\n");
        // GPTBot is known here but has no group in in.txt, which is what lets the Block AI
        // Crawlers case add a new section for it.
        sandbox.WriteFile("robots.rdb", RobotRecordLine("All", "*") +
                                            RobotRecordLine("Google", "Googlebot") +
                                            RobotRecordLine("OpenAI GPTBot", "GPTBot") +
                                            RobotRecordLine("Bytespider", "Bytespider"));
        sandbox.WriteFile("userbots.rdb", "");
        sandbox.WriteFile("in.txt",
                          "User-agent: *\nDisallow: /a\nDisallow: /b\n\n"
                          "User-agent: Googlebot\nDisallow: /g\nCrawl-delay: 5\n\n"
                          "User-agent: Bytespider\nDisallow: /\n\n"
                          "Sitemap: https://www.example.com/sitemap.xml\n");
        // Now() reads this file's bytes after every step, so it is created in the sandbox's temp
        // folder before the first Open.
        document.Rules().CreateSessionFile(sandbox.Temp());
        document.Open(sandbox.Path("in.txt"), [](const std::string&) { return false; });
        document.Rules().SetCurrentAgent("*", 0);
    }

    // What the document is: its robots.txt and its session file's bytes.
    struct State {
        std::string text;
        std::string session;
        // The defaulted comparison checks text and session bytes together, so a change seen only
        // in the session file still counts.
        bool operator==(const State&) const = default;
    };
    State Now() {
        State state{document.Generate("\n"), {}};
        state.session = ReadBytes(document.Rules().SessionFile());
        return state;
    }

    Sandbox sandbox;
    ScriptedPrompter prompter;
    RecordingObserver observer;
    CDocument document{sandbox.Home(), sandbox.Path("vantor.ini"), &observer};
    CRuleCommands commands{document};
    QUndoStack& stack = document.UndoStack();
};

TEST_F(DocumentUndoTest, EveryCommandUndoesAndRedoesAsOneStep) {
    CAiCrawlerRules ai(document, sandbox.Home());
    // Add("c") gets a leading slash and is named "Add /c"; AddPathList names its step after the
    // three lines given even though /a is already listed; Replace(0, "/z") on /a, /b is named
    // "Modify /a", reselecting /a once undone and /z once redone.
    const struct {
        const char* name;  // the step's name in the menu
        const char* agent;  // whose list is on show, before and afterwards
        std::function<void()> command;
        Lines undoneList;          // the list on show once undone
        const char* selectUndone;  // the path selected once undone
        const char* selectRedone;  // and once redone
    } cases[] = {
        {"Add /c", "*", [&] { commands.Add("c"); }, {"/a", "/b"}, "", "/c"},
        {"Add 3 Paths", "*", [&] { commands.AddPathList("/x\r\n/y\r\n/a"); }, {"/a", "/b"}, "",
         "/x"},
        {"Add /remote/", "*", [&] { commands.AddPath("/remote/"); }, {"/a", "/b"}, "",
         "/remote/"},
        {"Modify /a", "*", [&] { commands.Replace(0, "/z"); }, {"/a", "/b"}, "/a", "/z"},
        {"Remove /b", "*", [&] { commands.Remove(1); }, {"/a", "/b"}, "/b", ""},
        // The emptied list is forgotten; its kept line stays.
        {"Remove /g", "Googlebot", [&] { commands.Remove(0); }, {"/g"}, "/g", ""},
        {"Clear Disallow List", "*", [&] { commands.Clear(); }, {"/a", "/b"}, "/a", ""},
        {"Clear Disallow List", "Googlebot", [&] { commands.Clear(); }, {"/g"}, "/g", ""},
        // A new section, a replaced list and a section removed, all in one step.
        {"Block AI Crawlers", "*",
         [&] { ai.Apply({{"GPTBot"}, {"*", CAiCrawlerRules::Existing::Replace}}, {"Bytespider"}); },
         {"/a", "/b"}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " for " + c.agent);
        // Each case starts from the opened file.
        document.Open(sandbox.Path("in.txt"), [](const std::string&) { return false; });
        document.Rules().SetCurrentAgent(c.agent, 0);
        // Open must have emptied the stack, or the single step counted below could be left from
        // the previous case.
        ASSERT_FALSE(stack.canUndo());
        const State before = Now();
        c.command();
        const State after = Now();
        // A command that changed nothing would let the undo checks pass trivially.
        ASSERT_NE(before, after);
        EXPECT_EQ(stack.count(), 1);
        EXPECT_EQ(stack.undoText().toStdString(), c.name);
        EXPECT_TRUE(document.IsModified());

        // Cleared so that undo adds exactly one restore notice and redo a second.
        observer.restored.clear();
        stack.undo();
        EXPECT_EQ(Now(), before);
        EXPECT_FALSE(document.IsModified());
        EXPECT_EQ(document.Rules().CurrentAgent(), c.agent);
        EXPECT_EQ(document.Rules().WorkingList(), c.undoneList);
        EXPECT_EQ(observer.shown, c.undoneList);
        ASSERT_EQ(observer.restored.size(), 1u);
        EXPECT_EQ(observer.restored[0].first, c.agent);
        // Empty for undone adds and the AI block; otherwise the removed, replaced or first cleared
        // path.
        EXPECT_EQ(observer.restored[0].second, c.selectUndone);

        stack.redo();
        EXPECT_EQ(Now(), after);
        EXPECT_TRUE(document.IsModified());
        EXPECT_EQ(observer.shown, document.Rules().WorkingList());
        ASSERT_EQ(observer.restored.size(), 2u);
        // After redo, a removal or clear selects nothing and an add selects the first path it
        // added.
        EXPECT_EQ(observer.restored[1].second, c.selectRedone);
    }
}

TEST_F(DocumentUndoTest, UndoBringsBackTheAgentWhoseListChanged) {
    document.Rules().SetCurrentAgent("Googlebot", 1);
    commands.Remove(0);  // the list goes, the kept line stays
    const State edited = Now();
    // The second edit is made with * current, so the two steps belong to different agents.
    document.Rules().OnAgentChanged("*", 0);
    commands.Add("/star");
    observer.restored.clear();

    // The first undo drops /star; the second restores /g and must also switch the current agent
    // from * back to Googlebot.
    stack.undo();
    stack.undo();
    EXPECT_EQ(document.Rules().CurrentAgent(), "Googlebot");
    EXPECT_EQ(document.Rules().WorkingList(), Lines{"/g"});
    EXPECT_EQ(observer.restored.back(), std::make_pair(std::string("Googlebot"), std::string("/g")));
    EXPECT_EQ(document.Generate("\n"),
              "# H\n\nUser-agent: *\nDisallow: /a\nDisallow: /b\n\n"
              "User-agent: Googlebot\nDisallow: /g\nCrawl-delay: 5\n\n"
              "User-agent: Bytespider\nDisallow: /\n\n"
              "Sitemap: https://www.example.com/sitemap.xml");
    // Redoes only the removal of /g; the Add of /star stays undone.
    stack.redo();
    // The list of * was stored again in between (as any change of agent does), so its section's
    // bytes may differ: the rules may not.
    EXPECT_EQ(Now().text, edited.text);
    EXPECT_TRUE(document.Rules().WorkingList().empty());
}

TEST_F(DocumentUndoTest, TheModifiedFlagFollowsTheSavedState) {
    EXPECT_FALSE(document.IsModified());
    commands.Add("/one");
    EXPECT_TRUE(document.IsModified());
    stack.undo();
    EXPECT_FALSE(document.IsModified()) << "back at the file as opened";
    stack.redo();
    EXPECT_TRUE(document.IsModified());

    ASSERT_TRUE(document.Save(sandbox.Scratch() + "saved.txt", ""));
    EXPECT_FALSE(document.IsModified());
    // Undoing past the saved point counts as modified even though it matches the file as opened.
    stack.undo();
    EXPECT_TRUE(document.IsModified());
    stack.redo();
    EXPECT_FALSE(document.IsModified()) << "back at the saved file";

    // A change the stack does not hold leaves no state of the stack unmodified.
    document.MarkModified();
    commands.Add("/two");
    stack.undo();
    EXPECT_TRUE(document.IsModified());

    // A refused duplicate records no step.
    const int steps = stack.count();
    // /a is already in the list of *, so Add refuses it.
    commands.Add("/a");
    EXPECT_EQ(stack.count(), steps);
    // Hidden commands are no edits either.
    commands.Add("cmd:traceallsteps");
    EXPECT_EQ(stack.count(), steps);
}

TEST_F(DocumentUndoTest, NewAndOpenClearTheStack) {
    commands.Add("/one");
    ASSERT_TRUE(stack.canUndo());
    document.New();
    EXPECT_FALSE(stack.canUndo());
    EXPECT_FALSE(document.IsModified());
    document.Rules().SetCurrentAgent("*", 0);
    commands.Add("/two");
    // Open discards the unsaved /two edit, leaving nothing to undo or redo.
    document.Open(sandbox.Path("in.txt"), [](const std::string&) { return false; });
    EXPECT_FALSE(stack.canUndo());
    EXPECT_FALSE(stack.canRedo());
    EXPECT_FALSE(document.IsModified());
}

// A long random run of edits, agent changes, undos and redos against a model that keeps the
// robots.txt of every step.
TEST_F(DocumentUndoTest, ARandomRunAgreesWithAModel) {
    const Lines agents = {"*", "Googlebot", "Bytespider", "GPTBot"};
    // model[i] is the generated text at stack index i; at is the index the stack should have.
    std::vector<std::string> model{document.Generate("\n")};
    size_t at = 0;
    std::mt19937 random(20261217);
    const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    for (int step = 0; step < 600; ++step) {
        // 0 changes agent, 1 and 2 add, 3 removes, 4 replaces, 5 clears on one draw in four, 6
        // adds two lines, 7 redoes, 8 and 9 undo, so undo comes up twice as often as redo.
        const size_t choice = pick(10);
        const std::string was = document.Generate("\n");
        const int count = stack.count();
        const Lines& list = document.Rules().WorkingList();
        if (choice == 0) {
            const size_t agent = pick(agents.size());
            // An agent change is no edit, so the checks after the branch require index and text to
            // stay as they were.
            document.Rules().OnAgentChanged(agents[agent], static_cast<int>(agent));
        } else if (choice <= 2) {
            commands.Add("/p" + std::to_string(pick(12)));
        } else if (choice == 3 && !list.empty()) {
            commands.Remove(static_cast<int>(pick(list.size())));
        } else if (choice == 4 && !list.empty()) {
            const std::string path = "/m" + std::to_string(pick(12));
            // The replacement goes ahead only when no listed path matches it regardless of case.
            if (commands.FindNoCase(path) < 0)
                commands.Replace(static_cast<int>(pick(list.size())), path);
        } else if (choice == 5 && pick(4) == 0) {
            commands.Clear();
        } else if (choice == 6) {
            commands.AddPathList("/l" + std::to_string(pick(5)) + "\r\n/l" +
                                 std::to_string(pick(5)));
        } else if (choice == 7 && stack.canRedo()) {
            stack.redo();
            ASSERT_LT(at + 1, model.size());
            ++at;
        } else if (choice >= 8 && stack.canUndo()) {
            stack.undo();
            ASSERT_GT(at, 0u);
            --at;
        }
        if (choice >= 1 && choice <= 6) {
            const std::string now = document.Generate("\n");
            // A new step shows as a changed count or an index off at: from count 3 at index 2, a
            // push drops the one redo step and adds one, leaving count 3 at index 3.
            if (stack.count() != count || stack.index() != static_cast<int>(at)) {
                ASSERT_NE(now, was) << "step " << step << ": a step that changed nothing";
                // Entries past at belong to undone steps the push discarded, as the stack
                // discarded them.
                model.resize(at + 1);
                model.push_back(now);
                ++at;
            } else {
                ASSERT_EQ(now, was) << "step " << step << ": a change without a step";
            }
        }
        // Checked after every step, agent changes and skipped branches included.
        ASSERT_EQ(stack.index(), static_cast<int>(at)) << "step " << step;
        ASSERT_EQ(document.Generate("\n"), model[at]) << "step " << step;
        ASSERT_EQ(observer.shown, document.Rules().WorkingList()) << "step " << step;
    }
    while (stack.canUndo()) stack.undo();
    EXPECT_EQ(document.Generate("\n"), model[0]);
    EXPECT_FALSE(document.IsModified());
}

}  // namespace
