#include "rules/robots_reader.h"

#include <gtest/gtest.h>

#include <deque>

#include "robotdb/record_file.h"
#include "rules/robots_writer.h"
#include "rules/rule_store.h"
#include "sandbox.h"
#include "scripted_prompter.h"
#include "test_support.h"

namespace {

class RobotsReaderTest : public ::testing::Test {
protected:
    RobotsReaderTest() {
        for (const char* db : {"robots.rdb", "popularbots.rdb"})
            sandbox.WriteFile(db, ReadBytes(FixturesDir() + "robots/" + db));
        store.CreateSessionFile(sandbox.Temp());
    }
    ~RobotsReaderTest() override {
        EXPECT_TRUE(expected.empty()) << "not asked about: " << expected.front().first;
    }

    // Each unknown agent must be the next one expected; it gets the answer given for it.
    bool Load(const std::string& path) {
        const auto ask = [this](const std::string& agent) {
            if (expected.empty() || expected.front().first != agent) {
                ADD_FAILURE() << "unexpected question about " << agent;
                return false;
            }
            const bool answer = expected.front().second;
            expected.pop_front();
            return answer;
        };
        return reader.LoadRobotsFile(path, store.Session(), ask).readable;
    }
    bool LoadText(const std::string& text) {
        sandbox.WriteFile("in.txt", text);
        return Load(sandbox.Path("in.txt"));
    }
    std::string Generated() { return CRobotsWriter::BuildRobotsText("# H", store.Session(), "\n"); }
    // The user agents of userbots.rdb, in order.
    std::vector<std::string> RecordFileAgents() const {
        CRecordFile db;
        db.Load(sandbox.Path("userbots.rdb"));
        std::vector<std::string> agents;
        for (int i = 0; i <= db.GetUpperBound(); ++i) {
            db.SelectRecord(i);
            agents.push_back(db.UserAgent);
        }
        return agents;
    }
    void ExpectUnknown(const std::string& agent, int answer) {
        expected.emplace_back(agent, answer == kIdYes);
    }

    Sandbox sandbox;
    ScriptedPrompter prompter;
    RecordingObserver view;
    CRuleStore store{&view};
    CRobotsReader reader{sandbox.Home()};
    std::deque<std::pair<std::string, bool>> expected;
};

// Open then Save: the records written are the file's rules, byte for byte.
TEST_F(RobotsReaderTest, RoundTripsOfRealisticFiles) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> unknown;  // agents asked about, with the answer
    };
    const Case cases[] = {
        {"site", {}},
        {"split", {}},
        {"unknown", {{"MysteryCrawler/2.0", kIdYes}, {"NoThanksBot", kIdNo}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sandbox.WriteFile("userbots.rdb", "");
        for (const auto& [agent, answer] : c.unknown) ExpectUnknown(agent, answer);
        const std::string base = FixturesDir() + "robots/" + c.name;
        EXPECT_TRUE(Load(base + ".txt"));
        EXPECT_TRUE(expected.empty());
        EXPECT_EQ(Generated(), ReadBytes(base + ".expected"));
    }
}

TEST_F(RobotsReaderTest, GroupedAgentsEachKeepTheBlock) {
    LoadText("User-agent: GPTBot\nUser-agent: CCBot\nDisallow: /\n");
    EXPECT_EQ(Generated(), "# H\n\nUser-agent: GPTBot\nDisallow: /\n\nUser-agent: CCBot\nDisallow: /");
}

TEST_F(RobotsReaderTest, SessionLayoutAndDatabaseSpelling) {
    LoadText("User-agent: googlebot\nDisallow: /x\nDisallow:\nUser-agent: *\n");
    EXPECT_EQ(ReadBytes(store.SessionFile()),
              "[Googlebot]\r\nUserAgent=googlebot\r\n0= /x\r\n1=\r\nListCount=1\r\n\r\n"
              "[*]\r\nUserAgent=*\r\n");
    store.OnAgentChanged("Googlebot", 1);
    EXPECT_EQ(store.WorkingList(), std::vector<std::string>{"/x"});
}

// An agent named again, in a later group or twice in one, has one section with all its paths
// and then all its kept lines, each in file order. The lines outside every group come last,
// after those of an agent with the empty name.
TEST_F(RobotsReaderTest, AnAgentNamedAgainHasOneSectionInFileOrder) {
    sandbox.WriteFile("userbots.rdb", "");
    ExpectUnknown("", kIdNo);
    LoadText(
        "User-agent: ExampleBot\nDisallow: /a\nCrawl-delay: 1\n"
        "User-agent: *\nUser-agent: *\nDisallow: /s\n"
        "User-agent:\nDisallow: /e\nSitemap: https://x.example/map.xml\n"
        "User-agent: examplebot\nDisallow: /b\nAllow: /b/c\n");
    EXPECT_EQ(ReadBytes(store.SessionFile()),
              "[ExampleBot]\r\nUserAgent=ExampleBot\r\n0= /a\r\n1= /b\r\nListCount=1\r\n"
              "Kept0=Crawl-delay: 1\r\nKept1=Allow: /b/c\r\nKeptCount=1\r\n\r\n"
              "[*]\r\nUserAgent=*\r\n0= /s\r\n1= /s\r\nListCount=1\r\n\r\n"
              "[]\r\nUserAgent=\r\n0= /e\r\nListCount=0\r\n\r\n"
              "Outside0=Sitemap: https://x.example/map.xml\r\nOutsideCount=0\r\n\r\n");
    EXPECT_EQ(Generated(),
              "# H\n\nUser-agent: ExampleBot\nDisallow: /a\nDisallow: /b\nCrawl-delay: 1\n"
              "Allow: /b/c\n\nUser-agent: *\nDisallow: /s\nDisallow: /s\n\n"
              "Sitemap: https://x.example/map.xml");
}

// A file read in many pieces keeps every rule: groups and lines that cross from one piece to the
// next, a CR LF split between two reads, agents named in group after group, lines outside every
// group among them, and a group larger than the buffer of the reads.
TEST_F(RobotsReaderTest, ALargeFileKeepsEveryRule) {
    // A first line that puts a CR at the last byte of the first read (64 KiB) and its LF after it.
    std::string file = "# " + std::string(64 * 1024 - 3, 'c') + "\r\n";
    ASSERT_EQ(file[64 * 1024 - 1], '\r');
    std::string rules[3] = {"\n\nUser-agent: ExampleBot", "\n\nUser-agent: Googlebot",
                            "\n\nUser-agent: *"};
    std::string sitemaps;
    for (int a = 0; file.size() < 600 * 1024; ++a) {
        file += a % 2 ? "User-agent: googlebot\r\n" : "User-agent: ExampleBot\r\n";
        for (int p = 0; p < 50; ++p) {
            const std::string path = "/" + std::to_string(a) + "/" + std::to_string(p);
            file += "Disallow: " + path + "\r\n";
            rules[a % 2] += "\nDisallow: " + path;
        }
        if (a % 100 == 0) {
            const std::string sitemap = "Sitemap: https://x.example/" + std::to_string(a) + ".xml";
            file += sitemap + "\r\n";
            sitemaps += "\n" + sitemap;
        }
    }
    // One group of 400 KiB.
    file += "User-agent: *\n";
    for (int p = 0; p < 20000; ++p) {
        const std::string path = "/all/" + std::to_string(p) + "/";
        file += "Disallow: " + path + "\n";
        rules[2] += "\nDisallow: " + path;
    }
    LoadText(file);
    EXPECT_EQ(Generated(), "# H" + rules[0] + rules[1] + rules[2] + "\n" + sitemaps);
}

TEST_F(RobotsReaderTest, LineRules) {
    struct Case {
        std::string input;
        std::string records;  // what is generated after the header
    };
    const Case cases[] = {
        {"USER-AGENT: ExampleBot\nDisallow: /a", "User-agent: ExampleBot\nDisallow: /a"},
        {"  user-agent:ExampleBot  \n\tdisallow:/b\t", "User-agent: ExampleBot\nDisallow: /b"},
        // No User-agent line: both lines stand outside every group, and stay there.
        {"User agent: ExampleBot\nDisallow: /c", "User agent: ExampleBot\nDisallow: /c"},
        // A rule without its ":" is read as Google reads it, and saved with one.
        {"User-agent: ExampleBot\n# Disallow: /d\nDisallow /e\nNoindex: /f\nDisallow: /g",
         "User-agent: ExampleBot\nDisallow: /e\nDisallow: /g\nNoindex: /f"},
        // Declined for the database, kept in the document.
        {"User-agent: ExampleBot # the example\nDisallow: /h",
         "User-agent: ExampleBot # the example\nDisallow: /h"},
        {"User-agent: ExampleBot\r\nDisallow: /i\r\n", "User-agent: ExampleBot\nDisallow: /i"},
        {"User-agent: ExampleBot\nDisallow: /j\nDisallow: /j", "User-agent: ExampleBot\nDisallow: /j\nDisallow: /j"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        if (c.input.find("# the example") != std::string::npos)
            ExpectUnknown("ExampleBot # the example", kIdNo);
        LoadText(c.input);
        EXPECT_EQ(Generated(), c.records.empty() ? "# H" : "# H\n\n" + c.records);
    }
}

TEST_F(RobotsReaderTest, AStoredDuplicateIsRefusedWhenShown) {
    LoadText("User-agent: ExampleBot\nDisallow: /j\nDisallow: /j\n");
    store.OnAgentChanged("ExampleBot", 0);
    EXPECT_EQ(store.WorkingList(), std::vector<std::string>{"/j"});
    EXPECT_EQ(view.refused, std::vector<std::string>{"/j"});
}

TEST_F(RobotsReaderTest, AcceptedUnknownAgentsGoToTheUserDatabaseOnce) {
    sandbox.WriteFile("userbots.rdb", "");
    ExpectUnknown("NewBot", kIdYes);
    ExpectUnknown("Other", kIdNo);
    ExpectUnknown("Other", kIdNo);  // a declined agent is asked again at its next record
    LoadText("User-agent: NewBot\nDisallow: /n/\nUser-agent: Other\nDisallow: /o/\n"
             "User-agent: newbot\nDisallow: /n2/\nUser-agent: Other\nDisallow: /o2/\n");
    EXPECT_EQ(sandbox.ReadFile("userbots.rdb"),
              "NewBot\xFFNewBot\xFF\xFFThis bot was found in " + sandbox.Path("in.txt") +
                  " and was added to this list by Vantor.\xFF\xFF\r\n");
    EXPECT_EQ(Generated(),
              "# H\n\nUser-agent: NewBot\nDisallow: /n/\nDisallow: /n2/"
              "\n\nUser-agent: Other\nDisallow: /o/\nDisallow: /o2/");
}

TEST_F(RobotsReaderTest, ReplacesTheOldDocumentAndAnUnreadableFileGivesAnEmptyOne) {
    store.OnAgentChanged("Old", 0);
    store.AddPathUnique("/old/");
    store.CommitAgentList();
    EXPECT_FALSE(Load(sandbox.Path("missing.txt")));
    EXPECT_EQ(Generated(), "# H");
    EXPECT_EQ(store.Session().StoredCount("Old"), -1);
}

TEST_F(RobotsReaderTest, LongLinesAreReadWhole) {
    const std::string path = "/" + std::string(1998, 'p');
    LoadText("User-agent: ExampleBot\nDisallow: " + path + "\nDisallow: /after\n");
    const std::string text = Generated();
    EXPECT_NE(text.find("Disallow: /after"), std::string::npos) << "no garbage line in between";
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
}

// Inputs that fuzzing found to lose or move rules: each loads to the records given.
TEST_F(RobotsReaderTest, FilesThatOnceLostRules) {
    const std::string longS = "\xC5\xBF";
    struct Case {
        const char* what;
        std::string input;
        std::string records;  // what is generated after the header
    };
    const Case cases[] = {
        {"a byte-order mark before the first line",
         "\xEF\xBB\xBFUser-agent: ExampleBot\nDisallow: /a",
         "User-agent: ExampleBot\nDisallow: /a"},
        {"lone CR line ends", "User-agent: ExampleBot\rDisallow: /b\rDisallow: /c\r",
         "User-agent: ExampleBot\nDisallow: /b\nDisallow: /c"},
        {"mixed line ends", "User-agent: ExampleBot\r\nDisallow: /d\rDisallow: /e\nDisallow: /f",
         "User-agent: ExampleBot\nDisallow: /d\nDisallow: /e\nDisallow: /f"},
        // U+017F (long s) folds to "s", but crawlers take only ASCII field names: these lines
        // are other lines of the group, kept as they are.
        {"a field name that only Unicode folding matches",
         "User-agent: ExampleBot\nDi" + longS + "allow: /\nU" + longS + "er-agent: *\nDi" + longS +
             "allow: /\nDisallow: /g",
         "User-agent: ExampleBot\nDisallow: /g\nDi" + longS + "allow: /\nU" + longS +
             "er-agent: *\nDi" + longS + "allow: /"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadText(c.input);
        EXPECT_EQ(Generated(), "# H\n\n" + c.records);
    }
}

TEST_F(RobotsReaderTest, ALineBreakNeverReachesTheUserDatabase) {
    sandbox.WriteFile("userbots.rdb", "");
    ExpectUnknown("x", kIdYes);
    LoadText("User-agent: x\rDisallow: /a\n");
    EXPECT_EQ(RecordFileAgents(), std::vector<std::string>{"x"});
    EXPECT_EQ(Generated(), "# H\n\nUser-agent: x\nDisallow: /a");
}

// 0xFF is the record separator and 0xFE the line mark: an agent holding one is not offered for
// the database, is reported, and keeps its rules, also in the next group that names it.
TEST_F(RobotsReaderTest, AnAgentNoRecordCanHoldKeepsItsRules) {
    sandbox.WriteFile("userbots.rdb", "");
    ExpectUnknown("Other", kIdYes);
    sandbox.WriteFile("in.txt",
                      "User-agent: a\xFF"
                      "b\nDisallow: /1\nUser-agent: c\xFE\n"
                      "Disallow: /2\nUser-agent: Other\nDisallow: /3\n"
                      "User-agent: a\xFF"
                      "b\nDisallow: /4\n");
    const auto ask = [this](const std::string& agent) {
        EXPECT_EQ(agent, expected.front().first);
        expected.pop_front();
        return true;
    };
    const CRobotsReader::Outcome outcome =
        reader.LoadRobotsFile(sandbox.Path("in.txt"), store.Session(), ask);
    EXPECT_EQ(outcome.refusedAgents, (std::vector<std::string>{"a\xFF"
                                                               "b",
                                                               "c\xFE"}));
    EXPECT_EQ(outcome.robotsAdded, 1);
    EXPECT_EQ(RecordFileAgents(), std::vector<std::string>{"Other"});
    EXPECT_EQ(Generated(),
              "# H\n\nUser-agent: a\xFF"
              "b\nDisallow: /1\nDisallow: /4"
              "\n\nUser-agent: c\xFE\nDisallow: /2\n\nUser-agent: Other\nDisallow: /3");
    EXPECT_EQ(CRobotsReader::RefusedAgentMessage("a"),
              "The user agent a cannot be added to the User Defined bot database: it holds "
              "characters that a robot database cannot store.  Its rules are kept in the "
              "document.");
}

// Section names hold 599 bytes: agents that agree that far share one section with all their
// rules, and the saved name finds the agent's record again on the next open.
TEST_F(RobotsReaderTest, LongAgentsShareTheirStoredName) {
    sandbox.WriteFile("userbots.rdb", "");
    const std::string stem(599, 'L');
    ExpectUnknown(stem + "-one", kIdYes);
    LoadText("User-agent: " + stem + "-one\nDisallow: /1\nUser-agent: " + stem +
             "-two\nDisallow: /2\n");
    const std::string saved = Generated();
    EXPECT_EQ(saved, "# H\n\nUser-agent: " + stem + "\nDisallow: /1\nDisallow: /2");
    LoadText(saved);  // nothing is asked
    EXPECT_EQ(Generated(), saved);
    EXPECT_EQ(RecordFileAgents(), std::vector<std::string>{stem + "-one"});
}

}  // namespace
