/*
 * Tests CRobotManager against a sandbox home that holds robot databases. The fixture writes a
 * known-robots file with four edge-case records and a popular-engines file with one record, and it
 * leaves the user file absent. Each test builds a manager, calls Load, and picks a database with
 * SetActive before it lists, edits or saves. BuildBotList returns entries that carry the display
 * text and the record index. Edits go through AddRobot, ReplaceRobot, RemoveRobot and
 * RemoveAllRobots. Files are written by SaveChanges, which returns the files it could not write,
 * each with a path and a reason.
 */
#include "robotdb/robot_manager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>

#include "robotdb/agent_list.h"
#include "sandbox.h"
#include "test_support.h"

namespace {

using Texts = std::vector<std::string>;

// The fixture's known-robots records cover four cases: a catch-all "*" agent, a name made only of
// spaces, a user agent made only of a space, and fields padded with spaces. userbots.rdb is not
// written, so the user database starts missing.
class RobotManagerTest : public ::testing::Test {
protected:
    RobotManagerTest() {
        sandbox.WriteFile("robots.rdb", RobotRecordLine("All Robots", "*") +
                                            RobotRecordLine("  ", "NamelessBot") +
                                            RobotRecordLine("Agentless", " ") +
                                            RobotRecordLine(" Spaced ", " SpacedBot "));
        sandbox.WriteFile("popularbots.rdb", RobotRecordLine("Googlebot", "Googlebot"));
    }

    // Returns each entry's text in the order BuildBotList gives them. When records is given, the
    // entry's record index is appended to it. Nothing is cleared first, so a caller that reuses
    // the vector clears it between calls.
    static Texts Listed(CRobotManager& manager, int filter, std::vector<int>* records = nullptr) {
        Texts texts;
        for (const CRobotManager::Entry& e : manager.BuildBotList(filter)) {
            texts.push_back(e.text);
            if (records) records->push_back(e.record);
        }
        return texts;
    }

    Sandbox sandbox;
};

// Names are trimmed, so " Spaced " lists as "Spaced", and a blank name falls back to the user
// agent. In the user-agent list, record 2 has only a space as its user agent and is skipped, so
// the indexes run 0, 1, 3 and not 0, 1, 2.
TEST_F(RobotManagerTest, BotListByNameOrUserAgent) {
    CRobotManager manager(sandbox.Home(), false);
    manager.Load();
    std::vector<int> records;
    // A record without a name is listed by its user agent; one without a user agent by name only.
    EXPECT_EQ(Listed(manager, CRobotManager::kListNames, &records),
              (Texts{"All Robots", "NamelessBot", "Agentless", "Spaced"}));
    // With names listed, every record appears, so each index equals the record's position in
    // robots.rdb.
    EXPECT_EQ(records, (std::vector<int>{0, 1, 2, 3}));
    // Listed appends, so the indexes from the first call must go before the second call.
    records.clear();
    EXPECT_EQ(Listed(manager, CRobotManager::kListUserAgents, &records),
              (Texts{"*", "NamelessBot", "SpacedBot"}));
    EXPECT_EQ(records, (std::vector<int>{0, 1, 3})) << "item data is the record index";

    // Switching the active database changes what BuildBotList returns without another Load.
    manager.SetActive(CRobotManager::kPopular);
    EXPECT_EQ(Listed(manager, CRobotManager::kListNames), Texts{"Googlebot"});
    manager.SetActive(CRobotManager::kUser);
    // A database file that does not exist loads as an empty list and does not fail.
    EXPECT_TRUE(Listed(manager, CRobotManager::kListNames).empty()) << "userbots.rdb is missing";
}

// CanEdit on the known-robots database follows the admin flag given to the constructor. The
// popular and user databases are editable under either flag. A fresh manager is built for each
// flag.
TEST_F(RobotManagerTest, OnlyTheAdminEditsTheKnownRobots) {
    for (bool admin : {false, true}) {
        CRobotManager manager(sandbox.Home(), admin);
        manager.Load();
        EXPECT_EQ(manager.CanEdit(), admin);
        manager.SetActive(CRobotManager::kPopular);
        EXPECT_TRUE(manager.CanEdit());
        manager.SetActive(CRobotManager::kUser);
        EXPECT_TRUE(manager.CanEdit());
    }
}

// RecordIdText takes a zero-based index and a count and shows the index plus one. For example,
// index 4 with count 11 gives "5 of 11". There are two spaces after the colon.
TEST_F(RobotManagerTest, RecordIdCountsFromOneOverTheListedEntries) {
    EXPECT_EQ(CRobotManager::RecordIdText(0, 12), "Record ID:  1 of 12");
    EXPECT_EQ(CRobotManager::RecordIdText(4, 11), "Record ID:  5 of 11");
}

// DescribeRecord yields alternating label and value parts. Every label after the first starts with
// a blank line, and every value is indented two spaces. Fields go in record order: name, user
// agent, purpose, description, owner, web site.
TEST_F(RobotManagerTest, PaneLeavesOutEmptyFields) {
    using Parts = std::vector<std::pair<bool, std::string>>;
    // The lambda flattens each PaneText into a (label, text) pair so a whole pane compares in one
    // expectation.
    const auto parts = [](const RobotRecord& fields) {
        Parts out;
        for (const CRobotManager::PaneText& p : CRobotManager::DescribeRecord(fields))
            out.emplace_back(p.label, p.text);
        return out;
    };
    // Purpose and owner are empty here, so their labels are left out. The description keeps its
    // own line break.
    EXPECT_EQ(parts({"Example", "ExampleBot", "", "Line one\r\nLine two", "", "www.example.com"}),
              (Parts{{true, "Robot Name:"},
                     {false, "  Example"},
                     {true, "\r\n\r\nUser Agent:"},
                     {false, "  ExampleBot"},
                     {true, "\r\n\r\nDescription:"},
                     {false, "  Line one\r\nLine two"},
                     {true, "\r\n\r\nWeb Site:"},
                     {false, "  www.example.com"}}));
    // Name and user agent are always shown; the other four only with a value.
    EXPECT_EQ(parts({"", "", "Indexing", "", "Acme", ""}), (Parts{{true, "Robot Name:"},
                                                                  {false, "  "},
                                                                  {true, "\r\n\r\nUser Agent:"},
                                                                  {false, "  "},
                                                                  {true, "\r\n\r\nPurpose:"},
                                                                  {false, "  Indexing"},
                                                                  {true, "\r\n\r\nOwner:"},
                                                                  {false, "  Acme"}}));
}

// Whatever was typed or pasted, a stored record reads back as the same six fields.
TEST_F(RobotManagerTest, StoredFieldsReadBackAsSixFields) {
    // typed is what goes to AddRobot, and stored is what CRecordFile::Fields returns after the
    // save.
    const struct {
        const char* what;
        RobotRecord typed;
        RobotRecord stored;
    } cases[] = {
        {"plain", {"Bot", "bot", "p", "d", "o", "w"}, {"Bot", "bot", "p", "d", "o", "w"}},
        {"line breaks in single-line fields",
         {"Bot\r\nInjected", "bot\nx", "p\rq", "d", "o\r\n", "http://w.example\nmore"},
         {"Bot", "bot", "p", "d", "o", "http://w.example"}},
        {"description lines",
         {"Bot", "bot", "", "one\r\ntwo\r\n\r\nfour", "", ""},
         {"Bot", "bot", "", "one\r\ntwo\r\n\r\nfour", "", ""}},
        // 0xFF and 0xFE are the record format's separators: pasted Windows-1252 text is
        // taken as the letters it shows.
        {"separator bytes",
         {"Bot\xFFInjected", "b\xFEt", "p",
          "\xFE"
          "d\xFF",
          "o", "w"},
         {"Bot\xC3\xBFInjected", "b\xC3\xBEt", "p",
          "\xC3\xBE"
          "d\xC3\xBF",
          "o", "w"}},
        {"Windows-1252 text",
         {"Caf\xE9", "bot", "", "", "M\xFCller", ""},
         {"Caf\xC3\xA9", "bot", "", "", "M\xC3\xBCller", ""}},
    };
    // Each case deletes userbots.rdb in the scratch folder first. The reread file then holds only
    // this case's record, and AddRobot returns 0 as its index.
    for (const auto& c : cases) {
        const std::string path = sandbox.Scratch() + "userbots.rdb";
        QDir(QString::fromStdString(sandbox.Scratch())).remove("userbots.rdb");
        {
            CRobotManager manager(sandbox.Scratch(), false);
            manager.Load();
            manager.SetActive(CRobotManager::kUser);
            EXPECT_EQ(manager.AddRobot(c.typed), 0) << c.what;
            EXPECT_TRUE(manager.SaveChanges().empty()) << c.what;
        }
        CRecordFile reread;
        ASSERT_EQ(reread.Load(path), 1) << c.what;
        const std::string line = reread.GetLine(0);
        // Six fields need exactly five 0xFF separators, so this count shows that no typed byte
        // added or split a field.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\xFF'), 5) << c.what;
        ASSERT_EQ(reread.SelectRecord(0), 0);
        const RobotRecord read = reread.Fields();
        EXPECT_EQ(read.Name, c.stored.Name) << c.what;
        EXPECT_EQ(read.UserAgent, c.stored.UserAgent) << c.what;
        EXPECT_EQ(read.Purpose, c.stored.Purpose) << c.what;
        EXPECT_EQ(read.Description, c.stored.Description) << c.what;
        EXPECT_EQ(read.Owner, c.stored.Owner) << c.what;
        EXPECT_EQ(read.WebSite, c.stored.WebSite) << c.what;
    }
}

// ReplaceRobot(0) rewrites the one popular record, and AddRobot then returns index 1.
// RemoveRobot(0) drops the replaced record, which leaves only Bing. HasChanged reports only the
// popular database before the save.
TEST_F(RobotManagerTest, ReplaceRemoveAndClearChangeOnlyTheActiveDatabase) {
    const std::string known = sandbox.ReadFile("robots.rdb");
    {
        CRobotManager manager(sandbox.Home(), false);
        manager.Load();
        manager.SetActive(CRobotManager::kPopular);
        manager.ReplaceRobot(0, {"Google", "Googlebot", "Search", "", "Google", "www.google.com"});
        EXPECT_EQ(manager.AddRobot({"Bing", "bingbot", "", "", "", ""}), 1);
        manager.RemoveRobot(0);
        EXPECT_TRUE(manager.HasChanged(CAgentList::kPopularEngines));
        EXPECT_FALSE(manager.HasChanged(CAgentList::kKnownRobots));
        EXPECT_FALSE(manager.HasChanged(CAgentList::kNone));
        EXPECT_FALSE(manager.HasChanged(CAgentList::kUserDefined));
        // RemoveAllRobots runs on the user database, which was never on disk. Once saved it counts
        // as changed.
        manager.SetActive(CRobotManager::kUser);
        manager.RemoveAllRobots();
        EXPECT_TRUE(manager.SaveChanges().empty());
        EXPECT_TRUE(manager.HasChanged(CAgentList::kUserDefined)) << "written";
    }
    // A saved record is the name, the user agent, four empty fields and a CRLF line end.
    EXPECT_EQ(sandbox.ReadFile("popularbots.rdb"),
              "Bing\xFF"
              "bingbot\xFF\xFF\xFF\xFF\r\n");
    // The known-robots file has the same contents as before; the message adds that it was not even
    // rewritten.
    EXPECT_EQ(sandbox.ReadFile("robots.rdb"), known) << "unchanged, not even rewritten";
    EXPECT_TRUE(sandbox.Exists("userbots.rdb")) << "cleared: written empty";
    EXPECT_EQ(sandbox.ReadFile("userbots.rdb"), "");
}

// A folder named userbots.rdb stands where the user file would be written, so saving that database
// fails.
TEST_F(RobotManagerTest, ADatabaseThatCannotBeWrittenKeepsItsChangesUntilDiscarded) {
    // A folder where the file should be: nothing can replace it.
    QDir(QString::fromStdString(sandbox.Home())).mkdir("userbots.rdb");
    CRobotManager manager(sandbox.Home(), false);
    manager.Load();
    manager.SetActive(CRobotManager::kUser);
    manager.AddRobot({"Mine", "MineBot", "", "", "", ""});
    manager.SetActive(CRobotManager::kPopular);
    manager.AddRobot({"Bing", "bingbot", "", "", "", ""});

    // The popular database is still written, so only the user file appears among the failures.
    const std::vector<CRobotManager::SaveFailure> failures = manager.SaveChanges();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, sandbox.Path("userbots.rdb"));
    EXPECT_FALSE(failures[0].reason.empty());
    // SaveFailedQuestion puts the failed path and reason into one question that asks whether to
    // close and lose the changes.
    EXPECT_EQ(CRobotManager::SaveFailedQuestion(failures),
              "The robot database " + sandbox.Path("userbots.rdb") +
                  " could not be saved: " + failures[0].reason +
                  "\r\n\r\nYour changes to it are still here. Close the Robot Manager and lose "
                  "them?");
    // After the failed write, m_User is still modified. GetUpperBound returns 0, meaning one
    // record, the added one.
    EXPECT_TRUE(manager.m_User.IsModified()) << "the changes are kept";
    EXPECT_EQ(manager.m_User.GetUpperBound(), 0);
    EXPECT_EQ(sandbox.ReadFile("popularbots.rdb"), RobotRecordLine("Googlebot", "Googlebot") +
                                                       "Bing\xFF"
                                                       "bingbot\xFF\xFF\xFF\xFF\r\n")
        << "the other database is written all the same";

    // The second SaveChanges retries only the user database, which still cannot be written, so
    // there is one failure again.
    EXPECT_EQ(manager.SaveChanges().size(), 1u) << "a second try writes only what is unsaved";
    // DiscardChanges drops the user database's unsaved edits. The popular database still reports a
    // change because it was written, and a later SaveChanges has nothing left to fail.
    manager.DiscardChanges();
    EXPECT_FALSE(manager.HasChanged(CAgentList::kUserDefined));
    EXPECT_TRUE(manager.HasChanged(CAgentList::kPopularEngines));
    EXPECT_TRUE(manager.SaveChanges().empty());
}

}  // namespace
