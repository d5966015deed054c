/*
 * Drives CFtpConnection against local test servers set up by FtpServerTest. It covers logon,
 * directory changes, listings over MLSD or LIST, byte-exact transfers and the fallback to active
 * mode. It also covers the refusal of text that could inject FTP commands, of calls that overlap
 * or follow Close, and time-outs and cancellation. Each test starts a server over the shared site
 * and sandbox and opens a connection with Open. Results are Result or Status values whose text
 * carries the server's reply or libcurl's message.
 */
#include "remote/ftp_connection.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

#include "elapsed_time.h"
#include "ftp_server_test.h"
#include "silent_listener.h"

namespace {

// Names without the dot entries, in the order the server sent them, so whole listings can be
// compared.
std::vector<std::string> NamesOf(const std::vector<FtpListEntry>& entries) {
    std::vector<std::string> names;
    for (const FtpListEntry& entry : entries)
        if (!entry.isDots) names.push_back(entry.name);
    return names;
}

// Returns the first entry with exactly this name, or null if there is none.
const FtpListEntry* Find(const std::vector<FtpListEntry>& entries, const std::string& name) {
    for (const FtpListEntry& entry : entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

class FtpConnectionTest : public FtpServerTest {
protected:
    // Starts a server with these options into the shared server member and returns it.
    FtpTestServer& Pyftpdlib(FtpTestServer::Options options = {}) {
        StartServer(std::move(options));
        return *server;
    }

    // Opens a connection to the current server with the shared time-outs. A failure is recorded
    // with its status text and gives null, so callers assert the pointer first.
    std::unique_ptr<CFtpConnection> Open(const std::string& user = "u",
                                         const std::string& password = "secret") {
        Result<std::unique_ptr<CFtpConnection>> opened =
            CFtpConnection::Open({"127.0.0.1", server->Port(), user, password}, timeouts);
        if (!opened) {
            ADD_FAILURE() << opened.status().text();
            return nullptr;
        }
        return std::move(*opened);
    }

    // Five seconds for each of the three time-outs; single tests lower or raise them before
    // calling Open.
    FtpTimeouts timeouts{5, 5, 5};
};

TEST_F(FtpConnectionTest, NamedLogonStartsInTheLoginDirectoryAndAnonymousAtTheTop) {
    Pyftpdlib();
    std::unique_ptr<CFtpConnection> named = Open();
    ASSERT_TRUE(named);
    EXPECT_EQ(*named->GetCurrentDirectory(), "/home/u");
    // The default server offers MLSD, so it is used instead of LIST.
    EXPECT_TRUE(named->UsesMlsd());
    // An empty user and password log on anonymously.
    std::unique_ptr<CFtpConnection> anonymous = Open("", "");
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(*anonymous->GetCurrentDirectory(), "/");
}

TEST_F(FtpConnectionTest, FailedLogonsCarryTheServersOrLibcurlsWords) {
    Pyftpdlib();
    Result<std::unique_ptr<CFtpConnection>> denied =
        CFtpConnection::Open({"127.0.0.1", server->Port(), "u", "wrong"}, timeouts);
    ASSERT_FALSE(denied);
    EXPECT_EQ(denied.status().code(), CURLE_LOGIN_DENIED);
    EXPECT_EQ(denied.status().text().substr(0, 3), "530") << denied.status().text();
    // The error text must not echo the password.
    EXPECT_EQ(denied.status().text().find("wrong"), std::string::npos);

    const int closedPort = server->Port();
    // Dropping the server closes its port, so the next attempt is refused outright.
    server.reset();
    Result<std::unique_ptr<CFtpConnection>> refused =
        CFtpConnection::Open({"127.0.0.1", closedPort, "", ""}, timeouts);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.status().code(), CURLE_COULDNT_CONNECT);
    // The refusal message names the port that was tried.
    EXPECT_NE(refused.status().text().find(std::to_string(closedPort)), std::string::npos)
        << refused.status().text();
}

TEST_F(FtpConnectionTest, AServerThatNeverAnswersTimesOut) {
    SilentListener silent;
    ASSERT_NE(silent.Port(), 0);
    // With every time-out at one second, a server that never replies must end the logon with a
    // libcurl time-out and a non-empty message.
    Result<std::unique_ptr<CFtpConnection>> opened =
        CFtpConnection::Open({"127.0.0.1", silent.Port(), "", ""}, FtpTimeouts{1, 1, 1});
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.status().code(), CURLE_OPERATION_TIMEDOUT) << opened.status().text();
    EXPECT_FALSE(opened.status().text().empty());
}

TEST_F(FtpConnectionTest, ChangesDirectoryAbsoluteOrRelativeAndKeepsItOnFailure) {
    Pyftpdlib();
    std::unique_ptr<CFtpConnection> ftp = Open();
    ASSERT_TRUE(ftp);
    // A relative name is resolved against the login directory.
    ASSERT_TRUE(ftp->SetCurrentDirectory("docs"));
    EXPECT_EQ(*ftp->GetCurrentDirectory(), "/home/u/docs");
    ASSERT_TRUE(ftp->SetCurrentDirectory("/pub"));
    EXPECT_EQ(*ftp->GetCurrentDirectory(), "/pub");
    // A failed change reports the server's 550 and leaves the current directory as it was.
    const Status missing = ftp->SetCurrentDirectory("/home/u/missing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.text().substr(0, 3), "550") << missing.text();
    EXPECT_EQ(*ftp->GetCurrentDirectory(), "/pub");
}

TEST_F(FtpConnectionTest, ListsInTheServersOrderWithMlsdOrList) {
    // The same listing runs once with MLSD offered and once without; both must agree on names,
    // order and directory flags.
    for (bool mlsd : {true, false}) {
        SCOPED_TRACE(mlsd ? "MLSD" : "LIST");
        FtpTestServer::Options options;
        options.mlsd = mlsd;
        Pyftpdlib(options);
        std::unique_ptr<CFtpConnection> ftp = Open();
        ASSERT_TRUE(ftp);
        EXPECT_EQ(ftp->UsesMlsd(), mlsd);
        Result<std::vector<FtpListEntry>> entries = ftp->FindFiles("/home/u/docs/*");
        ASSERT_TRUE(entries) << entries.status().text();
        EXPECT_EQ(NamesOf(*entries),
                  (std::vector<std::string>{"index.htm", "a", "robots.txt", "logo.gif", "b"}));
        EXPECT_TRUE(Find(*entries, "a")->isDirectory);
        EXPECT_FALSE(Find(*entries, "index.htm")->isDirectory);

        // An empty directory lists successfully with no names rather than as an error.
        Result<std::vector<FtpListEntry>> empty = ftp->FindFiles("/home/u/empty/*");
        ASSERT_TRUE(empty) << empty.status().text();
        EXPECT_TRUE(NamesOf(*empty).empty());

        Result<std::vector<FtpListEntry>> missing = ftp->FindFiles("/home/u/missing/*");
        ASSERT_FALSE(missing);
        EXPECT_EQ(missing.status().text().substr(0, 3), "550") << missing.status().text();
    }
}

TEST_F(FtpConnectionTest, NamesWithBlanksAndUrlCharactersAreListedAndFetched) {
    // The path holds a blank, a ";type=" suffix, a hash and a question mark, each of which would
    // change a URL's meaning unless escaped.
    site.Write("home/u/odd dir;type=a/#1 ?.txt", "odd");
    Pyftpdlib();
    std::unique_ptr<CFtpConnection> ftp = Open();
    ASSERT_TRUE(ftp);
    Result<std::vector<FtpListEntry>> entries = ftp->FindFiles("odd dir;type=a/*");
    ASSERT_TRUE(entries) << entries.status().text();
    EXPECT_EQ(NamesOf(*entries), std::vector<std::string>{"#1 ?.txt"});
    const std::string local = sandbox.Scratch() + "odd.txt";
    ASSERT_TRUE(ftp->GetFile("/home/u/odd dir;type=a/#1 ?.txt", local));
    EXPECT_EQ(ReadBytes(local), "odd");
}

TEST_F(FtpConnectionTest, VsftpdListsWithListAndShowsLinksAsDirectories) {
    std::string error;
    // vsftpd serves the same site and offers no MLSD, so listings go through LIST.
    server = FtpTestServer::StartVsftpd(site.Root(), sandbox.Scratch() + "vsftpd/", error);
    ASSERT_TRUE(server) << error;
    std::unique_ptr<CFtpConnection> ftp = Open("", "");
    ASSERT_TRUE(ftp);
    EXPECT_FALSE(ftp->UsesMlsd());
    // Without root rights vsftpd cannot change its root: the site sits below its login directory.
    const std::string top = *ftp->GetCurrentDirectory();
    Result<std::vector<FtpListEntry>> home = ftp->FindFiles(top + "/home/u/*");
    ASSERT_TRUE(home) << home.status().text();
    const FtpListEntry* www = Find(*home, "www");
    ASSERT_TRUE(www);
    // A link to a folder is flagged both as a directory and as a link, and it keeps its target.
    EXPECT_TRUE(www->isDirectory && www->isLink);
    EXPECT_EQ(www->linkTarget, "public_html");
    const FtpListEntry* start = Find(*home, "start.htm");
    ASSERT_TRUE(start);
    // start.htm is a link to a file, yet it is flagged as a directory as well.
    EXPECT_TRUE(start->isDirectory);

    Result<std::vector<FtpListEntry>> throughLink = ftp->FindFiles(top + "/home/u/www/*");
    ASSERT_TRUE(throughLink) << throughLink.status().text();
    // Listing through the link shows the target folder's contents.
    EXPECT_TRUE(Find(*throughLink, "ROBOTS.TXT"));
    // A link to a file cannot be entered: the listing fails with the server's reply.
    Result<std::vector<FtpListEntry>> fileLink = ftp->FindFiles(top + "/home/u/start.htm/*");
    ASSERT_FALSE(fileLink);
    EXPECT_EQ(fileLink.status().text().substr(0, 3), "550");
}

// Both ways the bytes travel unchanged, line ends included: what the server stores is what the
// program decided, whichever server it is.
TEST_F(FtpConnectionTest, TransfersKeepEveryByte) {
    Pyftpdlib();
    std::unique_ptr<CFtpConnection> ftp = Open();
    ASSERT_TRUE(ftp);
    ASSERT_TRUE(ftp->SetCurrentDirectory("/home/u/docs"));
    // The data holds CR LF, a bare LF, a lone CR before CR LF and a 0xFF byte, and an ASCII-mode
    // transfer would alter some of these.
    const std::string bytes = "User-agent: *\r\nDisallow: /a/\r\n\na\r\r\nb\n\xFF";
    ASSERT_TRUE(ftp->PutBytes(bytes, "robots.txt"));
    EXPECT_EQ(site.Read("home/u/docs/robots.txt"), bytes);

    const std::string fetched = sandbox.Scratch() + "fetched.txt";
    // The old file is longer than the download, so an exact match shows the file was truncated and
    // not overwritten in place.
    WriteBytes(fetched, "old contents that are longer than the new ones, and longer still");
    ASSERT_TRUE(ftp->GetFile("robots.txt", fetched));
    EXPECT_EQ(ReadBytes(fetched), bytes);
    const Status missing = ftp->GetFile("gone.txt", fetched);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.text().substr(0, 3), "550") << missing.text();
}

TEST_F(FtpConnectionTest, AServerThatRefusesPassiveModeGetsActiveDataConnections) {
    FtpTestServer::Options options;
    // The server refuses passive mode, so the listing can only succeed if the connection switches
    // to active data connections.
    options.passive = false;
    Pyftpdlib(options);
    std::unique_ptr<CFtpConnection> ftp = Open();
    ASSERT_TRUE(ftp);
    Result<std::vector<FtpListEntry>> entries = ftp->FindFiles("/home/u/docs/*");
    ASSERT_TRUE(entries) << entries.status().text();
    EXPECT_EQ(NamesOf(*entries).size(), 5u);
    EXPECT_TRUE(ftp->UsesActiveMode());
}

TEST_F(FtpConnectionTest, TextWithLineBreaksOrNulNeverReachesTheServer) {
    Pyftpdlib();
    std::unique_ptr<CFtpConnection> ftp = Open();
    ASSERT_TRUE(ftp);
    const std::string local = sandbox.Scratch() + "x";
    WriteBytes(local, "x");
    // Each bad name would either end the command line early or smuggle in a second command such as
    // DELE.
    for (const std::string& bad : {std::string("docs\r\nDELE robots.txt"), std::string("docs\n"),
                                   std::string("do\0cs", 5)}) {
        EXPECT_EQ(ftp->SetCurrentDirectory(bad).code(), CFtpConnection::kUnsafeText);
        EXPECT_EQ(ftp->FindFiles(bad + "/*").status().code(), CFtpConnection::kUnsafeText);
        EXPECT_EQ(ftp->GetFile(bad, local).code(), CFtpConnection::kUnsafeText);
        EXPECT_EQ(ftp->PutBytes("x", bad).code(), CFtpConnection::kUnsafeText);
    }
    // Nothing was sent: the directory and the remote file are unchanged.
    EXPECT_EQ(*ftp->GetCurrentDirectory(), "/home/u");
    EXPECT_EQ(site.Read("home/u/docs/robots.txt"), "User-agent: *\r\nDisallow: /a/\r\n");
    // Host names with a user part, a path, a line break, or nothing at all are refused before any
    // connection is made.
    for (const std::string& host : {std::string("evil@127.0.0.1"), std::string("127.0.0.1/x"),
                                    std::string("127.0.0.1\r\n"), std::string()}) {
        EXPECT_EQ(CFtpConnection::Open({host, server->Port(), "", ""}, timeouts).status().code(),
                  CFtpConnection::kUnsafeText)
            << host;
    }
    // A user name carrying a line break is refused as well.
    EXPECT_EQ(CFtpConnection::Open({"127.0.0.1", server->Port(), "u\r\nDELE x", "p"}, timeouts)
                  .status()
                  .code(),
              CFtpConnection::kUnsafeText);
}

TEST_F(FtpConnectionTest, ACallWhileAnotherRunsOnTheConnectionIsRefused) {
    Pyftpdlib();
    std::unique_ptr<CFtpConnection> ftp = Open();
    ASSERT_TRUE(ftp);
    // The download opens a named pipe, which blocks until this thread opens it to read: from
    // then on the download is running on the other thread.
    const std::string pipe = sandbox.Scratch() + "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    Status downloaded;
    std::thread worker([&] { downloaded = ftp->GetFile("docs/robots.txt", pipe); });
    const int fd = ::open(pipe.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // Calls made while the download holds the connection must fail with kInUse and not wait. If
    // they waited, this thread would never drain the pipe and the test would hang.
    EXPECT_EQ(ftp->GetCurrentDirectory().status().code(), CFtpConnection::kInUse);
    EXPECT_EQ(ftp->FindFiles("/*").status().code(), CFtpConnection::kInUse);
    std::string bytes;
    char buffer[256];
    // Reading the pipe to its end lets the download finish, so the worker can be joined.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    ::close(fd);
    worker.join();
    EXPECT_TRUE(downloaded) << downloaded.text();
    EXPECT_EQ(bytes, "User-agent: *\r\nDisallow: /a/\r\n");
    // After the overlap the connection works again and is still in the login directory.
    EXPECT_EQ(*ftp->GetCurrentDirectory(), "/home/u");
}

TEST_F(FtpConnectionTest, AClosedConnectionRefusesEveryCall) {
    Pyftpdlib();
    std::unique_ptr<CFtpConnection> ftp = Open();
    ASSERT_TRUE(ftp);
    // After Close, each call returns kClosed instead of using the connection.
    ftp->Close();
    EXPECT_FALSE(ftp->IsOpen());
    EXPECT_EQ(ftp->GetCurrentDirectory().status().code(), CFtpConnection::kClosed);
    EXPECT_EQ(ftp->SetCurrentDirectory("/").code(), CFtpConnection::kClosed);
    EXPECT_EQ(ftp->FindFiles("/*").status().code(), CFtpConnection::kClosed);
}

// The reply time-out measures the server's silence only: a request after a pause longer than it
// (the user answering a question) is answered as any other.
TEST_F(FtpConnectionTest, APauseLongerThanTheReplyTimeOutIsNoSilence) {
    Pyftpdlib();
    // One-second time-outs, set before Open so that the connection takes them.
    timeouts = {1, 1, 1};
    std::unique_ptr<CFtpConnection> ftp = Open();
    ASSERT_TRUE(ftp);
    ASSERT_TRUE(ftp->FindFiles("/home/u/docs/*"));
    ASSERT_TRUE(ftp->SetCurrentDirectory("/home/u/docs"));
    for (int round = 0; round < 2; ++round) {
        // Each pause is half a second longer than the reply time-out.
        LetTimePass(std::chrono::milliseconds(1500));
        const Status changed = ftp->SetCurrentDirectory("/home/u/docs");
        EXPECT_TRUE(changed) << changed.text();
        LetTimePass(std::chrono::milliseconds(1500));
        // After each pause, both a command and an upload must succeed.
        const Status sent = ftp->PutBytes("User-agent: *\r\n", "after-a-pause.txt");
        EXPECT_TRUE(sent) << sent.text();
    }
    EXPECT_EQ(site.Read("home/u/docs/after-a-pause.txt"), "User-agent: *\r\n");
}

// A call that waits for a server which stopped answering ends at once when its owner cancels it,
// and the connection is dropped without a QUIT that the server would never answer.
TEST_F(FtpConnectionTest, ACancelledCallEndsAtOnceAndDropsTheConnectionUnsaid) {
    FtpTestServer::Options options;
    // The server stops answering once it receives CWD, so the worker's change blocks.
    options.freezeOn = "CWD";
    Pyftpdlib(options);
    std::atomic<bool> cancel{false};
    Result<std::unique_ptr<CFtpConnection>> opened = CFtpConnection::Open(
        {"127.0.0.1", server->Port(), "u", "secret", {}, &cancel}, FtpTimeouts{600, 600, 600});
    ASSERT_TRUE(opened) << opened.status().text();
    CFtpConnection& ftp = **opened;
    Status changed;
    std::thread worker([&] { changed = ftp.SetCurrentDirectory("/home/u/docs"); });
    // Cancel only after the server reports it froze on CWD, so the call is certainly waiting.
    ASSERT_TRUE(server->WaitForOutput("frozen CWD"));
    cancel = true;
    worker.join();
    EXPECT_EQ(changed.code(), CFtpConnection::kCancelled) << changed.text();
    ftp.Close();
    EXPECT_FALSE(ftp.IsOpen());
    // The server logs that the client left without QUIT, which shows that Close sent none after
    // the cancel.
    EXPECT_TRUE(server->WaitForOutput("closed without quit"));
}

}  // namespace
