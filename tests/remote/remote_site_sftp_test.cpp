// The remote site over SFTP without any window, against OpenSSH's sshd (key logins, the host-key
// question) and an asyncssh server (password logins, a server that fails): everything the FTP
// side does, the same way.
#include <QProcess>
#include <filesystem>

#include "platform/strings.h"
#include "remote_site_fixture.h"

// libcurl 7.88 with libssh2 1.10 never frees the SSH state of a connection dropped while its
// server is gone or silent (the disconnect it runs first cannot end): the fault tests here do
// that on purpose. Those allocations are the libraries' own; the full stacks let the
// suppressions find them through the libraries' frames.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libssh2.so.1\nleak:libcurl.so.4\n";
}

namespace {

using Lines = std::vector<std::string>;
using Answer = HostKeyQuestion::Answer;

class RemoteSiteSftpTest : public RemoteSiteTest {
protected:
    std::string Server() const { return "sftp://" + Host(); }
    // sshd's user (the test's own) with the user key: the login directory is the tree's /home/u.
    FtpLogonInfo KeyInfo(const std::string& root = {}) const {
        FtpLogonInfo info = Info(Server(), OwnUser(), root);
        info.strPassword.clear();
        info.strKeyFile = keys.UserKey();
        return info;
    }
    // The asyncssh server's user u with password secret, whose login directory is /home/u.
    FtpLogonInfo PasswordInfo(const std::string& root = {},
                              const std::string& password = "secret") const {
        FtpLogonInfo info = Info(Server(), "u", root);
        info.strPassword = password;
        return info;
    }
    std::string OwnKnownHosts() const { return sandbox.Scratch() + "config/known_hosts"; }
    // Trusts the test server's host key for good, as an earlier logon would have.
    void TrustHostKey(const std::string& blob) {
        std::filesystem::create_directories(sandbox.Scratch() + "config");
        WriteBytes(OwnKnownHosts(), "[127.0.0.1]:" + std::to_string(server->Port()) +
                                        " ssh-ed25519 " + EncodeBase64(blob) + "\n");
    }
    void LogOnTrusted(const FtpLogonInfo& info) {
        TrustHostKey(keys.Blob());
        LogOn(info);
    }
};

// The first logon asks about the host key with the fingerprint ssh shows, before the key goes
// out; No ends it quietly, Trust always keeps the key in the program's own known_hosts, and the
// next logon asks nothing. The site then works as over FTP.
TEST_F(RemoteSiteSftpTest, TheHostKeyIsAskedAboutBeforeTheLoginAndKeptWhenTrusted) {
    ASSERT_TRUE(StartSshd());
    driver.hostKeyAnswers = {Answer{false, false}};
    LogOn(KeyInfo());
    ASSERT_EQ(driver.hostKeyAsked.size(), 1u);
    const HostKeyQuestion& asked = driver.hostKeyAsked[0];
    EXPECT_EQ(asked.host, "127.0.0.1");
    EXPECT_EQ(asked.port, server->Port());
    EXPECT_EQ(asked.type, "ssh-ed25519");
    // The fingerprint as ssh-keygen prints it.
    QProcess keygen;
    keygen.start("ssh-keygen",
                 {"-l", "-E", "sha256", "-f", QString::fromStdString(keys.HostKey())});
    ASSERT_TRUE(keygen.waitForFinished());
    const std::string printed = keygen.readAllStandardOutput().toStdString();
    EXPECT_TRUE(asked.fingerprint.starts_with("SHA256:"));
    EXPECT_NE(printed.find(" " + asked.fingerprint + " "), std::string::npos)
        << printed << " / " << asked.fingerprint;
    EXPECT_FALSE(driver.state.loggedOn);
    EXPECT_TRUE(driver.messages.empty()) << "the user said no: nothing more to tell";
    EXPECT_EQ(driver.lines.back(),
              "ERROR: The logon was cancelled: the server's host key was not trusted.");
    EXPECT_EQ(server->ProtocolLog().find("publickey"), std::string::npos) << server->ProtocolLog();
    EXPECT_FALSE(std::filesystem::exists(OwnKnownHosts()));

    driver.lines.clear();
    driver.hostKeyAnswers = {Answer{true, true}};
    LogOn(KeyInfo("docs"));
    EXPECT_EQ(driver.hostKeyAsked.size(), 2u);
    EXPECT_EQ(Lines(driver.lines.begin(), driver.lines.begin() + 4),
              (Lines{"Connecting to 127.0.0.1 as " + OwnUser(), "Connected to SFTP Server",
                     "SFTP (encrypted)", "Loading remote file structure..."}));
    EXPECT_TRUE(driver.state.loggedOn);
    EXPECT_EQ(driver.state.security.Description(), "SFTP over SSH");
    EXPECT_EQ(driver.tree.at(1), "root " + site.Root() + "/home/u/docs");
    EXPECT_EQ(driver.ChildrenOf({}).size(), 6u) << "with .order, which the FTP server hides";
    EXPECT_TRUE(driver.state.robotsFound);
    EXPECT_EQ(FileMode(OwnKnownHosts()), 0600u);
    EXPECT_NE(ReadBytes(OwnKnownHosts()).find(EncodeBase64(keys.Blob())), std::string::npos);

    Remote().Logoff();
    driver.WaitIdle(Remote());
    EXPECT_EQ(driver.lines.back(), "Disconnected from SFTP Server");
    LogOn(KeyInfo());
    EXPECT_EQ(driver.hostKeyAsked.size(), 2u) << "the key is known now";
    EXPECT_TRUE(driver.state.loggedOn);
}

// A host key other than the one known is refused with a warning that says how to go on; no
// question, and nothing of the login is sent.
TEST_F(RemoteSiteSftpTest, AChangedHostKeyIsRefusedWithNothingSent) {
    ASSERT_TRUE(StartSshd());
    std::string error;
    ASSERT_TRUE(MakeSshKey(keys.Path("other"), "", error)) << error;
    TrustHostKey(keys.Blob("other"));
    LogOn(KeyInfo());
    EXPECT_TRUE(driver.hostKeyAsked.empty());
    EXPECT_FALSE(driver.state.loggedOn);
    ASSERT_EQ(driver.messages.size(), 1u);
    const std::string& text = driver.messages[0].text;
    EXPECT_NE(text.find("not the one known for it"), std::string::npos) << text;
    EXPECT_NE(text.find("Nothing was sent to it."), std::string::npos) << text;
    EXPECT_NE(text.find(OwnKnownHosts()), std::string::npos) << text;
    EXPECT_EQ(server->ProtocolLog().find("publickey"), std::string::npos) << server->ProtocolLog();
}

// A key the server does not know is refused with words that name the key, not a password.
TEST_F(RemoteSiteSftpTest, ARefusedKeyIsNamed) {
    ASSERT_TRUE(StartSshd());
    std::string error;
    ASSERT_TRUE(MakeSshKey(keys.Path("stranger"), "", error)) << error;
    TrustHostKey(keys.Blob());
    FtpLogonInfo info = KeyInfo();
    info.strKeyFile = keys.Path("stranger");
    LogOn(info);
    EXPECT_FALSE(driver.state.loggedOn);
    ASSERT_EQ(driver.messages.size(), 1u);
    EXPECT_EQ(driver.messages[0].text, "The server refused the user name " + OwnUser() +
                                           " with the key " + keys.Path("stranger") +
                                           " (or the key file could not be read).");
}

// A key with a passphrase: the user is asked for it; Cancel ends the logon quietly, the right
// passphrase logs on. It is not kept anywhere.
TEST_F(RemoteSiteSftpTest, APassphraseIsAskedForAndNeverKept) {
    ASSERT_TRUE(StartSshd("open sesame"));
    TrustHostKey(keys.Blob());
    driver.passphraseAnswers = {std::nullopt, std::string("open sesame")};
    LogOn(KeyInfo());
    ASSERT_EQ(driver.passphraseAsked.size(), 1u);
    EXPECT_EQ(driver.passphraseAsked[0].keyFile, keys.UserKey());
    EXPECT_FALSE(driver.state.loggedOn);
    EXPECT_TRUE(driver.messages.empty());
    EXPECT_EQ(driver.lines.back(),
              "ERROR: The logon was cancelled: no passphrase was given for the private key.");
    LogOn(KeyInfo());
    EXPECT_TRUE(driver.state.loggedOn);
    for (const std::string& line : driver.lines) EXPECT_EQ(line.find("sesame"), std::string::npos);
    EXPECT_EQ(ReadBytes(OwnKnownHosts()).find("sesame"), std::string::npos);
}

// Password logons: the tree as over FTP, upload through a temporary name that then replaces the
// live file, download byte for byte, and a wrong password told in plain words.
TEST_F(RemoteSiteSftpTest, PasswordLogonListsUploadsAndDownloadsAsOverFtp) {
    ASSERT_TRUE(StartSftp());
    LogOnTrusted(PasswordInfo("", "wrong"));
    EXPECT_FALSE(driver.state.loggedOn);
    ASSERT_EQ(driver.messages.size(), 1u);
    EXPECT_NE(driver.messages[0].text.find("user name or password"), std::string::npos)
        << driver.messages[0].text;
    EXPECT_EQ(driver.messages[0].text.find("wrong"), std::string::npos);

    driver.messages.clear();
    driver.tree.clear();
    Remote().SetSortedListings(true);
    LogOn(PasswordInfo("docs"));
    ASSERT_TRUE(driver.state.loggedOn);
    EXPECT_EQ(driver.tree.front(), "root /home/u/docs");
    EXPECT_EQ(driver.ChildrenOf({}),
              (Lines{"b 1", "a 1", ".order 2", "logo.gif 2", "index.htm 3", "robots.txt 7"}));
    List({"a"});
    EXPECT_FALSE(driver.ChildrenOf({"a"}).empty());

    driver.lines.clear();
    const UploadResult& sent = Upload({"/home/u/docs/", "robots.txt"});
    ASSERT_EQ(sent.outcome, UploadResult::Outcome::kSent) << sent.message;
    EXPECT_EQ(site.Read("home/u/docs/robots.txt"), kRobotsBytes);
    EXPECT_EQ(driver.lines.back(), "Done. robots.txt uploaded to /home/u/docs.");
    Lines left;
    for (const auto& entry : std::filesystem::directory_iterator(site.Root() + "/home/u/docs"))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (Lines{".order", "a", "b", "index.htm", "logo.gif", "robots.txt"}));

    const DownloadResult& fetched = Download();
    ASSERT_EQ(fetched.outcome, DownloadResult::Outcome::kFetched) << fetched.message;
    EXPECT_EQ(ReadBytes(fetched.localPath), kRobotsBytes);
    EXPECT_EQ(fetched.origin, (RemoteOrigin{"/home/u/docs/", "robots.txt"}));
    EXPECT_TRUE(driver.messages.empty());
}

class RemoteSiteSftpFaultTest : public RemoteSiteSftpTest {
protected:
    const RemoteOrigin kDownloaded{"/home/u/docs/", "robots.txt"};
    // The site still works afterwards: a new logon over a new server.
    void LogOnAgain() {
        ASSERT_TRUE(StartSftp());
        if (driver.state.loggedOn) {
            Remote().Logoff();
            driver.WaitIdle(Remote());
        }
        LogOnTrusted(PasswordInfo("docs"));
        EXPECT_TRUE(driver.state.loggedOn);
        EXPECT_EQ(driver.ChildrenOf({}).size(), 6u);
    }
};

// A server that dies in the middle of the upload, one that stops answering, and a folder the
// user may not write to: each is told with the server's words or plain ones, the live robots.txt
// is untouched, and the site goes on working.
TEST_F(RemoteSiteSftpFaultTest, FailedUploadsLeaveTheLiveFile) {
    const std::string live = site.Read("home/u/docs/robots.txt");
    struct Case {
        const char* freezeOn;
        const char* denyWrite;
        bool kill;
        const char* says;
    };
    const Case cases[] = {
        {"write", "", true, "The server closed the connection during the upload"},
        {"write", "", false, "The server stopped answering during the upload"},
        {"", "/home/u/docs", false, "Permission denied"},
    };
    timeouts = {2, 2, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        ASSERT_TRUE(StartSftp(c.freezeOn, 0, c.denyWrite));
        LogOnTrusted(PasswordInfo("docs"));
        ASSERT_TRUE(driver.state.loggedOn);
        Remote().Upload(kRobotsBytes, kDownloaded);
        if (*c.freezeOn) {
            ASSERT_TRUE(server->WaitForOutput(std::string("frozen ") + c.freezeOn));
        }
        if (c.kill) server->Kill();
        driver.WaitIdle(Remote());
        ASSERT_FALSE(driver.uploads.empty());
        EXPECT_EQ(driver.uploads.back().outcome, UploadResult::Outcome::kFailed);
        EXPECT_NE(driver.uploads.back().message.find(c.says), std::string::npos)
            << driver.uploads.back().message;
        EXPECT_NE(driver.uploads.back().message.find("the robots.txt on the site was not changed"),
                  std::string::npos)
            << driver.uploads.back().message;
        EXPECT_EQ(site.Read("home/u/docs/robots.txt"), live);
        // Only a server that died while the new file was written keeps it, under its temporary
        // name, which no crawler asks for.
        for (const auto& entry :
             std::filesystem::directory_iterator(site.Root() + "/home/u/docs")) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(".robots.txt.")) {
                EXPECT_TRUE(c.kill) << name;
                std::filesystem::remove(entry.path());
            }
        }
        LogOnAgain();
        Remote().Logoff();
        driver.WaitIdle(Remote());
    }
}

}  // namespace
