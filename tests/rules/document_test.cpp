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

TEST_F(DocumentTest, AFailedSaveKeepsTheNameAndTheUnsavedState) {
    document.MarkModified();
    const Status saved = document.Save(sandbox.Scratch() + "no/such/robots.txt", "");
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.text().empty());
    EXPECT_EQ(document.Path(), "");
    EXPECT_TRUE(document.IsModified());
}

TEST_F(DocumentTest, OpenAndNewReplaceTheRulesAndTheOrigin) {
    sandbox.WriteFile("in.txt", "User-agent: *\nDisallow: /x\n");
    document.m_strRemoteFileName = "robots.txt";
    document.Open(sandbox.Path("in.txt"), {});
    document.Rules().SetCurrentAgent("*", 0);
    EXPECT_EQ(document.Rules().WorkingList(), std::vector<std::string>{"/x"});
    EXPECT_EQ(document.Path(), sandbox.Path("in.txt"));
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(document.Generate("\n"), "# H\n\nUser-agent: *\nDisallow: /x");
    document.New();
    EXPECT_EQ(document.Path(), "");
    EXPECT_TRUE(document.m_strRemoteFileName.empty());
    EXPECT_EQ(document.Generate("\n"), "# H");
}

}  // namespace
