#include "remote/robots_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ftp_server_test.h"
#include "remote/ftp_connection.h"

namespace {

// The bytes of an upload: every line end becomes CR LF once, as in a saved file; the trailer
// follows the text after two empty lines.
TEST(RobotsTransferRules, TheBytesThatReachTheServer) {
    const struct {
        const char* comment;
        const char* generated;
        const char* bytes;
    } cases[] = {
        {"# c\n", "User-agent: *\nDisallow:",
         "# c\r\nUser-agent: *\r\nDisallow:\r\n\r\n\r\n# Uploaded by Vantor SE"},
        // A CR LF given stays one; a bare CR (a header typed on another system) is kept.
        {"# c\r\n", "# h\r\n# i\rUser-agent: *\r\nDisallow: /a",
         "# c\r\n# h\r\n# i\rUser-agent: *\r\nDisallow: /a\r\n\r\n\r\n# Uploaded by Vantor SE"},
        // A text that ends in a CR takes only the LF of the trailer's first line end.
        {"", "# h\r", "# h\r\n\r\n\r\n# Uploaded by Vantor SE"},
        {"", "", "\r\n\r\n\r\n# Uploaded by Vantor SE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRobotsTransfer::UploadBytes(c.comment, c.generated), c.bytes) << c.generated;
}

TEST(RobotsTransferRules, NamesDirectoriesAndTexts) {
    EXPECT_EQ(CRobotsTransfer::RemoteFileName("  "), "robots.txt");
    EXPECT_EQ(CRobotsTransfer::RemoteFileName(" ROBOTS.TXT "), "ROBOTS.TXT");

    const struct {
        const char* root;
        const char* comparable;
        const char* changeTo;
    } roots[] = {{"", "/", "/"},
                 {"/", "/", "/"},
                 {"/home/u", "/home/u/", "/home/u"},
                 {"/home/u/", "/home/u/", "/home/u/"}};
    for (const auto& r : roots) {
        EXPECT_EQ(CRobotsTransfer::ComparableRoot(r.root), r.comparable) << r.root;
        EXPECT_EQ(CRobotsTransfer::RootDirectory(r.root), r.changeTo) << r.root;
    }

    // The server's "/" means the document root.
    const struct {
        const char* current;
        const char* root;
        const char* directory;
    } downloads[] = {{"/home/u/docs", "/home/u", "/home/u/docs/"},
                     {"/", "/home/u/docs", "/home/u/docs/"},
                     {"/", "", "/"},
                     {"/pub/", "", "/pub/"}};
    for (const auto& d : downloads)
        EXPECT_EQ(CRobotsTransfer::DownloadDirectory(d.current, d.root), d.directory) << d.current;

    EXPECT_EQ(CRobotsTransfer::RefusalOf(std::string("Disallow: /\0x", 13)), "it holds NUL bytes");
    EXPECT_EQ(CRobotsTransfer::RefusalOf("Disallow: /"), "");
    EXPECT_EQ(CRobotsTransfer::SizeNotice(500 * 1024), "");
    EXPECT_NE(CRobotsTransfer::SizeNotice(500 * 1024 + 1).find("first 500 KiB"), std::string::npos);
}

class RobotsTransferTest : public FtpServerTest {
protected:
    std::unique_ptr<CFtpConnection> Open(const std::string& user = "u") {
        Result<std::unique_ptr<CFtpConnection>> opened = CFtpConnection::Open(
            {"127.0.0.1", server->Port(), user, user.empty() ? "" : "secret"}, {5, 5, 5});
        if (!opened) ADD_FAILURE() << opened.status().text();
        return opened ? std::move(*opened) : nullptr;
    }
    // Uploads a new robots.txt into /home/u/docs and checks that it is the live file there, with
    // nothing left beside it; gives the status lines of the upload.
    std::vector<std::string> UploadNewText(CFtpConnection& connection) {
        std::vector<std::string> status;
        const Status sent = CRobotsTransfer::Upload(
            connection, "User-agent: *\r\nDisallow: /new/\r\n", "/home/u/docs", "robots.txt",
            [&](const std::string& line) { status.push_back(line); });
        EXPECT_TRUE(sent) << sent.text();
        EXPECT_EQ(site.Read("home/u/docs/robots.txt"), "User-agent: *\r\nDisallow: /new/\r\n");
        EXPECT_EQ(Names("home/u/docs"), (std::vector<std::string>{".order", "a", "b", "index.htm",
                                                                  "logo.gif", "robots.txt"}));
        return status;
    }
    // The names in a folder of the site, hidden ones included.
    std::vector<std::string> Names(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(site.Root() + "/" + folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The new text replaces the live file through a temporary name, which does not stay behind.
TEST_F(RobotsTransferTest, UploadReplacesTheLiveFileAndLeavesNothingElse) {
    ASSERT_TRUE(StartServer());
    auto connection = Open();
    ASSERT_TRUE(connection);
    const std::vector<std::string> status = UploadNewText(*connection);
    EXPECT_TRUE(status.empty());
}

// A server that renames only onto a free name: the live file moves aside for a moment and goes,
// and nothing else stays behind.
TEST_F(RobotsTransferTest, WithoutRenameOverTheLiveFileMovesAsideForAMoment) {
    FtpTestServer::Options options;
    options.renameOver = false;
    ASSERT_TRUE(StartServer(options));
    auto connection = Open();
    ASSERT_TRUE(connection);
    const std::vector<std::string> status = UploadNewText(*connection);
    EXPECT_EQ(status, std::vector<std::string>{"The server would not rename over robots.txt: "
                                               "the old file was moved aside for a moment."});
}

// A server that renames nothing gets the live file replaced directly, and says so; the
// temporary file does not stay behind.
TEST_F(RobotsTransferTest, WithoutRenameTheLiveFileIsReplacedDirectly) {
    FtpTestServer::Options options;
    options.rename = false;
    ASSERT_TRUE(StartServer(options));
    auto connection = Open();
    ASSERT_TRUE(connection);
    const std::vector<std::string> status = UploadNewText(*connection);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_TRUE(status[0].starts_with("The server would not rename over robots.txt ("))
        << status[0];
    EXPECT_TRUE(status[0].ends_with("); replacing it directly.")) << status[0];
}

// A directory that cannot be entered stops the upload: nothing lands in the current directory.
TEST_F(RobotsTransferTest, AFailedChangeOfDirectoryStopsTheUpload) {
    ASSERT_TRUE(StartServer());
    auto connection = Open();
    ASSERT_TRUE(connection);
    ASSERT_TRUE(connection->SetCurrentDirectory("/home/u/empty"));
    const Status sent =
        CRobotsTransfer::Upload(*connection, "x\n", "/home/u/missing", "robots.txt", nullptr);
    EXPECT_FALSE(sent);
    EXPECT_TRUE(sent.text().starts_with("550")) << sent.text();
    EXPECT_TRUE(Names("home/u/empty").empty());
}

// A server that refuses STOR (anonymous users may only read here) leaves the live file alone.
TEST_F(RobotsTransferTest, ARefusedStoreIsAFailureWithTheServersWords) {
    ASSERT_TRUE(StartServer());
    auto connection = Open("");
    ASSERT_TRUE(connection);
    const std::string before = site.Read("home/u/docs/robots.txt");
    const Status sent =
        CRobotsTransfer::Upload(*connection, "x\n", "/home/u/docs", "robots.txt", nullptr);
    EXPECT_FALSE(sent);
    EXPECT_TRUE(sent.text().starts_with("550")) << sent.text();
    EXPECT_EQ(site.Read("home/u/docs/robots.txt"), before);
}

// A download larger than the limit stops as soon as it shows.
TEST_F(RobotsTransferTest, ADownloadOverTheLimitIsRefused) {
    ASSERT_TRUE(StartServer());
    site.Write("home/u/big.txt", std::string(4096, 'x'));
    auto connection = Open();
    ASSERT_TRUE(connection);
    const std::string local = sandbox.Scratch() + "big.txt";
    const Status fetched = connection->GetFile("/home/u/big.txt", local, 1000);
    EXPECT_FALSE(fetched);
    EXPECT_EQ(fetched.code(), CFtpConnection::kTooLarge);
    EXPECT_TRUE(connection->GetFile("/home/u/big.txt", local, 4096));
    EXPECT_EQ(ReadBytes(local).size(), 4096u);
}

}  // namespace
