#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "remote/site_history.h"
#include "remote_site_fixture.h"

namespace {

const RemoteOrigin kLive{"/home/u/public_html/", "ROBOTS.TXT"};
constexpr const char* kLiveBytes = "User-agent: *\r\n";

// Uploads over FTP with the site history kept in the sandbox.
class RemoteSiteHistoryTest : public RemoteSiteTest {
protected:
    RemoteSiteHistoryTest() { historyFolder = sandbox.Scratch() + "history"; }

    CSiteHistory::Site Site() const {
        return {"ftp", "127.0.0.1", server->Port(), "/home/u/public_html/ROBOTS.TXT"};
    }
    std::vector<std::string> Kept() {
        std::vector<std::string> kept;
        for (const CSiteHistory::Version& version : CSiteHistory(historyFolder).Versions(Site())) {
            std::string bytes;
            EXPECT_TRUE(CSiteHistory::Read(version, bytes));
            kept.push_back(std::string(CSiteHistory::KindText(version.kind)) + ": " + bytes);
        }
        return kept;
    }
    bool SaidLine(const std::string& start) const {
        return std::any_of(driver.lines.begin(), driver.lines.end(),
                           [&](const std::string& line) { return line.starts_with(start); });
    }
};

TEST_F(RemoteSiteHistoryTest, UploadsKeepTheLiveFileTheyReplaceAndTheFileSent) {
    ASSERT_TRUE(StartServer());
    LogOn("u", "public_html");
    driver.lines.clear();
    ASSERT_EQ(Upload(kLive).outcome, UploadResult::Outcome::kSent);
    EXPECT_EQ(site.Read("home/u/public_html/ROBOTS.TXT"), kRobotsBytes);
    EXPECT_EQ(Kept(), (Lines{"uploaded: " + kRobotsBytes, std::string("live before upload: ") +
                                                               kLiveBytes}));
    // The status area names the version kept, after the upload's own lines.
    ASSERT_FALSE(driver.lines.empty());
    EXPECT_EQ(driver.lines.back().rfind("Kept in the site history: the uploaded version of ", 0),
              0u)
        << driver.lines.back();
    EXPECT_EQ(Leftovers().size(), 0u) << "the live file's copy is not left behind";

    // The next upload finds the live file it kept as uploaded: only the new file is added.
    const std::string second = "User-agent: *\r\nDisallow: /second/\r\n";
    ASSERT_EQ(Upload(kLive, second).outcome, UploadResult::Outcome::kSent);
    EXPECT_EQ(Kept(), (Lines{"uploaded: " + second, "uploaded: " + kRobotsBytes,
                             std::string("live before upload: ") + kLiveBytes}));

    // A restore is an upload of the old bytes: they are live again and the newest version.
    ASSERT_EQ(Upload(kLive, kLiveBytes).outcome, UploadResult::Outcome::kSent);
    EXPECT_EQ(site.Read("home/u/public_html/ROBOTS.TXT"), kLiveBytes);
    EXPECT_EQ(Kept().front(), std::string("uploaded: ") + kLiveBytes);
    EXPECT_EQ(Kept().size(), 4u);
}

TEST_F(RemoteSiteHistoryTest, TheLimitOfVersionsFollowsThePreference) {
    ASSERT_TRUE(StartServer());
    LogOn("u", "public_html");
    Remote().SetHistoryLimit(2);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Upload(kLive, "# " + std::to_string(i) + "\r\n").outcome,
                  UploadResult::Outcome::kSent);
    EXPECT_EQ(Kept(), (Lines{"uploaded: # 2\r\n", "uploaded: # 1\r\n"}));
}

// A live file that cannot be fetched (there is none yet) or a history that cannot be written does
// not hold the upload back; the status area says what was not kept.
TEST_F(RemoteSiteHistoryTest, WhatCannotBeKeptIsSaidAndTheUploadGoesOn) {
    ASSERT_TRUE(StartServer());
    std::filesystem::remove(site.Root() + "/home/u/public_html/ROBOTS.TXT");
    LogOn("u", "public_html");
    driver.lines.clear();
    ASSERT_EQ(Upload(kLive).outcome, UploadResult::Outcome::kSent);
    EXPECT_TRUE(SaidLine("No live robots.txt was kept before the upload: ")) << ::testing::PrintToString(driver.lines);
    EXPECT_EQ(site.Read("home/u/public_html/ROBOTS.TXT"), kRobotsBytes);
    EXPECT_EQ(Kept(), (Lines{"uploaded: " + kRobotsBytes}));

    WriteBytes(sandbox.Scratch() + "not-a-folder", "");
    historyFolder = sandbox.Scratch() + "not-a-folder/history";
    remote.reset();
    LogOn("u", "public_html");
    driver.lines.clear();
    ASSERT_EQ(Upload(kLive, "# new\r\n").outcome, UploadResult::Outcome::kSent);
    EXPECT_EQ(site.Read("home/u/public_html/ROBOTS.TXT"), "# new\r\n");
    EXPECT_TRUE(SaidLine("The live robots.txt could not be kept in the site history: "))
        << ::testing::PrintToString(driver.lines);
    EXPECT_TRUE(SaidLine("The uploaded robots.txt could not be kept in the site history: "))
        << ::testing::PrintToString(driver.lines);
}

}  // namespace
