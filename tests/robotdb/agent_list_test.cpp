#include "robotdb/agent_list.h"

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "sandbox.h"

namespace {

std::string Record(const std::string& name, const std::string& agent) {
    return name + "\xFF" + agent + "\xFF" + "Indexing\xFF\xFF" + "Owner\xFF" +
           "https://x.example\r\n";
}

struct Shown {
    std::string text;
    int record;
    bool operator==(const Shown&) const = default;
};

std::vector<Shown> Entries(CAgentList& list, IniFile& session, std::vector<std::string>* report) {
    std::vector<Shown> shown;
    for (const CAgentList::Entry& e :
         list.BuildEntries(session, [report](const std::string& line) { report->push_back(line); }))
        shown.push_back({e.text, e.record});
    return shown;
}

class AgentListTest : public ::testing::Test {
protected:
    AgentListTest() {
        sandbox.WriteFile("robots.rdb", Record("All Robots", "*") + Record("Blank", "   ") +
                                            Record("  Example Crawler ", " ExampleBot ") +
                                            Record("", "NamelessBot"));
        sandbox.WriteFile("popularbots.rdb", Record("Googlebot", "Googlebot"));
    }

    Sandbox sandbox;
    IniFile session{sandbox.Scratch() + "session.ini"};
    std::vector<std::string> report;
    CAgentList list;
};

TEST_F(AgentListTest, EntriesKeepTheDatabaseOrderAndCarryTheRecordIndex) {
    EXPECT_EQ(
        Entries(list, session, &report),
        (std::vector<Shown>{
            {"All Robots  (*)", 0}, {"Example Crawler  (ExampleBot)", 2}, {"  (NamelessBot)", 3}}))
        << "no database chosen yet loads the known robots; a blank user agent gets no entry";
    EXPECT_TRUE(report.empty());
    EXPECT_EQ(list.UserAgentOf(2), " ExampleBot ") << "the user agent as stored";
    EXPECT_EQ(list.UserAgentOf(-1), "");
    EXPECT_EQ(list.UserAgentOf(9), "");
}

TEST_F(AgentListTest, ShowUsedListsOnlyAgentsWithAStoredListAndReportsThem) {
    session.WriteInt("ExampleBot", "ListCount", 0);
    session.WriteInt("*", "ListCount", 3);
    session.WriteString("NamelessBot", "UserAgent", "NamelessBot");  // no ListCount: not used
    list.SetShowUsedOnly(true);
    EXPECT_EQ(Entries(list, session, &report),
              (std::vector<Shown>{{"All Robots  (*)", 0}, {"Example Crawler  (ExampleBot)", 2}}));
    EXPECT_EQ(report, (std::vector<std::string>{"::3--All Robots  (*)",
                                                "::0--Example Crawler  (ExampleBot)"}));
}

TEST_F(AgentListTest, SwitchingLoadsOnlyAnotherDatabase) {
    EXPECT_TRUE(list.SwitchTo(CAgentList::kPopularEngines));
    EXPECT_EQ(list.DatabaseNumber(), CAgentList::kPopularEngines);
    sandbox.WriteFile("popularbots.rdb", "");
    EXPECT_FALSE(list.SwitchTo(CAgentList::kPopularEngines)) << "the database in use stays";
    EXPECT_EQ(Entries(list, session, &report), (std::vector<Shown>{{"Googlebot  (Googlebot)", 0}}));
    EXPECT_TRUE(list.SwitchTo(CAgentList::kUserDefined));
    EXPECT_TRUE(Entries(list, session, &report).empty()) << "a missing file is an empty database";
    EXPECT_EQ(list.Database().GetPath(), sandbox.Path("userbots.rdb"));
}

}  // namespace
