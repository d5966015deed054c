/*
 * Tests that CSiteHistory keeps per-site copies of a file's bytes under one folder. Keep stores
 * bytes with a kind and a time in milliseconds and returns the version it kept. Versions lists a
 * site's versions newest first, Read loads a version's bytes back, and Sites lists every site that
 * has a version. The tests cover the file modes of what is kept, skipping bytes equal to the
 * newest version, the per-site limit, order within one millisecond, separate folders for names
 * that look alike, and the error when the folder cannot be made.
 */
#include "remote/site_history.h"

#include <gtest/gtest.h>

#include <QFile>

#include "sandbox.h"

namespace {

using Kind = CSiteHistory::Kind;

const CSiteHistory::Site kSite{"sftp", "www.example.com", 22, "/public_html/robots.txt"};
constexpr long long kNoon = 1797508800000;  // 2026-12-17 12:00:00 UTC

// Records a test failure naming the version's file when Read returns false, so a bad read shows up
// in the failure output and not just as a mismatch.
std::string BytesOf(const CSiteHistory::Version& version) {
    std::string bytes;
    EXPECT_TRUE(CSiteHistory::Read(version, bytes)) << version.file;
    return bytes;
}

TEST(SiteHistoryTest, KeepsTheLiveFileAndTheUploadNewestFirstInPrivateFiles) {
    Sandbox sandbox;
    const std::string folder = sandbox.Scratch() + "history";
    CSiteHistory history(folder);
    const auto live = history.Keep(kSite, Kind::kLiveBeforeUpload, "User-agent: *\r\n", kNoon);
    ASSERT_TRUE(live) << live.status().text();
    const auto uploaded =
        history.Keep(kSite, Kind::kUploaded, "User-agent: *\r\nDisallow: /x\r\n", kNoon + 1500);
    ASSERT_TRUE(uploaded) << uploaded.status().text();

    const std::vector<CSiteHistory::Version> versions = history.Versions(kSite);
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].kind, Kind::kUploaded);
    EXPECT_EQ(BytesOf(versions[0]), "User-agent: *\r\nDisallow: /x\r\n");
    // kNoon + 1500 is 1.5 s past kNoon and TimeText shows whole seconds, so the expected text
    // reads 12:00:01.
    EXPECT_EQ(versions[0].TimeText(), "2026-12-17 12:00:01 UTC");
    EXPECT_EQ(versions[1].kind, Kind::kLiveBeforeUpload);
    EXPECT_EQ(BytesOf(versions[1]), "User-agent: *\r\n");
    // 15 is the byte count of the live copy: 13 characters of "User-agent: *" plus CR and LF.
    EXPECT_EQ(versions[1].size, 15);
    EXPECT_EQ(CSiteHistory::KeptLine(versions[0]),
              "Kept in the site history: the uploaded version of 2026-12-17 12:00:01 UTC "
              "(File > Site History puts it back).");

    // The history folder and the site's folder are expected to be 0700 and each kept file 0600, so
    // only the owner can open them; the last check requires the kept file's path to start inside
    // the history folder.
    EXPECT_EQ(FileMode(folder), 0700u);
    EXPECT_EQ(FileMode(versions[0].file), 0600u);
    EXPECT_EQ(FileMode(versions[0].file.substr(0, versions[0].file.rfind('/'))), 0700u);
    EXPECT_EQ(versions[0].file.rfind(folder + "/", 0), 0u) << versions[0].file;
}

TEST(SiteHistoryTest, BytesEqualToTheNewestVersionAreNotKeptTwice) {
    Sandbox sandbox;
    CSiteHistory history(sandbox.Scratch() + "history");
    ASSERT_TRUE(history.Keep(kSite, Kind::kUploaded, "A", kNoon));
    // These bytes equal the newest version, so Keep is expected to return that existing version,
    // with its time and kind, and not a new one at kNoon + 60000.
    const auto again = history.Keep(kSite, Kind::kLiveBeforeUpload, "A", kNoon + 60000);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->timeMs, kNoon);
    EXPECT_EQ(again->kind, Kind::kUploaded);
    ASSERT_TRUE(history.Keep(kSite, Kind::kUploaded, "B", kNoon + 120000));
    // An older equal version is no reason to skip: only the newest counts.
    ASSERT_TRUE(history.Keep(kSite, Kind::kUploaded, "A", kNoon + 180000));
    // Three versions: A, B and A again. The second A was kept because B was the newest at that
    // moment.
    EXPECT_EQ(history.Versions(kSite).size(), 3u);
}

TEST(SiteHistoryTest, KeepsTheLimitPerSiteRemovingTheOldestFirst) {
    Sandbox sandbox;
    // The second argument limits how many versions each site keeps: five keeps of v0 to v4 leave
    // v4, v3 and v2, and the other site's single version does not count against kSite.
    CSiteHistory history(sandbox.Scratch() + "history", 3);
    const CSiteHistory::Site other{"ftp", "www.example.com", 21, "/robots.txt"};
    ASSERT_TRUE(history.Keep(other, Kind::kUploaded, "other", kNoon));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(history.Keep(kSite, Kind::kUploaded, "v" + std::to_string(i), kNoon + i * 1000));
    const auto versions = history.Versions(kSite);
    ASSERT_EQ(versions.size(), 3u);
    EXPECT_EQ(BytesOf(versions[0]), "v4");
    EXPECT_EQ(BytesOf(versions[2]), "v2");
    EXPECT_EQ(history.Versions(other).size(), 1u);
}

TEST(SiteHistoryTest, VersionsOfOneMillisecondAreAllKeptInOrder) {
    Sandbox sandbox;
    CSiteHistory history(sandbox.Scratch() + "history");
    ASSERT_TRUE(history.Keep(kSite, Kind::kLiveBeforeUpload, "live", kNoon));
    ASSERT_TRUE(history.Keep(kSite, Kind::kUploaded, "first", kNoon));
    ASSERT_TRUE(history.Keep(kSite, Kind::kUploaded, "second", kNoon));
    // All three share kNoon, so the order can only come from the order of the Keep calls, with the
    // last one kept listed first.
    const auto versions = history.Versions(kSite);
    ASSERT_EQ(versions.size(), 3u);
    EXPECT_EQ(BytesOf(versions[0]), "second");
    EXPECT_EQ(BytesOf(versions[1]), "first");
}

TEST(SiteHistoryTest, EverySiteHasAFolderOfItsOwnInsideTheHistory) {
    Sandbox sandbox;
    const std::string folder = sandbox.Scratch() + "history";
    CSiteHistory history(folder);
    // Names that read alike once made safe for a file name, and names that try to leave the
    // history folder.
    const std::vector<CSiteHistory::Site> sites = {
        {"ftp", "a.b", 21, "/robots.txt"},
        {"ftp", "a_b", 21, "/robots.txt"},
        {"ftp", "a.b", 2121, "/robots.txt"},
        {"sftp", "../../..", 22, "/../../robots.txt"},
        {"sftp", "::1", 22, "/robots.txt"},
    };
    // Each site keeps its own bytes, so reading each one back by site proves the folders did not
    // collide; every kept path must start inside the folder and contain no /../ step.
    for (size_t i = 0; i < sites.size(); ++i) {
        const auto kept = history.Keep(sites[i], Kind::kUploaded, "site " + std::to_string(i), kNoon);
        ASSERT_TRUE(kept) << kept.status().text();
        EXPECT_EQ(kept->file.rfind(folder + "/", 0), 0u) << kept->file;
        EXPECT_EQ(kept->file.find("/../"), std::string::npos) << kept->file;
    }
    for (size_t i = 0; i < sites.size(); ++i) {
        const auto versions = history.Versions(sites[i]);
        ASSERT_EQ(versions.size(), 1u) << sites[i].Text();
        EXPECT_EQ(BytesOf(versions[0]), "site " + std::to_string(i));
    }
    // Sites must give back all five sites as equal values, including the one whose host and path
    // are made of dots and slashes.
    std::vector<CSiteHistory::Site> listed = history.Sites();
    ASSERT_EQ(listed.size(), sites.size());
    for (const auto& site : sites)
        EXPECT_NE(std::find(listed.begin(), listed.end(), site), listed.end()) << site.Text();
    // An IPv6 host is written in brackets in Text, as in a URL.
    EXPECT_EQ(sites[4].Text(), "sftp://[::1]:22/robots.txt");
}

TEST(SiteHistoryTest, AFolderThatCannotBeMadeIsSaid) {
    Sandbox sandbox;
    WriteBytes(sandbox.Scratch() + "file", "not a folder");
    // A regular file sits where a parent folder should be, so the history folder cannot be
    // created.
    CSiteHistory history(sandbox.Scratch() + "file/history");
    const auto kept = history.Keep(kSite, Kind::kUploaded, "x", kNoon);
    ASSERT_FALSE(kept);
    EXPECT_NE(kept.status().text().find("cannot be made"), std::string::npos)
        << kept.status().text();
    // After the failure nothing is listed, either for the site or among all sites.
    EXPECT_TRUE(history.Versions(kSite).empty());
    EXPECT_TRUE(history.Sites().empty());
}

}  // namespace
