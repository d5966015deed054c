/*
 * Tests CRemoteLister against a test FTP server, and once against vsftpd, comparing the returned
 * RemoteListing and the status lines the lister reports. Each test opens a CFtpConnection through
 * Connect, then calls List, which clears the recorded lines and builds a fresh lister whose
 * callback appends to them. Listings are reduced to name and picture pairs by ChildrenOf so a
 * whole listing checks in one comparison. The tests cover sorted and server order over MLSD and
 * LIST, empty and refused folders, robots.txt and common document roots, links, and an empty
 * document root.
 */
#include "remote/remote_lister.h"

#include "remote/ftp_connection.h"

#include <gtest/gtest.h>

#include "ftp_server_test.h"
#include "remote/remote_tree_rules.h"

namespace {

using Children = std::vector<std::pair<std::string, int>>;

// Keeps only name and picture of each child, in listing order, so order differences fail the
// comparison.
Children ChildrenOf(const RemoteListing& listing) {
    Children children;
    for (const RemoteListing::Child& child : listing.children)
        children.emplace_back(child.name, child.picture);
    return children;
}

class RemoteListerTest : public FtpServerTest {
protected:
    // Logs on as u with password secret and timeouts of 5; on failure it records a non-fatal
    // failure and returns null, so each caller asserts the pointer.
    std::unique_ptr<CFtpConnection> Connect() {
        Result<std::unique_ptr<CFtpConnection>> opened = CFtpConnection::Open(
            {"127.0.0.1", server->Port(), "u", "secret"}, FtpTimeouts{5, 5, 5});
        if (!opened) {
            ADD_FAILURE() << opened.status().text();
            return nullptr;
        }
        return std::move(*opened);
    }
    // Clears lines first so each expectation sees only this call's status lines; sorted and
    // checkCommonRoots travel together as the listing options.
    RemoteListing List(CFtpConnection& ftp, const std::string& path, bool sorted,
                       bool checkCommonRoots = false, bool isRoot = false,
                       const std::string& documentRoot = "/home/u") {
        lines.clear();
        CRemoteLister lister(sandbox.Home(),
                             [this](const std::string& line) { lines.push_back(line); });
        return lister.ListDirectory(ftp, path, isRoot, documentRoot, {sorted, checkCommonRoots});
    }

    std::vector<std::string> lines;
};

// Runs the same expectations over an MLSD server and a LIST-only one; the server is reset at the
// end of each pass so the next StartServer begins fresh.
TEST_F(RemoteListerTest, TheEdgeCaseDirectorySortedAndInServerOrder) {
    for (bool mlsd : {true, false}) {
        SCOPED_TRACE(mlsd ? "MLSD" : "LIST");
        FtpTestServer::Options options;
        options.mlsd = mlsd;
        ASSERT_TRUE(StartServer(options));
        std::unique_ptr<CFtpConnection> ftp = Connect();
        ASSERT_TRUE(ftp);
        const std::string loading =
            "Loading directory information for /home/u/docs/*\r\nAwaiting Response from Server...";

        // Listed as the root with the document root /home/u/docs; here robots.txt gets picture 7,
        // while the non-root server-order listing below gives it 5.
        RemoteListing sorted = List(*ftp, "/home/u/docs/", true, false, true, "/home/u/docs");
        EXPECT_EQ(
            ChildrenOf(sorted),
            (Children{{"a", 1}, {"b", 1}, {"index.htm", 3}, {"robots.txt", 7}, {"logo.gif", 2}}));
        EXPECT_TRUE(sorted.children[0].isDirectory && sorted.children[1].isDirectory);
        EXPECT_FALSE(sorted.children[2].isDirectory);
        EXPECT_EQ(lines, (std::vector<std::string>{
                             loading, "Connected to Server.  Processing File Structure.",
                             "Reading File [index.htm]...", "Reading Directory [a]...",
                             "Reading File [robots.txt]...", "Reading File [logo.gif]...",
                             "Reading Directory [b]...", "Processing Sub Directories...",
                             "Done.  3 file(s) and 2 subs in directory."}));
        EXPECT_TRUE(sorted.robotsFound);
        EXPECT_TRUE(sorted.robotsFound);
        // The listing leaves the connection in the listed folder, without the trailing slash the
        // path was given with.
        EXPECT_EQ(*ftp->GetCurrentDirectory(), "/home/u/docs");

        RemoteListing serverOrder = List(*ftp, "/home/u/docs", false);
        EXPECT_EQ(
            ChildrenOf(serverOrder),
            (Children{{"index.htm", 3}, {"a", 1}, {"robots.txt", 5}, {"logo.gif", 2}, {"b", 1}}));
        EXPECT_EQ(lines,
                  (std::vector<std::string>{
                      loading, "Connected to Server.  Processing File Structure.",
                      "Reading [index.htm]...", "Reading [a]...", "Reading [robots.txt]...",
                      "Reading [logo.gif]...", "Reading [b]...", "Processing Child Directories...",
                      "Done.  3 file(s) and 2 subs in directory."}));
        EXPECT_TRUE(serverOrder.robotsFound);
        server.reset();
    }
}

// Both an empty folder and a refused one give the single child ::Empty:: with picture 7; only
// failed and the third status line tell them apart.
TEST_F(RemoteListerTest, AnEmptyDirectoryAndARefusedListingBothShowEmptyButTheRefusalSaysWhy) {
    ASSERT_TRUE(StartServer());
    std::unique_ptr<CFtpConnection> ftp = Connect();
    ASSERT_TRUE(ftp);
    for (bool sorted : {true, false}) {
        const RemoteListing empty = List(*ftp, "/home/u/empty", sorted);
        EXPECT_EQ(ChildrenOf(empty), (Children{{"::Empty::", 7}}));
        EXPECT_TRUE(empty.empty);
        EXPECT_FALSE(empty.failed);
        EXPECT_FALSE(empty.robotsFound);
        EXPECT_EQ(lines, (std::vector<std::string>{"Loading directory information for "
                                                   "/home/u/empty/*\r\nAwaiting Response from "
                                                   "Server...",
                                                   "There are no files in this directory."}));
        const RemoteListing refused = List(*ftp, "/home/u/missing", sorted);
        EXPECT_EQ(ChildrenOf(refused), (Children{{"::Empty::", 7}}));
        EXPECT_TRUE(refused.failed);
        // Three lines: the loading line, the no-files line, then the error with the server's 550
        // reply.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1], "There are no files in this directory.");
        EXPECT_TRUE(lines[2].starts_with(
            "ERROR: The server refused to open the folder. The server said: 550 "))
            << lines[2];
    }
}

TEST_F(RemoteListerTest, RobotsTxtInAnyCaseAndCommonDocumentRoots) {
    // The roots file holds a comment line, public_html, and a padded upper-case WWW; the home
    // listing below may match either entry.
    sandbox.WriteFile("vroots.dat", "// names\r\npublic_html\r\n  WWW \r\n");
    ASSERT_TRUE(StartServer());
    std::unique_ptr<CFtpConnection> ftp = Connect();
    ASSERT_TRUE(ftp);
    // ROBOTS.TXT in upper case counts as robots.txt with picture 7, while Robots.txt.old does not
    // and gets 5.
    const RemoteListing upper = List(*ftp, "/home/u/public_html", true, true);
    EXPECT_TRUE(upper.robotsFound);
    EXPECT_FALSE(upper.commonRootFound);
    EXPECT_EQ(ChildrenOf(upper), (Children{{"img", 1}, {"ROBOTS.TXT", 7}, {"Robots.txt.old", 5}}));

    // Without the check no common root is looked for, so the name stays empty even where one
    // exists.
    for (bool check : {true, false}) {
        const RemoteListing home = List(*ftp, "/home/u", true, check);
        EXPECT_EQ(home.commonRootFound, check);
        EXPECT_FALSE(home.robotsFound);
        EXPECT_TRUE(check ? home.commonRootName == "public_html" || home.commonRootName == "www"
                          : home.commonRootName.empty())
            << home.commonRootName;
    }
    // Both names exist in docs; sorted order puts b first, server order puts logo.gif first.
    sandbox.WriteFile("vroots.dat", "logo.gif\r\nb\r\n");
    // The first name in the order shown.
    EXPECT_EQ(List(*ftp, "/home/u/docs", true, true).commonRootName, "b");
    EXPECT_EQ(List(*ftp, "/home/u/docs", false, true).commonRootName, "logo.gif");
}

TEST_F(RemoteListerTest, LinksListAsDirectoriesAndALinkToAFileAsEmpty) {
    std::string error;
    // vsftpd with an anonymous logon; every path is prefixed with the folder the server starts in.
    server = FtpTestServer::StartVsftpd(site.Root(), sandbox.Scratch() + "vsftpd/", error);
    ASSERT_TRUE(server) << error;
    Result<std::unique_ptr<CFtpConnection>> opened =
        CFtpConnection::Open({"127.0.0.1", server->Port(), "", ""}, FtpTimeouts{5, 5, 5});
    ASSERT_TRUE(opened) << opened.status().text();
    CFtpConnection& ftp = **opened;
    const std::string top = *ftp.GetCurrentDirectory();
    const RemoteListing home = List(ftp, top + "/home/u", true, false, true, top + "/home/u");
    const Children children = ChildrenOf(home);
    // Both links list as directories with picture 1, whatever they point to.
    EXPECT_NE(std::find(children.begin(), children.end(), std::make_pair(std::string("www"), 1)),
              children.end());
    EXPECT_NE(
        std::find(children.begin(), children.end(), std::make_pair(std::string("start.htm"), 1)),
        children.end());
    // Listing through the www link reaches its target, where robots.txt is found.
    const RemoteListing throughLink = List(ftp, RemotePathOf({"www"}, top + "/home/u"), true);
    EXPECT_TRUE(throughLink.robotsFound);
    const RemoteListing fileLink = List(ftp, RemotePathOf({"start.htm"}, top + "/home/u"), true);
    EXPECT_EQ(ChildrenOf(fileLink), (Children{{"::Empty::", 7}}));
    EXPECT_TRUE(fileLink.failed);
}

TEST_F(RemoteListerTest, AnEmptyDocumentRootListsTheServersTop) {
    ASSERT_TRUE(StartServer());
    std::unique_ptr<CFtpConnection> ftp = Connect();
    ASSERT_TRUE(ftp);
    const RemoteListing top = List(*ftp, RootItemText(""), true, false, true, "");
    EXPECT_EQ(lines[0], "Loading directory information for /*\r\nAwaiting Response from Server...");
    EXPECT_EQ(ChildrenOf(top), (Children{{"home", 1}, {"pub", 1}}));
    // Below a root of "/" the item paths double the slash; the server still finds them.
    const RemoteListing pub = List(*ftp, RemotePathOf({"home", "u", "docs"}, "/"), true);
    // The five entries of docs, as in the first test.
    EXPECT_EQ(pub.children.size(), 5u);
}

}  // namespace
