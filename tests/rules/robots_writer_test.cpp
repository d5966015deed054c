#include "rules/robots_writer.h"

#include <gtest/gtest.h>

#include "rules/document.h"
#include "rules/rule_store.h"
#include "sandbox.h"
#include "scripted_prompter.h"
#include "test_support.h"

namespace {

const QDateTime kMoment(QDate(2000, 1, 28), QTime(14, 14, 35));

class RobotsWriterTest : public ::testing::Test {
protected:
    RobotsWriterTest() { EXPECT_TRUE(store.CreateSessionFile(sandbox.Temp())); }

    void Rules(const std::string& agent, std::initializer_list<const char*> paths) {
        store.OnAgentChanged(agent, 0);
        for (const char* p : paths) store.AddPathUnique(p);
        store.CommitAgentList();
    }
    std::string Build(std::string_view header, std::string_view separator = "\n") {
        return CRobotsWriter::BuildRobotsText(header, store.Session(), separator);
    }
    // A session file as only a loaded or hand-made file has it.
    void WriteSession(const std::string& text) { WriteBytes(store.SessionFile(), text); }

    Sandbox sandbox;
    ScriptedPrompter prompter;
    CRuleStore store;
};

TEST_F(RobotsWriterTest, SavedFileIsByteExact) {
    Rules("ExampleBot", {"/cgi-bin/", "/tmp/"});
    Rules("*", {"/private/"});
    const std::string header =
        CRobotsWriter::StampHeader("# Site rules\r\n# Last Updated:  ---timestamp---", kMoment);
    EXPECT_EQ(CRobotsWriter::BuildFileText(CRobotsWriter::GetCreatedWithComment(), header,
                                           store.Session()),
              "# Created with Vantor SE\r\n"
              "# https://www.halvex.example/vantor/\r\n"
              "# --------------------------------\r\n"
              "# Site rules\r\n"
              "# Last Updated:  01/28/00 14:14:35\r\n"
              "\r\n"
              "User-agent: ExampleBot\r\n"
              "Disallow: /cgi-bin/\r\n"
              "Disallow: /tmp/\r\n"
              "\r\n"
              "User-agent: *\r\n"
              "Disallow: /private/");
}

TEST_F(RobotsWriterTest, CrLfSeparatorForTheSourceViewAndTheDefaultHeader) {
    EXPECT_EQ(Build(""), "# robots.txt");
    Rules("A", {"/a/"});
    EXPECT_EQ(Build("# H", "\r\n"), "# H\r\n\r\nUser-agent: A\r\nDisallow: /a/");
    EXPECT_EQ(Build(""), "# robots.txt\n\nUser-agent: A\nDisallow: /a/");
}

// The saved file's line ends come from the comment block, the header and the separators; a CR
// LF already there stays one, even when its CR ends the header and its LF starts the records.
TEST_F(RobotsWriterTest, SavedLineEndsWhateverTheHeaderHolds) {
    struct Case {
        const char* block;
        const char* header;
        bool records;
        const char* bytes;
    };
    const Case cases[] = {
        {"# c\n", "# A\n# B", true, "# c\r\n# A\r\n# B\r\n\r\nUser-agent: A\r\nDisallow: /a/"},
        {"", "# A\r\n\n# B\n", true, "# A\r\n\r\n# B\r\n\r\n\r\nUser-agent: A\r\nDisallow: /a/"},
        {"", "# H\r", true, "# H\r\n\r\nUser-agent: A\r\nDisallow: /a/"},
        {"", "# H\r", false, "# H\r"},
        {"# c\r", "\n# H", false, "# c\r\n# H"},
        {"", "", false, "# robots.txt"},
        {"# c\n", "", true, "# c\r\n# robots.txt\r\n\r\nUser-agent: A\r\nDisallow: /a/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        WriteSession(c.records ? "[A]\r\nListCount=0\r\n0=/a/\r\n" : "");
        EXPECT_EQ(CRobotsWriter::BuildFileText(c.block, c.header, store.Session()), c.bytes);
    }
}

TEST_F(RobotsWriterTest, PlaceholderRules) {
    EXPECT_EQ(CRobotsWriter::StampHeader("a ---timestamp--- b ---timestamp---", kMoment),
              "a 01/28/00 14:14:35 b ---timestamp---");
    EXPECT_EQ(CRobotsWriter::StampHeader("# no placeholder", kMoment), "# no placeholder");
    EXPECT_EQ(CRobotsWriter::FormatTimestamp(QDateTime(QDate(2009, 7, 4), QTime(3, 5, 9))),
              "07/04/09 03:05:09");
    EXPECT_EQ(CRobotsWriter::StampHeader("---timestamp---").size(), 17u);
}

TEST_F(RobotsWriterTest, StoredValuesAreWrittenAsStored) {
    // From a loaded file: a Disallow without a path, and paths with blanks.
    WriteSession(
        "[EmptyBot]\r\nListCount=0\r\n0=\r\n"
        "[/Slash]\r\nListCount=0\r\n0=/s/\r\n"
        "[Blanks]\r\nListCount=1\r\n0=  /with blank/  \r\n1=no-slash\r\n"
        "[NoList]\r\nUserAgent=NoList\r\n");
    EXPECT_EQ(Build("# H"),
              "# H\n\nUser-agent: EmptyBot\nDisallow:"
              "\n\nUser-agent: /Slash\nDisallow: /s/"
              "\n\nUser-agent: Blanks\nDisallow: /with blank/\nDisallow: no-slash");
}

TEST_F(RobotsWriterTest, OddKeysReadAsALookupWouldReadThem) {
    // Keys out of order, a key twice (the first wins), keys above ListCount, keys that are not
    // plain decimal numbers, and a ListCount far above the keys the section has.
    WriteSession(
        "[Odd]\r\n1=/second\r\n0=/first\r\n1=/late\r\n3=/above\r\n01=/padded\r\n+2=/signed\r\n"
        "ListCount=2\r\n"
        "[Huge]\r\nListCount=2147483647\r\n0=/only\r\n");
    EXPECT_EQ(Build("# H"),
              "# H\n\nUser-agent: Odd\nDisallow: /first\nDisallow: /second"
              "\n\nUser-agent: Huge\nDisallow: /only");
}

// A value is cut to 599 characters before it is trimmed, and a CR in a stored value never
// starts a line of its own.
TEST_F(RobotsWriterTest, ValuesAreCutThenTrimmedAndStayOnTheirLine) {
    const std::string longValue = "/a" + std::string(600, ' ') + "b";
    WriteSession("[Long]\r\nListCount=0\r\n0=" + longValue +
                 "\r\n[Break]\r\nListCount=0\r\n0=/c\rDisallow: /d\r\n");
    EXPECT_EQ(Build("# H"),
              "# H\n\nUser-agent: Long\nDisallow: /a"
              "\n\nUser-agent: Break\nDisallow: /c Disallow: /d");
}

// Kept lines follow their agent's Disallow lines. Lines outside every group stay outside: Sitemap
// and Host at the end, the others before the first group (at the end they would join the last).
// A group with neither a Disallow nor an Allow line gets an empty Disallow before the next group,
// which would otherwise take it in. A stored line that would read back as anything else (a
// User-agent line, a Disallow the list does not show) is not written.
TEST_F(RobotsWriterTest, KeptLinesKeepTheirPlaceInTheRules) {
    WriteSession(
        "[]\r\nOutside0=Disallow: /orphan\r\nOutside1=Sitemap: https://s.example/a.xml\r\n"
        "Outside2=Crawl-delay: 9\r\nOutside3=Host: h.example\r\nOutside4=User-agent: evil\r\n"
        "OutsideCount=4\r\n"
        "[A]\r\nListCount=0\r\n0=/a\r\nKept0=Crawl-delay: 1\r\nKept1=Allow: /a/b\r\n"
        "KeptCount=1\r\n"
        "[B]\r\nKept0=Crawl-delay: 2\r\nKeptCount=0\r\n"
        "[C]\r\nKept0=Allow: /\r\nKept1=User-agent: x\r\nKept2=Disallow: /hidden\r\n"
        "Kept3=Sitemap: t\r\nKept4=no field\r\nKeptCount=4\r\n"
        "[D]\r\nListCount=0\r\n0=\r\nKept0=Crawl-delay: 3\r\nKeptCount=0\r\n"
        "[E]\r\nKept0=Crawl-delay: 4\r\nKeptCount=0\r\n");
    EXPECT_EQ(Build("# H"),
              "# H\n\nDisallow: /orphan\nCrawl-delay: 9"
              "\n\nUser-agent: A\nDisallow: /a\nCrawl-delay: 1\nAllow: /a/b"
              "\n\nUser-agent: B\nDisallow:\nCrawl-delay: 2"
              "\n\nUser-agent: C\nAllow: /"
              "\n\nUser-agent: D\nDisallow:\nCrawl-delay: 3"
              "\n\nUser-agent: E\nCrawl-delay: 4"
              "\n\nSitemap: https://s.example/a.xml\nHost: h.example");
    // The saved file has the same lines, each ending in CR LF.
    EXPECT_EQ(CRobotsWriter::BuildFileText("", "# H", store.Session()),
              CRobotsWriter::ToFileText(Build("# H")));
}

TEST_F(RobotsWriterTest, EveryAgentIsWrittenHoweverManyThereAre) {
    // Far more names than a 10,000-character list of section names would hold.
    std::string session;
    for (int i = 0; i < 800; ++i)
        session += "[AgentWithAFairlyLongName" + std::to_string(i) + "]\r\nListCount=0\r\n0=/p/\r\n";
    WriteSession(session);
    const std::string text = Build("# H");
    EXPECT_NE(text.find("User-agent: AgentWithAFairlyLongName799\nDisallow: /p/"), std::string::npos);
}

// An allow-all group saved as a lone User-agent line would join the next group and block the
// whole site; its empty Disallow line is written.
TEST(OpenSaveOpen, AnAllowAllGroupStaysAllowAll) {
    Sandbox sandbox;
    ScriptedPrompter prompter;
    sandbox.WriteFile("robots.rdb",
                      RobotRecordLine("Every robot", "*") + RobotRecordLine("GPTBot", "GPTBot"));
    CDocument document(sandbox.Home(), sandbox.Path("vantor.ini"), nullptr);
    ASSERT_TRUE(document.Rules().CreateSessionFile(sandbox.Temp()));
    sandbox.WriteFile("robots.txt",
                      "User-agent: *\nDisallow:\n\nUser-agent: GPTBot\nDisallow: /\n");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        document.Open(sandbox.Path("robots.txt"), nullptr);
        ASSERT_TRUE(document.Save(sandbox.Path("robots.txt"), ""));
        EXPECT_EQ(sandbox.ReadFile("robots.txt"),
                  "# robots.txt\r\n\r\nUser-agent: *\r\nDisallow:\r\n\r\n"
                  "User-agent: GPTBot\r\nDisallow: /");
    }
    CSessionFile& session = document.Rules().Session();
    EXPECT_EQ(session.ReadList("*"), std::vector<std::string>{});
    EXPECT_EQ(session.ReadList("GPTBot"), std::vector<std::string>{"/"});
}

TEST(RobotsWriterText, CommentBlocksAndLineEnds) {
    EXPECT_EQ(CRobotsWriter::GetGeneratedByComment(),
              "# Generated by Vantor Standard Edition 1.1 -- https://www.halvex.example/vantor\n"
              "# ------------------------------------------------\n");
    EXPECT_EQ(CRobotsWriter::ToFileText("a\r\nb\nc"), "a\r\nb\r\nc");
    EXPECT_EQ(CRobotsWriter::ToFileText("\n"), "\r\n");
}

}  // namespace
