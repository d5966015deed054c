#include "rules/session_file.h"

#include <gtest/gtest.h>
#include <QFile>

#include "platform/temp_folder.h"
#include "sandbox.h"
#include "test_support.h"

namespace {

class SessionFileTest : public ::testing::Test {
protected:
    std::string Text() { return ReadBytes(path); }

    Sandbox sandbox;
    std::string path = sandbox.Temp().CreateFile("vnt");
    CSessionFile session{path};
};

TEST_F(SessionFileTest, AStoredListKeepsItsKeyOrderAndStaleKeysAreNeverRead) {
    session.StoreList("ExampleBot", 1, {"/cgi-bin/", "/tmp/", "/old/"});
    session.StoreList("EXAMPLEBOT", 2, {"/only/"});
    ASSERT_TRUE(session.Flush());
    EXPECT_EQ(Text(),
              "[ExampleBot]\r\nDatabase=2\r\nListCount=0\r\nUserAgent=EXAMPLEBOT\r\n"
              "0=/only/\r\n1=/tmp/\r\n2=/old/\r\n");
    EXPECT_EQ(session.ReadList("examplebot"), std::vector<std::string>{"/only/"});
    EXPECT_EQ(session.StoredCount("ExampleBot"), 0);
    EXPECT_EQ(session.ReadList("Unknown"), std::nullopt);
    EXPECT_EQ(session.StoredCount("Unknown"), -1);
}

TEST_F(SessionFileTest, ALoadedFileReplacesEverythingInItsOwnLayout) {
    session.StoreList("Old", 0, {"/old/"});
    const LoadedRobots file("User-agent: googlebot\nDisallow: /x\nDisallow:\n\nUser-agent: *\n");
    file.LoadInto(session, {{"Googlebot", 0}, {"*", 1}});
    EXPECT_EQ(Text(),
              "[Googlebot]\r\nUserAgent=googlebot\r\n0= /x\r\n1=\r\nListCount=1\r\n\r\n"
              "[*]\r\nUserAgent=*\r\n");
    EXPECT_EQ(session.ReadList("Googlebot"), std::vector<std::string>{"/x"});
    EXPECT_EQ(session.StoredCount("*"), -1) << "an agent without paths has no list";
    EXPECT_EQ(session.StoredCount("Old"), -1);
}

// Count and kept keys are known in any letter case, the Kelvin sign folding to a K; a key that
// only begins like one is no count.
TEST_F(SessionFileTest, KeysAreReadWithoutRegardToCase) {
    WriteBytes(path,
               "[A]\r\nlistCOUNT=1\r\n0=/a\r\n1=/b\r\n2=/stale\r\nkEPT0=Allow: /x\r\n"
               "kept1=Allow: /y\r\n\xE2\x84\xAA"
               "EPTCOUNT=0\r\n"
               "[B]\r\nListCounter=1\r\n0=/b\r\nMKept0=Allow: /z\r\nKeptCount=0\r\n");
    EXPECT_EQ(session.ReadList("A"), (std::vector<std::string>{"/a", "/b"}));
    EXPECT_EQ(session.KeptLines("A"), std::vector<std::string>{"Allow: /x"});
    EXPECT_EQ(session.ReadList("B"), std::nullopt);
    EXPECT_TRUE(session.KeptLines("B").empty());
}

TEST_F(SessionFileTest, ForgetAndResetRemoveTheLists) {
    session.StoreList("A", 1, {"/a"});
    session.StoreList("B", 1, {"/b"});
    session.Forget("a");
    ASSERT_TRUE(session.Flush());
    EXPECT_EQ(session.SectionNames(), std::vector<std::string>{"B"});
    session.Reset();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_TRUE(session.SectionNames().empty());
    session.StoreList("C", 1, {"/c"});
    ASSERT_TRUE(session.Flush());
    EXPECT_EQ(Text(), "[C]\r\nDatabase=1\r\nListCount=0\r\nUserAgent=C\r\n0=/c\r\n");
}

// A loaded file's other lines: Kept keys in the agent's section, Outside keys in the section of
// the empty name, which no robot has, after every agent.
TEST_F(SessionFileTest, KeptLinesHaveKeysOfTheirOwn) {
    const std::vector<std::string_view> outside{"Sitemap: https://s.example/map.xml"};
    const LoadedRobots file(
        "User-agent: googlebot\nDisallow:/x\nAllow: /x/y\nCrawl-delay: 5\n\n"
        "User-agent: bingbot\nAllow: /\n\nUser-agent: *\n");
    file.LoadInto(session, {{"Googlebot", 0}, {"bingbot", 1}, {"*", 2}}, outside);
    EXPECT_EQ(Text(),
              "[Googlebot]\r\nUserAgent=googlebot\r\n0=/x\r\nListCount=0\r\n"
              "Kept0=Allow: /x/y\r\nKept1=Crawl-delay: 5\r\nKeptCount=1\r\n\r\n"
              "[bingbot]\r\nUserAgent=bingbot\r\nKept0=Allow: /\r\nKeptCount=0\r\n\r\n"
              "[*]\r\nUserAgent=*\r\n"
              "[]\r\nOutside0=Sitemap: https://s.example/map.xml\r\nOutsideCount=0\r\n\r\n");
    EXPECT_EQ(session.DocumentLines(),
              std::vector<std::string>{"Sitemap: https://s.example/map.xml"});
    EXPECT_EQ(session.KeptLines("GOOGLEBOT"),
              (std::vector<std::string>{"Allow: /x/y", "Crawl-delay: 5"}));
    // An agent with an Allow line only has no Disallow list, but it is used and written.
    EXPECT_EQ(session.ReadList("bingbot"), std::nullopt);
    EXPECT_EQ(session.StoredCount("bingbot"), -1);
    EXPECT_EQ(session.UsedCount("bingbot"), 0);
    EXPECT_EQ(session.UsedCount("Googlebot"), 0);
    EXPECT_EQ(session.UsedCount("*"), -1);
    std::vector<std::string> visited;
    session.ForEachStoredList([&](const CSessionFile::StoredRules& rules) {
        visited.push_back(std::string(rules.name) + (rules.hasList ? " list" : " kept only"));
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"Googlebot list", "bingbot kept only"}));
}

// Emptying an agent's list takes its Disallow paths only: the lines the user never saw stay.
TEST_F(SessionFileTest, ForgetLeavesTheKeptLines) {
    const std::vector<std::string_view> outside{"Host: h.example"};
    const LoadedRobots file(
        "User-agent: A\nDisallow:/a\nAllow: /a/b\nUser-agent: B\nDisallow:/b\n");
    file.LoadInto(session, {{"A", 0}, {"B", 1}}, outside);
    session.StoreList("", 0, {"/unnamed"});
    session.Forget("A");
    session.Forget("B");
    session.Forget("");
    ASSERT_TRUE(session.Flush());
    EXPECT_EQ(session.ReadList("A"), std::nullopt);
    EXPECT_EQ(session.KeptLines("A"), std::vector<std::string>{"Allow: /a/b"});
    EXPECT_EQ(session.UsedCount("A"), 0);
    EXPECT_EQ(session.SectionNames(), (std::vector<std::string>{"A", ""}));
    EXPECT_EQ(session.DocumentLines(), std::vector<std::string>{"Host: h.example"});
    EXPECT_EQ(session.ReadList(""), std::nullopt);
    session.StoreList("a", 1, {"/again"});
    EXPECT_EQ(session.ReadList("A"), std::vector<std::string>{"/again"});
    EXPECT_EQ(session.KeptLines("A"), std::vector<std::string>{"Allow: /a/b"});
}

// A kept line is read whole (a cut Allow pattern would allow more) and trimmed; keys are read
// as the numbered paths are, up to their count and in index order.
TEST_F(SessionFileTest, KeptLinesAreReadWholeUpToTheirCount) {
    const std::string longLine = "Allow: /" + std::string(700, 'a');
    WriteBytes(path, "[A]\r\nKept1=  Crawl-delay: 1  \r\nKept0=" + longLine +
                         "\r\nKept2=\r\nKept3=Allow: /stale\r\nKeptCount=2\r\n");
    CSessionFile reread(path);
    EXPECT_EQ(reread.KeptLines("A"), (std::vector<std::string>{longLine, "Crawl-delay: 1"}));
}

TEST(SessionFileInMemory, WithoutAFileTheListsStillLive) {
    CSessionFile session{std::string()};
    session.StoreList("A", 1, {"/a"});
    EXPECT_TRUE(session.Flush());
    EXPECT_EQ(session.ReadList("A"), std::vector<std::string>{"/a"});
}

}  // namespace
