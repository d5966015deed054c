// The remote site without any window, against real servers: logon and logoff, the listings and
// the walk down the document root, the document-root offer and the reconnect, upload and
// download of robots.txt, and what happens when a server fails or is slow.
#include "remote/remote_site.h"

#include <filesystem>

#include "elapsed_time.h"
#include "remote/robots_transfer.h"
#include "remote_site_fixture.h"
#include "test_certificate.h"

namespace {

using Lines = std::vector<std::string>;

// ---- Logon, listings, logoff

TEST_F(RemoteSiteTest, AnonymousLogonListsTheTopAndLogoffEndsIt) {
    ASSERT_TRUE(StartServer());
    LogOn("");
    EXPECT_EQ(
        driver.lines,
        (Lines{"Connecting to 127.0.0.1 annonymously", "Connected to FTP Server",
               "The connection is not encrypted: the server does not offer TLS.",
               "Loading remote file structure...", "Preparing FTP find connection to server.",
               "Loading directory information for //*", "Awaiting Response from Server...",
               "Connected to Server.  Processing File Structure.", "Reading Directory [home]...",
               "Reading Directory [pub]...", "Processing Sub Directories...",
               "Done.  0 file(s) and 2 subs in directory."}));
    EXPECT_EQ(driver.tree, (Lines{"root /", "listed  (walk)"}));
    EXPECT_EQ(driver.ChildrenOf({}), (Lines{"home 1", "pub 1"}));
    EXPECT_TRUE(driver.state.loggedOn);
    EXPECT_TRUE(driver.state.connected);
    EXPECT_EQ(driver.state.server, Host());
    EXPECT_FALSE(driver.state.security.IsEncrypted());
    EXPECT_EQ(driver.state.security.Description(), "FTP, not encrypted");
    EXPECT_FALSE(driver.state.robotsFound);
    EXPECT_TRUE(driver.messages.empty());

    Remote().Logoff();
    driver.WaitIdle(Remote());
    EXPECT_EQ(driver.lines.back(), "Disconnected from FTP Server");
    EXPECT_EQ(driver.tree.back(), "no connection");
    EXPECT_FALSE(driver.state.loggedOn);
    EXPECT_FALSE(driver.state.connected);
}

// The new tree walks down the document root's own path from its root item: a directory of that
// name is listed and expanded, a file of that name ends the walk selected.
TEST_F(RemoteSiteTest, TheLogonWalksDownTheDocumentRootsOwnPath) {
    site.MakeDirectory("home/u/home/docs");
    site.Write("home/u/home/u", "");
    ASSERT_TRUE(StartServer());
    LogOn();
    EXPECT_EQ(driver.tree,
              (Lines{"root /home/u", "listed  (walk)", "listed home/ (walk)", "walk home u"}));
    EXPECT_EQ(driver.ChildrenOf({"home"}), (Lines{"docs 1", "u 2"}));
}

// The edge-case directory in both orders: directories first when sorted, the server's own order
// otherwise; robots.txt gets the robot only when sorted, and is seen either way.
TEST_F(RemoteSiteTest, ListingsInBothOrdersAndRobotsTxtSeen) {
    ASSERT_TRUE(StartServer());
    const struct {
        bool sorted;
        Lines children;
        Lines tail;
    } cases[] = {
        {true,
         {"a 1", "b 1", "index.htm 3", "robots.txt 7", "logo.gif 2"},
         {"Reading File [index.htm]...", "Reading Directory [a]...", "Reading File [robots.txt]...",
          "Reading File [logo.gif]...", "Reading Directory [b]...", "Processing Sub Directories...",
          "Done.  3 file(s) and 2 subs in directory."}},
        {false,
         {"index.htm 3", "a 1", "robots.txt 5", "logo.gif 2", "b 1"},
         {"Reading [index.htm]...", "Reading [a]...", "Reading [robots.txt]...",
          "Reading [logo.gif]...", "Reading [b]...", "Processing Child Directories...",
          "Done.  3 file(s) and 2 subs in directory."}},
    };
    LogOn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sorted ? "sorted" : "server order");
        driver.lines.clear();
        Remote().SetSortedListings(c.sorted);
        List({"docs"});
        EXPECT_EQ(driver.ChildrenOf({"docs"}), c.children);
        const Lines lines = driver.LinesFrom("Connected to Server.  Processing File Structure.");
        EXPECT_EQ(Lines(lines.begin() + 1, lines.end()), c.tail);
        EXPECT_EQ(driver.lines.front(), "Loading directory information for /home/u/docs/*");
        EXPECT_TRUE(driver.state.robotsFound);
    }
    List({"empty"});
    EXPECT_EQ(driver.ChildrenOf({"empty"}), Lines{"::Empty:: 7"});
    EXPECT_EQ(driver.lines.back(), "There are no files in this directory.");
    EXPECT_FALSE(driver.state.robotsFound) << "the last listing decides";
}

// A refused logon says so in plain words with the server's reply after them, leaves no
// connection, and the next logon works.
TEST_F(RemoteSiteTest, ARefusedLogonSaysWhyAndTheNextOneWorks) {
    ASSERT_TRUE(StartServer());
    FtpLogonInfo wrong = Info(Host());
    wrong.strPassword = "wrong";
    LogOn(wrong);
    ASSERT_EQ(driver.messages.size(), 1u);
    EXPECT_TRUE(driver.messages[0].text.starts_with(
        "The server refused the user name or password.\n\nThe server said: 530 "))
        << driver.messages[0].text;
    EXPECT_EQ(driver.messages[0].title, "Vantor");
    EXPECT_TRUE(driver.lines.back().starts_with(
        "ERROR: The server refused the user name or password. The server said: 530 "))
        << driver.lines.back();
    EXPECT_EQ(driver.tree, Lines{"no connection"});
    EXPECT_FALSE(driver.state.loggedOn);

    LogOn();
    EXPECT_TRUE(driver.state.loggedOn);
    EXPECT_EQ(driver.tree.back().substr(0, 6), "listed");
}

// A certificate that fails the check is asked about through the question host before anything
// else is sent; trusted, the logon is encrypted and the state says how.
TEST_F(RemoteSiteTest, TheCertificateQuestionGoesToTheHostAndTheStateSaysTls) {
    TestCertificate certificate;
    std::string error;
    ASSERT_TRUE(certificate.Make(sandbox.Scratch() + "tls", "site", {}, error)) << error;
    server = FtpTestServer::StartVsftpd(
        TlsServerOptions(site.Root(), sandbox.Scratch() + "vsftpd", certificate), error);
    ASSERT_TRUE(server) << error;

    driver.trustAnswers = {CertificateQuestion::Answer{}};
    LogOn("");
    ASSERT_EQ(driver.trustAsked.size(), 1u);
    EXPECT_EQ(driver.trustAsked[0].certificate.Fingerprint(), certificate.Fingerprint());
    EXPECT_EQ(driver.lines.back(),
              "ERROR: The logon was cancelled: the server's certificate was not trusted.");
    EXPECT_TRUE(driver.messages.empty()) << "the user has just said no";
    EXPECT_EQ(server->ProtocolLog().find("\"PASS"), std::string::npos);
    EXPECT_FALSE(driver.state.loggedOn);

    driver.trustAnswers = {CertificateQuestion::Answer{true, false}};
    LogOn("");
    EXPECT_TRUE(driver.state.loggedOn);
    EXPECT_TRUE(driver.state.security.IsEncrypted());
    EXPECT_EQ(driver.state.security.Description(), "FTP over TLS 1.3");
    EXPECT_TRUE(driver.Has("Secure connection (TLS 1.3)"));
}

// ---- The document-root offer

// "Check for Common Document Roots": the first listing that shows a name of vroots.dat offers
// it once; Yes waits for the reconnect, which logs on again with the root below the login
// directory; No asks no more during that logon; the server's own directory never asks.
TEST_F(RemoteSiteTest, TheDocumentRootOfferAndTheReconnect) {
    sandbox.WriteFile("vroots.dat", "// names\r\n\r\n  webroot  \r\nhtdocs\r\n");
    site.MakeDirectory("home/u/WEBROOT/img");
    site.Write("home/u/WEBROOT/robots.txt", "User-agent: *\r\n");
    ASSERT_TRUE(StartServer());
    FtpLogonInfo checking = Info(Host());
    checking.bCheckCommonRoots = true;

    driver.rootAnswers = {true};
    LogOn(checking);
    EXPECT_EQ(driver.rootAsked, Lines{"WEBROOT"});
    EXPECT_EQ(driver.tree, (Lines{"root /home/u", "listed  (walk)", "accepted WEBROOT"}));
    EXPECT_EQ(driver.lines.back(), "Resetting Connection with FTP Server...");
    EXPECT_TRUE(driver.state.loggedOn);
    EXPECT_TRUE(driver.state.connected) << "the old connection waits for the reconnect";

    // The window's timer asks for the reconnect two seconds later.
    driver.tree.clear();
    Remote().Reconnect();
    driver.WaitIdle(Remote());
    EXPECT_TRUE(driver.Has("Connecting to FTP server with a new document root..."));
    EXPECT_EQ(driver.tree, (Lines{"root /home/u/WEBROOT", "listed  (walk)"}));
    EXPECT_EQ(driver.ChildrenOf({}), (Lines{"img 1", "robots.txt 7"}));
    EXPECT_TRUE(driver.state.loggedOn);
    EXPECT_EQ(driver.rootAsked.size(), 1u) << "offered once a logon";

    // No: nothing changes, and no listing asks again during this logon.
    driver.rootAnswers = {false};
    LogOn(checking);
    EXPECT_EQ(driver.rootAsked.size(), 2u);
    EXPECT_EQ(driver.tree.back(), "listed  (walk)");
    List({"WEBROOT"});
    List({"WEBROOT"});
    EXPECT_EQ(driver.rootAsked.size(), 2u);

    // The server's own directory as the root never asks (an unexpected question fails).
    LogOn();
    EXPECT_EQ(driver.rootAsked.size(), 2u);
}

// ---- Upload and download

// Right after logon the directory last listed is compared with the document root; the three
// answers to Upload Location. The bytes on the server are the bytes given.
TEST_F(RemoteSiteTest, AnUploadAsksWhereWhenTheDirectoryIsNotTheRoot) {
    ASSERT_TRUE(StartServer());
    const std::string liveDocs = site.Read("home/u/docs/robots.txt");
    const struct {
        UploadChoice choice;
        const char* file;  // where the upload lands, nullptr for none
        const char* directory;
        const char* done;
    } cases[] = {
        {UploadChoice::kToDocumentRoot, "home/u/robots.txt", "/home/u",
         "Done. robots.txt uploaded to /home/u."},
        {UploadChoice::kToCurrentDirectory, "home/u/docs/robots.txt", "/home/u/docs",
         "Done. robots.txt uploaded to /home/u/docs."},
        {UploadChoice::kCancelled, nullptr, "/home/u/docs", nullptr},
    };
    LogOn();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        std::filesystem::remove(site.Root() + "/home/u/robots.txt");
        site.Write("home/u/docs/robots.txt", liveDocs);
        List({"docs"});
        driver.lines.clear();
        driver.locationAnswers = {c.choice};
        const UploadResult& result = Upload();
        ASSERT_EQ(driver.locationAsked.size(), 1u);
        EXPECT_EQ(driver.locationAsked.back().documentRoot, "/home/u");
        EXPECT_EQ(driver.locationAsked.back().currentDirectory, "/home/u/docs");
        driver.locationAsked.clear();
        EXPECT_EQ(result.origin, (RemoteOrigin{c.directory, "robots.txt"}));
        if (c.file) {
            EXPECT_EQ(result.outcome, UploadResult::Outcome::kSent);
            EXPECT_EQ(site.Read(c.file), kRobotsBytes);
            EXPECT_EQ(driver.lines.back(), c.done);
        } else {
            EXPECT_EQ(result.outcome, UploadResult::Outcome::kCancelled);
            EXPECT_EQ(driver.lines, Lines{});
            EXPECT_FALSE(std::filesystem::exists(site.Root() + "/home/u/robots.txt"));
        }
        if (c.choice != UploadChoice::kToCurrentDirectory) {
            EXPECT_EQ(site.Read("home/u/docs/robots.txt"), liveDocs);
        }
    }
}

// A robots.txt downloaded from the document root goes back there without a question, under the
// letter case of its name; the download leaves nothing in the temporary folder but the file the
// window loads.
TEST_F(RemoteSiteTest, ADownloadedFileGoesBackWhereItCameFrom) {
    ASSERT_TRUE(StartServer());
    LogOn("u", "public_html");
    ASSERT_TRUE(driver.state.robotsFound);
    driver.lines.clear();
    const DownloadResult& fetched = Download("ROBOTS.TXT");
    EXPECT_EQ(driver.lines,
              (Lines{"Downloading /home/u/public_html/ROBOTS.TXT", "Download Complete."}));
    ASSERT_EQ(fetched.outcome, DownloadResult::Outcome::kFetched);
    EXPECT_EQ(fetched.origin, (RemoteOrigin{"/home/u/public_html/", "ROBOTS.TXT"}));
    EXPECT_EQ(ReadBytes(fetched.localPath), "User-agent: *\r\n");
    EXPECT_EQ(fetched.size, 15u);
    EXPECT_EQ(Leftovers().size(), 1u);
    std::filesystem::remove(fetched.localPath);

    const UploadResult& sent = Upload(fetched.origin);
    EXPECT_EQ(sent.outcome, UploadResult::Outcome::kSent);
    EXPECT_TRUE(driver.locationAsked.empty());
    // The directory of the download was the document root, which the upload names without its
    // final "/".
    EXPECT_EQ(sent.origin, (RemoteOrigin{"/home/u/public_html", "ROBOTS.TXT"}));
    EXPECT_EQ(driver.lines.back(), "Done. ROBOTS.TXT uploaded to /home/u/public_html.");
    EXPECT_EQ(site.Read("home/u/public_html/ROBOTS.TXT"), kRobotsBytes);
    EXPECT_FALSE(std::filesystem::exists(site.Root() + "/home/u/public_html/robots.txt"));
}

// A file gone from the server, a file with NUL bytes and a long one.
TEST_F(RemoteSiteTest, DownloadsThatFailAreRefusedOrAreLong) {
    ASSERT_TRUE(StartServer());
    LogOn("u", "docs");
    std::filesystem::remove(site.Root() + "/home/u/docs/robots.txt");
    const DownloadResult& gone = Download();
    EXPECT_EQ(gone.outcome, DownloadResult::Outcome::kFailed);
    EXPECT_TRUE(gone.message.starts_with(
        "Could not download Exclusion File.\n\nThe file is not on the server.\n\nThe server "
        "said: 550 "))
        << gone.message;
    EXPECT_EQ(driver.lines.back(), "Download Complete.");

    site.Write("home/u/docs/robots.txt", std::string("User-agent: *\r\nDisallow: /\0/\r\n", 29));
    const DownloadResult& nul = Download();
    EXPECT_EQ(nul.outcome, DownloadResult::Outcome::kRefused);
    EXPECT_EQ(nul.message, CRobotsTransfer::RefusedMessage("it holds NUL bytes"));
    EXPECT_EQ(Leftovers(), Lines{});

    std::string lines = "User-agent: *\r\n";
    while (lines.size() <= CRobotsTransfer::kCrawlerReadBytes)
        lines += "Disallow: /" + std::to_string(lines.size()) + "/\r\n";
    site.Write("home/u/docs/robots.txt", lines);
    const DownloadResult& big = Download();
    EXPECT_EQ(big.outcome, DownloadResult::Outcome::kFetched);
    EXPECT_EQ(big.size, lines.size());
    EXPECT_NE(CRobotsTransfer::SizeNotice(big.size), "");
}

// ---- Faults

class RemoteSiteFaultTest : public RemoteSiteTest {
protected:
    // Where a download from the document root /home/u/docs leaves the document: an upload goes
    // back there without a question.
    const RemoteOrigin kDownloaded{"/home/u/docs/", "robots.txt"};
    static bool StartsWith(const std::string& text, const std::string& start) {
        return text.starts_with(start);
    }
    // Afterwards the site still works: a new logon on a new server over the same site.
    void LogOnAgain() {
        ASSERT_TRUE(StartServer());
        if (driver.state.loggedOn) {
            Remote().Logoff();
            driver.WaitIdle(Remote());
        }
        LogOn("u", "docs");
        EXPECT_TRUE(driver.state.loggedOn);
        EXPECT_EQ(driver.ChildrenOf({}).size(), 5u);
    }
};

TEST_F(RemoteSiteFaultTest, ServerKilledDuringAListing) {
    FtpTestServer::Options options;
    options.freezeOn = "MLSD";
    ASSERT_TRUE(StartServer(options));
    // The first listing of the logon freezes: the logon's own, at the root.
    Remote().Logon(Info(Host(), "u", "docs"));
    ASSERT_TRUE(server->WaitForOutput("frozen MLSD"));
    server->Kill();
    driver.WaitIdle(Remote());
    EXPECT_EQ(driver.ChildrenOf({}), Lines{"::Empty:: 7"});
    EXPECT_EQ(driver.lines.back(), "ERROR: The server closed the connection during the listing.");
    LogOnAgain();
}

TEST_F(RemoteSiteFaultTest, ServerKilledDuringAnUploadLeavesTheLiveFile) {
    FtpTestServer::Options options;
    options.freezeOn = "STOR";
    ASSERT_TRUE(StartServer(options));
    const std::string live = site.Read("home/u/docs/robots.txt");
    LogOn("u", "docs");
    Remote().Upload(kRobotsBytes, kDownloaded);
    ASSERT_TRUE(server->WaitForOutput("frozen STOR"));
    server->Kill();
    driver.WaitIdle(Remote());
    ASSERT_EQ(driver.uploads.size(), 1u);
    EXPECT_EQ(driver.uploads[0].outcome, UploadResult::Outcome::kFailed);
    EXPECT_EQ(driver.uploads[0].message,
              "Could not upload robots.txt to /home/u/docs.\n\nThe server closed the connection "
              "during the upload; the robots.txt on the site was not changed.");
    EXPECT_EQ(driver.lines.back(),
              "ERROR: The server closed the connection during the upload; the robots.txt on the "
              "site was not changed.");
    EXPECT_EQ(site.Read("home/u/docs/robots.txt"), live);
    LogOnAgain();
}

TEST_F(RemoteSiteFaultTest, ServerKilledDuringADownload) {
    FtpTestServer::Options options;
    options.freezeOn = "RETR";
    ASSERT_TRUE(StartServer(options));
    LogOn("u", "docs");
    Remote().Download("robots.txt");
    ASSERT_TRUE(server->WaitForOutput("frozen RETR"));
    server->Kill();
    driver.WaitIdle(Remote());
    ASSERT_EQ(driver.downloads.size(), 1u);
    EXPECT_EQ(driver.downloads[0].outcome, DownloadResult::Outcome::kFailed);
    EXPECT_EQ(driver.downloads[0].message,
              "Could not download Exclusion File.\n\nThe server closed the connection during the "
              "download; the document was not changed.");
    EXPECT_EQ(Leftovers(), Lines{});
    LogOnAgain();
}

// Anonymous users may only read here: STOR is refused, in plain words with the server's reply.
TEST_F(RemoteSiteFaultTest, ARefusedStoreIsReportedWithTheServersReply) {
    ASSERT_TRUE(StartServer());
    const std::string live = site.Read("home/u/docs/robots.txt");
    LogOn("", "home/u/docs");
    const UploadResult& result = Upload(kDownloaded);
    EXPECT_EQ(result.outcome, UploadResult::Outcome::kFailed);
    EXPECT_TRUE(StartsWith(result.message,
                           "Could not upload robots.txt to /home/u/docs.\n\nThe server refused to "
                           "store the file; the robots.txt on the site was not changed.\n\nThe "
                           "server said: 550 "))
        << result.message;
    EXPECT_EQ(site.Read("home/u/docs/robots.txt"), live);
}

TEST_F(RemoteSiteFaultTest, TheConnectionDroppedBetweenLogonAndUpload) {
    ASSERT_TRUE(StartServer());
    const std::string live = site.Read("home/u/docs/robots.txt");
    LogOn("u", "docs");
    server->Kill();
    const UploadResult& result = Upload(kDownloaded);
    EXPECT_EQ(result.outcome, UploadResult::Outcome::kFailed);
    EXPECT_TRUE(StartsWith(result.message, "Could not upload robots.txt to /home/u/docs.\n\n"))
        << result.message;
    EXPECT_EQ(site.Read("home/u/docs/robots.txt"), live);
    LogOnAgain();
}

// A server that stops answering ends the upload after the time-out, in plain words.
TEST_F(RemoteSiteFaultTest, AStalledServerEndsTheUploadAfterTheTimeOut) {
    FtpTestServer::Options options;
    options.freezeOn = "STOR";
    ASSERT_TRUE(StartServer(options));
    timeouts = {2, 2, 2};
    const std::string live = site.Read("home/u/docs/robots.txt");
    LogOn("u", "docs");
    const UploadResult& result = Upload(kDownloaded);
    EXPECT_EQ(result.message,
              "Could not upload robots.txt to /home/u/docs.\n\nThe server stopped answering "
              "during the upload; the robots.txt on the site was not changed.");
    EXPECT_EQ(site.Read("home/u/docs/robots.txt"), live);
}

// The time-outs measure the server's silence only: a user who answers the Upload Location
// question after longer than the reply time-out still uploads.
TEST_F(RemoteSiteFaultTest, TheTimeOutDoesNotCountTheTimeTheUserTakesToAnswer) {
    ASSERT_TRUE(StartServer());
    timeouts = {1, 1, 1};
    LogOn();
    List({"docs"});
    driver.holdLocation = true;
    Remote().Upload(kRobotsBytes, {});
    SiteDriver::WaitFor([&] { return static_cast<bool>(driver.heldLocation); });
    LetTimePass(std::chrono::milliseconds(1500));
    driver.heldLocation(UploadChoice::kToCurrentDirectory);
    driver.WaitIdle(Remote());
    ASSERT_EQ(driver.uploads.size(), 1u);
    EXPECT_EQ(driver.uploads[0].outcome, UploadResult::Outcome::kSent) << driver.uploads[0].message;
    EXPECT_EQ(site.Read("home/u/docs/robots.txt"), kRobotsBytes);
}

// A command given while a listing runs is carried out after it, and the status area says so;
// a logoff given then also waits for the listing, whose connection is never closed under it.
TEST_F(RemoteSiteFaultTest, CommandsGivenDuringAListingWaitForItAndSaySo) {
    ASSERT_TRUE(StartServer());
    LogOn("u", "docs");
    driver.lines.clear();
    server->Stop();
    Remote().List({"a"});
    SiteDriver::WaitFor([&] { return driver.Has("Awaiting Response from Server..."); });
    driver.locationAnswers = {UploadChoice::kToDocumentRoot};
    Remote().Upload(kRobotsBytes, {});
    Remote().Logoff();
    EXPECT_TRUE(driver.state.IsPending(RemoteTask::kUpload));
    EXPECT_TRUE(driver.state.IsPending(RemoteTask::kLogoff));
    server->Continue();
    driver.WaitIdle(Remote());
    EXPECT_EQ(
        driver.lines,
        (Lines{"Loading directory information for /home/u/docs/a/*",
               "Awaiting Response from Server...", CRemoteSite::kWaitingForListing,
               CRemoteSite::kWaitingForListing, "There are no files in this directory.",
               "Creating/Updating robots.txt in /home/u/docs",
               "Done. robots.txt uploaded to /home/u/docs.", "Disconnected from FTP Server"}));
    EXPECT_EQ(site.Read("home/u/docs/robots.txt"), kRobotsBytes);
    EXPECT_FALSE(driver.state.loggedOn);
}

// A logoff says goodbye (QUIT), but a server that stopped answering holds it up a second at most,
// whatever the time-outs.
TEST_F(RemoteSiteFaultTest, ALogoffDoesNotWaitForASilentServersGoodbye) {
    ASSERT_TRUE(StartServer());
    timeouts = {600, 600, 600};
    LogOn();
    server->Stop();
    Remote().Logoff();
    driver.WaitIdle(Remote());
    EXPECT_EQ(driver.lines.back(), "Disconnected from FTP Server");
    EXPECT_FALSE(driver.state.loggedOn);
    server->Continue();
    EXPECT_TRUE(server->WaitForOutput("closed quit"));
}

// Closing ends a listing that waits for a silent server at once, without a QUIT that would wait
// too, and drops an idle connection to a server that stopped answering the same way; a question
// still open is taken as No, and its late answer goes nowhere.
TEST_F(RemoteSiteFaultTest, ClosingTheSiteEndsWhatWaitsAtOnce) {
    FtpTestServer::Options options;
    options.freezeOn = "MLSD";
    ASSERT_TRUE(StartServer(options));
    timeouts = {600, 600, 600};
    Remote().Logon(Info(Host(), "u", "docs"));
    ASSERT_TRUE(server->WaitForOutput("frozen MLSD"));
    remote.reset();
    EXPECT_TRUE(server->WaitForOutput("closed without quit"));

    server.reset();
    ASSERT_TRUE(StartServer());
    LogOn();
    server->Stop();
    remote.reset();
    server->Continue();
    EXPECT_TRUE(server->WaitForOutput("closed without quit"));

    server.reset();
    ASSERT_TRUE(StartServer());
    LogOn();
    List({"docs"});
    driver.holdLocation = true;
    Remote().Upload(kRobotsBytes, {});
    SiteDriver::WaitFor([&] { return static_cast<bool>(driver.heldLocation); });
    remote.reset();
    driver.heldLocation(UploadChoice::kToCurrentDirectory);
    EXPECT_EQ(site.Read("home/u/docs/robots.txt"), "User-agent: *\r\nDisallow: /a/\r\n");
}

}  // namespace
