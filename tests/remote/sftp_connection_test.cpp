// SFTP connections against real servers on 127.0.0.1: OpenSSH's sshd for key logins and the host
// key checks, an asyncssh server for password logins and a server that fails.
#include "remote/sftp_connection.h"

#include <curl/curl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <thread>

#include "elapsed_time.h"
#include "ftp_server_test.h"
#include "remote/host_key_trust.h"
#include "remote/robots_transfer.h"

namespace {

using Lines = std::vector<std::string>;
using V = CKnownHosts::Verdict;

// The site tree, served by sshd to the test's own user (login directory: its /home/u) and by the
// asyncssh server to user u.
class SftpConnectionTest : public FtpServerTest {
protected:
    // The host key of the server, as a known_hosts line would give it.
    std::string HostKeyBlob() const { return keys.Blob(); }
    CSftpConnection::Login KeyLogin(const std::string& passphrase = {}) const {
        CSftpConnection::Login login{"127.0.0.1", server->Port(), OwnUser(), passphrase};
        login.privateKeyFile = keys.UserKey();
        return login;
    }
    CSftpConnection::Login PasswordLogin(const std::string& password = "secret") const {
        return {"127.0.0.1", server->Port(), "u", password};
    }
    Result<std::unique_ptr<CSftpConnection>> Open(const CSftpConnection::Login& login) {
        return CSftpConnection::Open(login, timeouts, trust, &offered);
    }
    std::unique_ptr<CSftpConnection> OpenTrusted(const CSftpConnection::Login& login) {
        trust.Trust("127.0.0.1", server->Port(), "ssh-ed25519", HostKeyBlob(), false);
        Result<std::unique_ptr<CSftpConnection>> opened = Open(login);
        if (!opened) {
            ADD_FAILURE() << opened.status().text();
            return nullptr;
        }
        return std::move(*opened);
    }

    FtpTimeouts timeouts{5, 5, 5};
    CHostKeyTrust trust{"", sandbox.Scratch() + "config/known_hosts"};
    std::optional<CSftpConnection::HostKey> offered;
};

// An unknown host key ends the logon before anything of it is sent, with the key's fingerprint;
// trusted, the same logon goes through and starts in the login directory.
TEST_F(SftpConnectionTest, AnUnknownHostKeyStopsBeforeTheLoginAndATrustedOneLogsOn) {
    ASSERT_TRUE(StartSshd());
    const Result<std::unique_ptr<CSftpConnection>> refused = Open(KeyLogin());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.status().code(), IRemoteConnection::kUntrustedCertificate)
        << refused.status().text();
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->verdict, V::kUnknown);
    EXPECT_EQ(offered->type, "ssh-ed25519");
    EXPECT_EQ(offered->blob, HostKeyBlob());
    EXPECT_EQ(server->ProtocolLog().find("publickey"), std::string::npos) << server->ProtocolLog();

    std::unique_ptr<CSftpConnection> sftp = OpenTrusted(KeyLogin());
    ASSERT_TRUE(sftp);
    EXPECT_EQ(*sftp->GetCurrentDirectory(), site.Root() + "/home/u");
    EXPECT_NE(server->ProtocolLog().find("Accepted publickey for " + OwnUser()), std::string::npos);
    EXPECT_EQ(sftp->SecurityLine(), "SFTP (encrypted)");
}

// A host key other than the one known for the server is refused, nothing is sent, and the text
// says how to go on.
TEST_F(SftpConnectionTest, AChangedHostKeyIsRefused) {
    ASSERT_TRUE(StartSshd());
    std::string error;
    ASSERT_TRUE(MakeSshKey(keys.Path("other"), "", error)) << error;
    trust.Trust("127.0.0.1", server->Port(), "ssh-ed25519", keys.Blob("other"), true);
    const Result<std::unique_ptr<CSftpConnection>> refused = Open(KeyLogin());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.status().code(), IRemoteConnection::kHostKeyChanged);
    EXPECT_NE(refused.status().text().find("Nothing was sent to it."), std::string::npos);
    EXPECT_NE(refused.status().text().find(trust.OwnFile()), std::string::npos);
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->verdict, V::kChanged);
    EXPECT_EQ(server->ProtocolLog().find("publickey"), std::string::npos) << server->ProtocolLog();
}

// The standard tree lists as over FTP; a robots.txt goes up through a temporary name and replaces
// the live one (sshd renames only onto a free name), and comes back down byte for byte.
TEST_F(SftpConnectionTest, ListsUploadsWithReplaceAndDownloadsOverSshd) {
    ASSERT_TRUE(StartSshd());
    std::unique_ptr<CSftpConnection> sftp = OpenTrusted(KeyLogin());
    ASSERT_TRUE(sftp);
    Result<std::vector<FtpListEntry>> docs = sftp->FindFiles(site.Root() + "/home/u/docs/*");
    ASSERT_TRUE(docs) << docs.status().text();
    Lines names;
    for (const FtpListEntry& entry : *docs)
        if (!entry.isDots) names.push_back(entry.name + (entry.isDirectory ? "/" : ""));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Lines{".order", "a/", "b/", "index.htm", "logo.gif", "robots.txt"}));

    Lines status;
    const std::string bytes = "User-agent: *\r\nDisallow: /sftp/\r\n";
    const Status sent =
        CRobotsTransfer::Upload(*sftp, bytes, site.Root() + "/home/u/docs", "robots.txt",
                                [&](const std::string& line) { status.push_back(line); });
    ASSERT_TRUE(sent) << sent.text();
    EXPECT_EQ(status, Lines{"The server would not rename over robots.txt: the old file was moved "
                            "aside for a moment."});
    EXPECT_EQ(site.Read("home/u/docs/robots.txt"), bytes);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(site.Root() + "/home/u/docs"))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (Lines{".order", "a", "b", "index.htm", "logo.gif", "robots.txt"}));

    const std::string local = sandbox.Scratch() + "down.txt";
    ASSERT_TRUE(sftp->GetFile("robots.txt", local));
    EXPECT_EQ(ReadBytes(local), bytes);
    const Status missing = sftp->GetFile("gone.txt", local);
    EXPECT_FALSE(missing);
}

TEST_F(SftpConnectionTest, PasswordLoginsAndAWrongPassword) {
    ASSERT_TRUE(StartSftp());
    std::unique_ptr<CSftpConnection> sftp = OpenTrusted(PasswordLogin());
    ASSERT_TRUE(sftp);
    EXPECT_EQ(*sftp->GetCurrentDirectory(), "/home/u");
    Result<std::vector<FtpListEntry>> docs = sftp->FindFiles("/home/u/docs/*");
    ASSERT_TRUE(docs) << docs.status().text();
    EXPECT_EQ(docs->size() >= 5, true);
    const Result<std::unique_ptr<CSftpConnection>> wrong = Open(PasswordLogin("wrong"));
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.status().code(), CURLE_LOGIN_DENIED) << wrong.status().text();
}

// A key with a passphrase logs on with it, not without it; the refusal names the key.
TEST_F(SftpConnectionTest, AKeyWithAPassphrase) {
    ASSERT_TRUE(StartSshd("open sesame"));
    EXPECT_TRUE(OpenTrusted(KeyLogin("open sesame")));
    const Result<std::unique_ptr<CSftpConnection>> without = Open(KeyLogin());
    EXPECT_FALSE(without);
    EXPECT_EQ(without.status().code(), IRemoteConnection::kKeyRefused) << without.status().text();
    EXPECT_EQ(without.status().text(), "The server refused the user name " + OwnUser() +
                                           " with the key " + keys.UserKey() +
                                           " (or the key file could not be read).");
}

// The running SSH agent (SSH_AUTH_SOCK) logs on with the keys it holds; without the right one
// the server refuses.
TEST_F(SftpConnectionTest, TheAgentsKeys) {
    ASSERT_TRUE(StartSshd());
    const QString socket = QString::fromStdString(sandbox.Scratch() + "agent.sock");
    QProcess agent;
    agent.start("ssh-agent", {"-D", "-a", socket});
    // The agent says where it listens once it does.
    ASSERT_TRUE(agent.waitForReadyRead(10000)) << agent.errorString().toStdString();
    const QByteArray previous = qgetenv("SSH_AUTH_SOCK");
    qputenv("SSH_AUTH_SOCK", socket.toLocal8Bit());
    const auto run = [](const QStringList& arguments) {
        QProcess add;
        add.start("ssh-add", arguments);
        return add.waitForFinished(10000) && add.exitCode() == 0;
    };
    CSftpConnection::Login login{"127.0.0.1", server->Port(), OwnUser(), ""};
    login.useAgent = true;
    trust.Trust("127.0.0.1", server->Port(), "ssh-ed25519", HostKeyBlob(), false);
    const Result<std::unique_ptr<CSftpConnection>> empty = Open(login);
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.status().code(), IRemoteConnection::kKeyRefused) << empty.status().text();
    EXPECT_TRUE(run({QString::fromStdString(keys.UserKey())}));
    const Result<std::unique_ptr<CSftpConnection>> held = Open(login);
    EXPECT_TRUE(held) << held.status().text();
    if (previous.isNull())
        qunsetenv("SSH_AUTH_SOCK");
    else
        qputenv("SSH_AUTH_SOCK", previous);
    agent.kill();
    agent.waitForFinished();
}

// The time-outs measure the server's silence only, also over SFTP: a request after a pause
// longer than the reply time-out is answered.
TEST_F(SftpConnectionTest, APauseLongerThanTheReplyTimeOutIsNoSilence) {
    ASSERT_TRUE(StartSftp());
    timeouts = {1, 1, 1};
    std::unique_ptr<CSftpConnection> sftp = OpenTrusted(PasswordLogin());
    ASSERT_TRUE(sftp);
    ASSERT_TRUE(sftp->FindFiles("/home/u/docs/*"));
    LetTimePass(std::chrono::milliseconds(1500));
    const Status sent = sftp->PutBytes("x", "/home/u/after-a-pause.txt");
    EXPECT_TRUE(sent) << sent.text();
    LetTimePass(std::chrono::milliseconds(1500));
    EXPECT_TRUE(sftp->FindFiles("/home/u/docs/*"));
}

// A server that stops answering ends the call after the time-out; one that dies in the middle
// of an upload ends it at once; the live file is never touched.
TEST_F(SftpConnectionTest, AStalledOrKilledServerEndsTheUpload) {
    for (const char* freeze : {"write", "open"}) {
        SCOPED_TRACE(freeze);
        ASSERT_TRUE(StartSftp(freeze));
        timeouts = {2, 2, 2};
        std::unique_ptr<CSftpConnection> sftp = OpenTrusted(PasswordLogin());
        ASSERT_TRUE(sftp);
        const std::string live = site.Read("home/u/docs/robots.txt");
        Status sent;
        std::thread upload([&] {
            sent = CRobotsTransfer::Upload(*sftp, "User-agent: *\r\n", "/home/u/docs", "robots.txt",
                                           nullptr);
        });
        ASSERT_TRUE(server->WaitForOutput(std::string("frozen ") + freeze));
        if (std::string(freeze) == "write") server->Kill();
        upload.join();
        EXPECT_FALSE(sent);
        EXPECT_NE(sent.code(), 0);
        EXPECT_EQ(site.Read("home/u/docs/robots.txt"), live);
    }
}

}  // namespace
