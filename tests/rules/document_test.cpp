/*
 * Tests CDocument: saving the rules to a file, opening a robots.txt and starting a new document,
 * the generation number and origin that come with each, and what Open reports about agents without
 * records and lines kept outside groups. The fixture writes the ini header, a catch-all robot
 * record and a session file, and it selects "*" as the current agent.
 */
#include "rules/document.h"

#include <gtest/gtest.h>

#include "rules/robots_writer.h"
#include "sandbox.h"
#include "scripted_prompter.h"
#include "test_support.h"

namespace {

class DocumentTest : public ::testing::Test {
protected:
    DocumentTest() {
        sandbox.WriteFile("vantor.ini", "[Preferences]\r\nHeader=# H\r\n");
        sandbox.WriteFile("robots.rdb", RobotRecordLine("All", "*"));
        document.Rules().CreateSessionFile(sandbox.Temp());
        document.Rules().SetCurrentAgent("*", 0);
    }

    Sandbox sandbox;
    ScriptedPrompter prompter;
    RecordingObserver observer;
    CDocument document{sandbox.Home(), sandbox.Path("vantor.ini"), &observer};
};

// The path is only added to the working list, yet it reaches the file. The observer sees two state
// changes: becoming modified and becoming saved.
TEST_F(DocumentTest, SaveWritesTheCommittedRulesAndNamesTheDocument) {
    document.Rules().AddPathUnique("/private/");
    document.MarkModified();
    EXPECT_TRUE(document.IsModified());
    const std::string path = sandbox.Scratch() + "robots.txt";
    ASSERT_TRUE(document.Save(path, "# block\n"));
    EXPECT_EQ(ReadBytes(path), "# block\r\n# H\r\n\r\nUser-agent: *\r\nDisallow: /private/");
    EXPECT_EQ(document.Path(), path);
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(observer.stateChanges, 2);
}

// A failed Save leaves the document unnamed and still modified, and returns the reason as text.
TEST_F(DocumentTest, AFailedSaveKeepsTheNameAndTheUnsavedState) {
    document.MarkModified();
    const Status saved = document.Save(sandbox.Scratch() + "no/such/robots.txt", "");
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.text().empty());
    EXPECT_EQ(document.Path(), "");
    EXPECT_TRUE(document.IsModified());
}

// Open and New each give a different Generation, so a change of document can be told apart from
// edits. New also clears the origin and the rules, leaving only the header.
TEST_F(DocumentTest, OpenAndNewReplaceTheRulesAndTheOrigin) {
    sandbox.WriteFile("in.txt", "User-agent: *\nDisallow: /x\n");
    document.SetOrigin({"/htdocs/", "robots.txt"});
    const unsigned long long first = document.Generation();
    document.Open(sandbox.Path("in.txt"), {});
    EXPECT_NE(document.Generation(), first) << "another document";
    document.Rules().SetCurrentAgent("*", 0);
    EXPECT_EQ(document.Rules().WorkingList(), std::vector<std::string>{"/x"});
    EXPECT_EQ(document.Path(), sandbox.Path("in.txt"));
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(document.Generate("\n"), "# H\n\nUser-agent: *\nDisallow: /x");
    const unsigned long long opened = document.Generation();
    document.SetOrigin({"/htdocs/", "robots.txt"});
    document.New();
    EXPECT_EQ(document.Path(), "");
    EXPECT_TRUE(document.Origin().IsEmpty());
    EXPECT_NE(document.Generation(), opened);
    EXPECT_EQ(document.Generate("\n"), "# H");
}

// An unknown agent that the user does not add keeps its rules; the status area names it and
// counts the lines kept outside every group.
TEST_F(DocumentTest, OpenTellsWhatIsKeptWithoutARecord) {
    sandbox.WriteFile("userbots.rdb", "");
    sandbox.WriteFile("in.txt",
                      "Sitemap: https://s.example/a.xml\nUser-agent: NoThanksBot\nDisallow: /n\n"
                      "Allow: /n/ok\nUser-agent: *\nDisallow: /x\nHost: h.example\n");
    const CRobotsReader::Outcome outcome =
        document.Open(sandbox.Path("in.txt"), [](const std::string&) { return false; });
    EXPECT_EQ(outcome.declinedAgents, std::vector<std::string>{"NoThanksBot"});
    EXPECT_EQ(sandbox.ReadFile("userbots.rdb"), "") << "the database is left as it was";
    EXPECT_EQ(observer.PlainStatus(),
              (std::vector<std::string>{
                  "The rules of NoThanksBot are kept in the document; it has no record in your "
                  "robot databases.",
                  "2 lines outside the robots' records (Sitemap, Host, ...) are kept and saved "
                  "with the document."}));
    EXPECT_EQ(document.Generate("\n"),
              "# H\n\nUser-agent: NoThanksBot\nDisallow: /n\nAllow: /n/ok"
              "\n\nUser-agent: *\nDisallow: /x"
              "\n\nSitemap: https://s.example/a.xml\nHost: h.example");
}

// Declined at one group and added at a later one, an agent has its record after all.
TEST_F(DocumentTest, AnAgentAddedLaterIsNotCalledDeclined) {
    sandbox.WriteFile("userbots.rdb", "");
    sandbox.WriteFile("in.txt",
                      "User-agent: Maybe\nDisallow: /1\nUser-agent: *\nDisallow: /x\n"
                      "User-agent: maybe\nDisallow: /2\n");
    int asked = 0;
    const CRobotsReader::Outcome outcome =
        document.Open(sandbox.Path("in.txt"), [&](const std::string&) { return ++asked == 2; });
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(outcome.declinedAgents.empty());
    EXPECT_EQ(outcome.robotsAdded, 1);
    EXPECT_EQ(document.Generate("\n"),
              "# H\n\nUser-agent: Maybe\nDisallow: /1\nDisallow: /2"
              "\n\nUser-agent: *\nDisallow: /x");
}

}  // namespace
