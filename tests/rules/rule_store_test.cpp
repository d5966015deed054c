/*
 * Exercises CRuleStore, which keeps one working list of paths for the agent shown and mirrors it
 * into a private session file, with one section per agent holding Database, ListCount, UserAgent
 * and numbered path keys. OnAgentChanged first commits the outgoing list and then loads the
 * incoming one, reporting shown paths, refusals and status lines to the observer. Some tests
 * append hand-made sections so that loading must cope with odd counts, empty values and duplicates
 * read from disk. Section names ignore letter case and are cut to 599 bytes.
 */
#include "rules/rule_store.h"

#include <gtest/gtest.h>
#include <QFile>

#include "rules/robots_writer.h"
#include "sandbox.h"
#include "scripted_prompter.h"
#include "test_support.h"

namespace {

class RuleStoreTest : public ::testing::Test {
protected:
    RuleStoreTest() { EXPECT_TRUE(store.CreateSessionFile(sandbox.Temp())); }

    // The bytes are read raw, so expected text must carry the CR LF ends the store writes.
    std::string SessionText() { return ReadBytes(store.SessionFile()); }
    // Odd contents that only a hand-made file has: the store reads them from the disk.
    void AppendToSession(const std::string& text) {
        // The added text goes after everything already written, so an appended section follows the
        // existing ones.
        WriteBytes(store.SessionFile(), SessionText() + text);
    }
    void Add(std::initializer_list<const char*> paths) {
        for (const char* p : paths) store.AddPathUnique(p);
    }

    Sandbox sandbox;
    ScriptedPrompter prompter;
    RecordingObserver view;
    CRuleStore store{&view};
};

// The keys come in the order Database, ListCount, UserAgent, then the paths. ListCount holds the
// highest key: 1 for two paths. The index passed to OnAgentChanged is kept as the current one.
TEST_F(RuleStoreTest, CommitWritesTheSectionInItsKeyOrder) {
    store.SetDatabase(1);
    store.OnAgentChanged("ExampleBot", 3);
    Add({"/cgi-bin/", "/tmp/"});
    EXPECT_EQ(view.shown, (std::vector<std::string>{"/cgi-bin/", "/tmp/"}));
    store.CommitAgentList();
    EXPECT_EQ(SessionText(),
              "[ExampleBot]\r\nDatabase=1\r\nListCount=1\r\nUserAgent=ExampleBot\r\n"
              "0=/cgi-bin/\r\n1=/tmp/\r\n");
    EXPECT_EQ(store.CurrentAgentIndex(), 3);
}

// Moving to BetaBot commits AlphaBot's /a/ before showing Beta's empty list; coming back reloads
// each list from the file, and view.shown follows the list last shown.
TEST_F(RuleStoreTest, SwitchingAgentsCommitsAndLoadsEachList) {
    store.OnAgentChanged("AlphaBot", 0);
    Add({"/a/"});
    store.OnAgentChanged("BetaBot", 1);
    EXPECT_TRUE(view.shown.empty());
    Add({"/b1/", "/b2/"});
    store.OnAgentChanged("AlphaBot", 0);
    EXPECT_EQ(view.shown, std::vector<std::string>{"/a/"});
    store.OnAgentChanged("BetaBot", 1);
    EXPECT_EQ(store.WorkingList(), (std::vector<std::string>{"/b1/", "/b2/"}));
    EXPECT_EQ(view.shown, store.WorkingList());
}

// ClearWorkingList empties only memory, so AlphaBot's stored section still gives /a/ back.
TEST_F(RuleStoreTest, AnEmptyListStoresNothingAndLeavesAnEarlierSection) {
    store.OnAgentChanged("AlphaBot", 0);
    Add({"/a/"});
    store.OnAgentChanged("BetaBot", 1);
    const std::string before = SessionText();
    store.OnAgentChanged("GammaBot", 2);  // BetaBot's list is empty: nothing is stored
    EXPECT_EQ(SessionText(), before);
    store.ClearWorkingList();
    store.OnAgentChanged("AlphaBot", 0);
    EXPECT_EQ(store.WorkingList(), std::vector<std::string>{"/a/"});
}

// The first spelling names the section: EXAMPLEBOT, with index 5, loads and extends the ExampleBot
// list.
TEST_F(RuleStoreTest, AgentsDifferingInCaseShareOneList) {
    store.OnAgentChanged("ExampleBot", 0);
    Add({"/x/"});
    store.OnAgentChanged("EXAMPLEBOT", 5);
    EXPECT_EQ(store.WorkingList(), std::vector<std::string>{"/x/"});
    Add({"/y/"});
    store.CommitAgentList();
    EXPECT_EQ(store.Session().SectionNames(), std::vector<std::string>{"ExampleBot"});
}

// The duplicate check is exact: /A/ is accepted next to /a/, and only the refused /a/ reaches
// view.refused.
TEST_F(RuleStoreTest, DuplicatesAreRefusedAndToldCaseCounts) {
    store.OnAgentChanged("AlphaBot", 0);
    Add({"/a/"});
    EXPECT_FALSE(store.AddPathUnique("/a/"));
    EXPECT_TRUE(store.AddPathUnique("/A/"));
    EXPECT_EQ(view.shown, (std::vector<std::string>{"/a/", "/A/"}));
    EXPECT_EQ(view.refused, std::vector<std::string>{"/a/"});
    EXPECT_EQ(CRuleStore::DuplicateMessage("/a/"), "/a/ is already in the disallow list.");
}

// Traced: [/1/,/2/]; /first/ at 0 goes in front; /mid/ at 2 goes before /2/; 4 equals the size, so
// /end/ goes last; -1 appends /end2/. Each accepted add sends one update, six in all.
TEST_F(RuleStoreTest, AddPathUniqueInsertsAtAValidPositionElseAppends) {
    store.OnAgentChanged("AlphaBot", 0);
    Add({"/1/", "/2/"});
    store.AddPathUnique("/first/", 0);
    store.AddPathUnique("/mid/", 2);
    store.AddPathUnique("/end/", 4);  // one past the last entry: appended
    store.AddPathUnique("/end2/", -1);
    EXPECT_EQ(view.shown,
              (std::vector<std::string>{"/first/", "/1/", "/mid/", "/2/", "/end/", "/end2/"}));
    EXPECT_EQ(view.updates, 6);
}

// RemovePath edits memory only. The switch to BetaBot commits ListCount=0 but leaves keys 1 and 2
// in the file, and loading reads only keys 0 through ListCount, so /2/ and /3/ never return.
TEST_F(RuleStoreTest, StaleKeysAboveListCountAndEmptyValuesAreNeverRead) {
    store.OnAgentChanged("AlphaBot", 0);
    Add({"/1/", "/2/", "/3/"});
    store.CommitAgentList();
    store.RemovePath(2);
    store.RemovePath(1);
    store.OnAgentChanged("BetaBot", 1);
    EXPECT_NE(SessionText().find("ListCount=0\r\nUserAgent=AlphaBot\r\n0=/1/\r\n1=/2/\r\n2=/3/"),
              std::string::npos);
    store.OnAgentChanged("AlphaBot", 0);
    EXPECT_EQ(store.WorkingList(), std::vector<std::string>{"/1/"});

    // A loaded "Disallow:" without a path leaves an empty value: only the others are shown.
    AppendToSession("[Loaded]\r\nListCount=2\r\n0=/x/\r\n1=   \r\n2=/y/\r\n");
    // ListCount 2 reads keys 0 to 2 and drops key 1, whose value is only blanks.
    store.OnAgentChanged("Loaded", 2);
    EXPECT_EQ(store.WorkingList(), (std::vector<std::string>{"/x/", "/y/"}));
}

// Keys 0 to 2 all hold /same/: the first is loaded and each later copy is refused once.
TEST_F(RuleStoreTest, AStoredDuplicateIsRefusedOncePerCopyOnLoad) {
    AppendToSession("[Dup]\r\nListCount=2\r\n0=/same/\r\n1=/same/\r\n2=/same/\r\n");
    store.OnAgentChanged("Dup", 0);
    EXPECT_EQ(store.WorkingList(), std::vector<std::string>{"/same/"});
    EXPECT_EQ(view.refused, (std::vector<std::string>{"/same/", "/same/"}));
}

// The lowercase name still finds the section, and the whole section goes, UserAgent line included,
// so StoredCount gives -1.
TEST_F(RuleStoreTest, ForgetRemovesTheWholeSection) {
    store.OnAgentChanged("AlphaBot", 0);
    Add({"/a/"});
    store.OnAgentChanged("BetaBot", 1);
    Add({"/b/"});
    store.CommitAgentList();
    store.ForgetAgent("alphabot");
    EXPECT_EQ(SessionText().find("AlphaBot"), std::string::npos);
    EXPECT_EQ(store.Session().StoredCount("AlphaBot"), -1);
}

TEST_F(RuleStoreTest, PathsUnderAnEmptyAgentComeBackButTheCommitSkipsNoFile) {
    store.OnAgentChanged("", -1);
    Add({"/kept/"});
    store.CommitAgentList();
    store.ClearWorkingList();
    store.LoadAgentList("");
    EXPECT_EQ(store.WorkingList(), std::vector<std::string>{"/kept/"});
}

// Adds with no agent change in between go to the agent last chosen. SetCurrentAgent switches
// without committing, so BetaBot starts empty, and AlphaBot later gets both stored paths back.
TEST_F(RuleStoreTest, RefillingTheAgentListKeepsCommitsOnTheShownAgent) {
    store.OnAgentChanged("AlphaBot", 4);
    Add({"/a/"});
    // The agent list was refilled without a selection: the current agent stays.
    Add({"/a2/"});
    store.CommitAgentList();
    store.SetCurrentAgent("BetaBot", 0);  // New: the first entry is selected, nothing committed
    EXPECT_TRUE(store.WorkingList().empty());
    store.OnAgentChanged("AlphaBot", 4);
    EXPECT_EQ(store.WorkingList(), (std::vector<std::string>{"/a/", "/a2/"}));
}

// A 700-byte agent is stored under its first 599 bytes, yet every status line shows the full name:
// the change, the save with file and section, then the load with file and section.
TEST_F(RuleStoreTest, LongAgentsAreCutAndReportLinesTellEachStep) {
    const std::string longAgent(700, 'b');
    store.OnAgentChanged(longAgent, 0);
    Add({"/x/"});
    store.CommitAgentList();
    EXPECT_EQ(store.Session().SectionNames(), std::vector<std::string>{std::string(599, 'b')});
    view.status.clear();
    store.OnAgentChanged("Other", 1);
    store.OnAgentChanged(longAgent, 0);
    EXPECT_EQ(store.WorkingList(), std::vector<std::string>{"/x/"});
    ASSERT_GE(view.status.size(), 4u);
    EXPECT_EQ(view.status[0], "::Selection Bot Changed");
    EXPECT_EQ(view.status[1], "::Saving bot settings to " + store.SessionFile());
    EXPECT_EQ(view.status[2], "::Section:  " + longAgent);
    EXPECT_EQ(view.status.back(), "::Section:  " + longAgent);
    EXPECT_EQ(view.status[view.status.size() - 2],
              "::Loading bot settings from " + store.SessionFile());
}

// The current agent and database survive the reset: the next commit makes the file again at the
// same path, holding AlphaBot with Database=0 and only /b/.
TEST_F(RuleStoreTest, ResetDeletesTheFileAndTheNextCommitMakesItAgain) {
    store.OnAgentChanged("AlphaBot", 0);
    Add({"/a/"});
    store.CommitAgentList();
    const std::string path = store.SessionFile();
    store.ResetDocument();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_TRUE(view.shown.empty());
    Add({"/b/"});
    store.CommitAgentList();
    EXPECT_EQ(store.SessionFile(), path);
    EXPECT_EQ(SessionText(),
              "[AlphaBot]\r\nDatabase=0\r\nListCount=0\r\nUserAgent=AlphaBot\r\n0=/b/\r\n");
}

// The mask 0x0077 covers the group and other permission bits; all must be clear. Leaving the scope
// destroys the store, which deletes the file.
TEST(RuleStoreLifetime, TheSessionFileIsPrivateAndGoesWithTheStore) {
    Sandbox sandbox;
    std::string path;
    {
        CRuleStore store;
        ASSERT_TRUE(store.CreateSessionFile(sandbox.Temp()));
        path = store.SessionFile();
        EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
        EXPECT_EQ(QFile::permissions(QString::fromStdString(path)) & 0x0077, 0) << "owner only";
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

// An agent whose user agent holds a line break (a record from an older database file) is
// stored under the name the file can hold and found there again.
TEST_F(RuleStoreTest, AnAgentWithALineBreakGetsItsListBack) {
    // The CR becomes a blank in the section name, Odd Bot, and loading maps the name the same way,
    // so the list is found again.
    store.OnAgentChanged("Odd\rBot", 0);
    Add({"/o/"});
    store.OnAgentChanged("Other", 1);
    store.OnAgentChanged("Odd\rBot", 0);
    EXPECT_EQ(store.WorkingList(), std::vector<std::string>{"/o/"});
    EXPECT_EQ(store.Session().SectionNames(), (std::vector<std::string>{"Odd Bot"}));
}

// A ListCount far beyond the keys, or below -1, reads the keys the section has: nothing loops
// to it.
TEST_F(RuleStoreTest, AnyListCountReadsWhatTheSectionHolds) {
    // Counts at the int maximum and beyond 64 bits still read the one key present; the int minimum
    // reads nothing.
    AppendToSession(
        "[Huge]\r\nListCount=2147483647\r\n0=/h/\r\n"
        "[Beyond]\r\nListCount=99999999999999999999\r\n0=/b/\r\n"
        "[Negative]\r\nListCount=-2147483648\r\n0=/n/\r\n");
    store.OnAgentChanged("Huge", 0);
    EXPECT_EQ(store.WorkingList(), std::vector<std::string>{"/h/"});
    store.OnAgentChanged("Beyond", 1);
    EXPECT_EQ(store.WorkingList(), std::vector<std::string>{"/b/"});
    store.OnAgentChanged("Negative", 2);
    EXPECT_TRUE(store.WorkingList().empty()) << "a list below 0 is no list";
}

// Choosing an agent tells how many kept lines it has and of what kind; emptying its list keeps
// them, so the agent is still used and still written.
TEST_F(RuleStoreTest, TheStatusAreaCountsAnAgentsKeptLines) {
    const LoadedRobots file(
        "User-agent: Googlebot\nDisallow:/g\nAllow: /g/ok\nCrawl-delay: 5\nallow: /g/x\n"
        "User-agent: bingbot\nAllow: /\nUser-agent: Plain\nDisallow:/p\n");
    file.LoadInto(store.Session(), {{"Googlebot", 0}, {"bingbot", 1}, {"Plain", 2}});
    store.OnAgentChanged("Googlebot", 0);
    store.OnAgentChanged("bingbot", 1);
    store.OnAgentChanged("Plain", 2);
    // Only agents with kept lines get a status line. Googlebot's three lines give two kinds, since
    // Allow and allow are one kind; Plain has none.
    EXPECT_EQ(view.PlainStatus(),
              (std::vector<std::string>{
                  "Googlebot also has 3 kept lines (Allow, Crawl-delay), saved after its "
                  "Disallow lines.",
                  "bingbot also has 1 kept line (Allow), saved after its Disallow lines."}));
    store.OnAgentChanged("Googlebot", 0);
    // Once its only path is removed and the agent forgotten, the kept lines stay, so the writer
    // still gives a Googlebot group with them, as spelled and in file order.
    store.RemovePath(0);
    store.ForgetAgent("Googlebot");
    EXPECT_EQ(store.Session().UsedCount("Googlebot"), 0);
    EXPECT_EQ(CRobotsWriter::BuildRobotsText("# H", store.Session(), "\n"),
              "# H\n\nUser-agent: Googlebot\nAllow: /g/ok\nCrawl-delay: 5\nallow: /g/x"
              "\n\nUser-agent: bingbot\nAllow: /\n\nUser-agent: Plain\nDisallow: /p");
}

}  // namespace
