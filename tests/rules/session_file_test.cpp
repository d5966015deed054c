#include "rules/session_file.h"

#include <QFile>
#include <gtest/gtest.h>

#include "platform/temp_folder.h"
#include "sandbox.h"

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
    session.ReplaceAll({{"Googlebot", "googlebot", {" /x", ""}}, {"*", "*", {}}});
    EXPECT_EQ(Text(),
              "[Googlebot]\r\nUserAgent=googlebot\r\n0= /x\r\n1=\r\nListCount=1\r\n\r\n"
              "[*]\r\nUserAgent=*\r\n");
    EXPECT_EQ(session.ReadList("Googlebot"), std::vector<std::string>{"/x"});
    EXPECT_EQ(session.StoredCount("*"), -1) << "an agent without paths has no list";
    EXPECT_EQ(session.StoredCount("Old"), -1);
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

TEST(SessionFileInMemory, WithoutAFileTheListsStillLive) {
    CSessionFile session{std::string()};
    session.StoreList("A", 1, {"/a"});
    EXPECT_TRUE(session.Flush());
    EXPECT_EQ(session.ReadList("A"), std::vector<std::string>{"/a"});
}

}  // namespace
