/*
 * Drives CRuleCommands on a CDocument whose rule store has a private session file, checking what
 * each edit leaves in the working list, in the session file and on the observer. Text given to Add
 * is either a hidden command, which only writes status lines and sets flags, or a path that gets a
 * leading slash and is committed. Cases that need a clean observer build a fresh document each,
 * because status lines, flags and state-change counts build up across calls.
 */
#include "rules/rule_commands.h"

#include <gtest/gtest.h>

#include "platform/strings.h"
#include "rules/document.h"
#include "sandbox.h"
#include "scripted_prompter.h"
#include "test_support.h"

namespace {

using Lines = std::vector<std::string>;

// ExampleBot is selected up front, so every edit lands on its list. StoredCount reads the session
// file, where -1 means the agent has no section.
class RuleCommandsTest : public ::testing::Test {
protected:
    RuleCommandsTest() {
        store.CreateSessionFile(sandbox.Temp());
        store.SetCurrentAgent("ExampleBot", 0);
    }
    const Lines& List() const { return store.WorkingList(); }
    int StoredCount() { return store.Session().StoredCount("ExampleBot"); }

    Sandbox sandbox;
    ScriptedPrompter prompter;
    RecordingObserver host;
    // Members are built in declaration order: document needs sandbox and host first, and store and
    // commands refer into document, so they must stay below it.
    CDocument document{sandbox.Home(), sandbox.Path("vantor.ini"), &host};
    CRuleStore& store = document.Rules();
    CRuleCommands commands{document};
};

// A command is matched exactly after blanks are trimmed: a leading space and trailing tab still
// match, but a bare prefix or a change of letter case gives the malformed-command lines.
TEST_F(RuleCommandsTest, HiddenCommandsWriteTheirLinesAndAddNothing) {
    const Lines kMalformed = {
        "Error:  Unrecognized or Malformed Command.  Valid Vantor Commands Are:",
        "cmd:traceallsteps\t\tzvu:mijocadl", "cmd:grantalldbwrite\t\tgrt:gekhcnhxep"};
    const Lines kAdmin = {"Admin status granted.  You may now edit all databases."};
    const struct {
        const char* text;
        Lines lines;
        bool report;
        bool admin;
    } cases[] = {
        {" cmd:traceallsteps\t",
         {"::Command Recognized.  Now reporting program processes."},
         true,
         false},
        {"zvu:mijocadl", {"The current temporary file for Vantor is {session}"}, false, false},
        {"cmd:ownerlevels", kAdmin, false, true},
        {"cmd:grantalldbwrite", kAdmin, false, true},
        {"grt:gekhcnhxep",
         {"You must be joking.  I am a serious program, not a comedian!",
          "However, you may find an easter egg or two."},
         false,
         false},
        {"cmd:", kMalformed, false, false},
        {"cmd:TraceAllSteps", kMalformed, false, false},
    };
    for (const auto& c : cases) {
        RecordingObserver fresh;
        CDocument freshDocument{sandbox.Home(), sandbox.Path("vantor.ini"), &fresh};
        CRuleStore& freshStore = freshDocument.Rules();
        freshStore.CreateSessionFile(sandbox.Temp());
        CRuleCommands run{freshDocument};
        run.Add(c.text);
        Lines expected = c.lines;
        for (std::string& line : expected)
            ReplaceFirst(line, "{session}", freshStore.SessionFile());
        EXPECT_EQ(fresh.status, expected) << c.text;
        EXPECT_EQ(run.m_bProcessReport, c.report) << c.text;
        EXPECT_EQ(fresh.admin, c.admin) << c.text;
        EXPECT_TRUE(freshStore.WorkingList().empty()) << c.text;
        EXPECT_EQ(fresh.stateChanges, 0) << "a command is no edit: " << c.text;
    }
}

// Each Add trims, puts a slash in front and commits, so two paths give ListCount 1, the highest
// key. A refused duplicate still counts as a state change: three Adds give three.
TEST_F(RuleCommandsTest, AddPutsASlashInFrontAndCommitsEvenARefusedDuplicate) {
    commands.Add("  cgi-bin ");
    commands.Add("ZVU:mijocadl");  // letter case counts: a path, not a command
    EXPECT_EQ(List(), (Lines{"/cgi-bin", "/ZVU:mijocadl"}));
    EXPECT_EQ(StoredCount(), 1);
    commands.Add("/cgi-bin");
    EXPECT_EQ(List().size(), 2u);
    EXPECT_EQ(host.refused, Lines{"/cgi-bin"});
    EXPECT_EQ(host.stateChanges, 3);
    commands.Add("/CGI-BIN");
    EXPECT_EQ(List().back(), "/CGI-BIN") << "Add compares exactly";
    EXPECT_EQ(commands.FindNoCase("/cgi-BIN"), 0) << "Modify's check ignores letter case";
}

// The paste is split on CR LF. Empty lines are skipped, blanks are trimmed only in front, and a
// refused duplicate does not stop the rest. It is one commit: StoredCount 3 is the highest key of
// four entries.
TEST_F(RuleCommandsTest, AddPathListAddsEveryLineAndGoesOnAfterADuplicate) {
    store.AddPathUnique("/b");
    commands.AddPathList("a \r\n/b\r\n\r\n  c\r\ncmd:traceallsteps");
    EXPECT_EQ(host.refused, Lines{"/b"});
    EXPECT_EQ(List(), (Lines{"/b", "/a ", "/c", "/cmd:traceallsteps"}))
        << "trailing blanks stay; hidden commands are only for the Add Path box";
    EXPECT_FALSE(commands.m_bProcessReport);
    EXPECT_EQ(StoredCount(), 3);
    EXPECT_EQ(host.stateChanges, 1);
}

// Replace keeps the index and stores the text as given. Removing the last entry, or Clear, drops
// the section, so StoredCount gives -1. The six changes are two replaces, three removes and one
// clear; the direct store calls add none.
TEST_F(RuleCommandsTest, ModifyKeepsThePositionAndRemovingTheLastPathForgetsTheAgent) {
    for (const char* p : {"/a", "/b", "/c"}) store.AddPathUnique(p);
    store.CommitAgentList();
    commands.Replace(2, "/d");
    EXPECT_EQ(List(), (Lines{"/a", "/b", "/d"}));
    commands.Replace(0, " /e ");
    EXPECT_EQ(List(), (Lines{" /e ", "/b", "/d"})) << "the new text is used as typed";
    commands.Remove(1);
    commands.Remove(0);
    EXPECT_EQ(StoredCount(), 0) << "each edit stores the list, for the undo stack";
    commands.Remove(0);
    EXPECT_EQ(StoredCount(), -1) << "an emptied list does not come back from the session file";
    store.AddPathUnique("/x");
    store.CommitAgentList();
    commands.Clear();
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(StoredCount(), -1);
    EXPECT_EQ(host.stateChanges, 6);
}

// AHHX, AAHHX and AHAHX are due; one H, three H, a second X or no A first are not. Each X adds the
// path, and a second one is refused as a duplicate, so the list ends with one entry.
TEST_F(RuleCommandsTest, JokeSequenceNeedsItsStepsInOrder) {
    const struct {
        const char* steps;  // A: About closed, H: Help Contents, X: Add "xtn-snb"
        bool due;
    } cases[] = {
        {"AHHX", true}, {"AAHHX", true},  {"HHX", false},  {"AHHHX", false},
        {"AHX", false}, {"AHHXX", false}, {"AHAHX", true},
    };
    for (const auto& c : cases) {
        RecordingObserver fresh;
        CDocument freshDocument{sandbox.Home(), sandbox.Path("vantor.ini"), &fresh};
        CRuleStore& freshStore = freshDocument.Rules();
        CRuleCommands run{freshDocument};
        for (const char* s = c.steps; *s; ++s) {
            if (*s == 'A') run.OnAboutClosed();
            if (*s == 'H') run.OnHelpContents();
            if (*s != 'X') continue;
            run.Add(" xtn-snb ");
        }
        EXPECT_EQ(run.IsZupfelDue(), c.due) << c.steps;
        EXPECT_EQ(freshStore.WorkingList(), Lines{"/xtn-snb"}) << "added like any other path";
    }
}

}  // namespace
