/*
 * Tests the agent list, which turns a robot database into entries for display. Each entry carries
 * its shown text and the index of the record it came from. Entries keep database order and skip
 * blank user agents. They can be limited to agents that have a stored list, with each such entry
 * reported through a callback. Switching to another database number loads that database's file,
 * and an absent file is an empty database.
 */
#include "robotdb/agent_list.h"

#include <gtest/gtest.h>

#include <map>

#include "sandbox.h"
#include "test_support.h"

namespace {

using Counts = std::map<std::string, int>;

// The two parts of an entry the tests compare. record is the index in the database, so when a
// record is skipped, the indices after it keep the gap.
struct Shown {
    std::string text;
    int record;
    bool operator==(const Shown&) const = default;
};

// counts: the highest index of each agent's stored list; an agent missing has none.
std::vector<Shown> Entries(CAgentList& list, const Counts& counts,
                           std::vector<std::string>* report) {
    // -1 marks an agent with no stored list. Any other value is the highest index of its list.
    const auto storedCount = [&counts](const std::string& agent) {
        const auto it = counts.find(agent);
        return it == counts.end() ? -1 : it->second;
    };
    std::vector<Shown> shown;
    for (const CAgentList::Entry& e :
         list.BuildEntries(storedCount, [report](const std::string& line) { report->push_back(line); }))
        shown.push_back({e.text, e.record});
    return shown;
}

class AgentListTest : public ::testing::Test {
protected:
    AgentListTest() {
        // Record 1 has a user agent made only of blanks, and record 3 has an empty name. Together
        // they test that the first is dropped and the second is kept with only its agent shown.
        sandbox.WriteFile("robots.rdb", RobotRecordLine("All Robots", "*") + RobotRecordLine("Blank", "   ") +
                                            RobotRecordLine("  Example Crawler ", " ExampleBot ") +
                                            RobotRecordLine("", "NamelessBot"));
        sandbox.WriteFile("popularbots.rdb", RobotRecordLine("Googlebot", "Googlebot"));
    }

    Sandbox sandbox;
    Counts session;
    std::vector<std::string> report;
    // Declared after sandbox, so the sandbox already exists when the list is built over its home
    // folder.
    CAgentList list{sandbox.Home()};
};

TEST_F(AgentListTest, EntriesKeepTheDatabaseOrderAndCarryTheRecordIndex) {
    // Record 1 is absent from the result while later entries keep indices 2 and 3. Names and
    // agents are shown trimmed.
    EXPECT_EQ(
        Entries(list, session, &report),
        (std::vector<Shown>{
            {"All Robots  (*)", 0}, {"Example Crawler  (ExampleBot)", 2}, {"  (NamelessBot)", 3}}))
        << "no database chosen yet loads the known robots; a blank user agent gets no entry";
    EXPECT_TRUE(report.empty());
    EXPECT_EQ(list.UserAgentOf(2), " ExampleBot ") << "the user agent as stored";
    // Indices outside the database, such as -1 and 9, give an empty user agent.
    EXPECT_EQ(list.UserAgentOf(-1), "");
    EXPECT_EQ(list.UserAgentOf(9), "");
}

TEST_F(AgentListTest, ShowUsedListsOnlyAgentsWithAStoredListAndReportsThem) {
    // ExampleBot's highest index is 0 and * has 3, while NamelessBot has none and is dropped. Each
    // report line puts that index before the entry text, as in ::3-- for *.
    session = {{"ExampleBot", 0}, {"*", 3}};
    list.SetShowUsedOnly(true);
    EXPECT_EQ(Entries(list, session, &report),
              (std::vector<Shown>{{"All Robots  (*)", 0}, {"Example Crawler  (ExampleBot)", 2}}));
    EXPECT_EQ(report, (std::vector<std::string>{"::3--All Robots  (*)",
                                                "::0--Example Crawler  (ExampleBot)"}));
}

TEST_F(AgentListTest, SwitchingLoadsOnlyAnotherDatabase) {
    // Switching to the database already in use returns false even after its file is emptied. The
    // entries still come from what was loaded first.
    EXPECT_TRUE(list.SwitchTo(CAgentList::kPopularEngines));
    EXPECT_EQ(list.DatabaseNumber(), CAgentList::kPopularEngines);
    sandbox.WriteFile("popularbots.rdb", "");
    EXPECT_FALSE(list.SwitchTo(CAgentList::kPopularEngines)) << "the database in use stays";
    EXPECT_EQ(Entries(list, session, &report), (std::vector<Shown>{{"Googlebot  (Googlebot)", 0}}));
    // No userbots.rdb exists in the sandbox, yet the switch succeeds and yields no entries.
    EXPECT_TRUE(list.SwitchTo(CAgentList::kUserDefined));
    EXPECT_TRUE(Entries(list, session, &report).empty()) << "a missing file is an empty database";
    EXPECT_EQ(list.Database().GetPath(), sandbox.Path("userbots.rdb"));
}

}  // namespace
