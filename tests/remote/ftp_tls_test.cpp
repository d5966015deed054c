// FTP over TLS against real servers: vsftpd with a self-signed certificate that the test makes,
// pyftpdlib without TLS, and pyftpdlib made to fail at each step of setting TLS up.
#include <curl/curl.h>

#include <gtest/gtest.h>

#include "ftp_server_test.h"
#include "remote/ftp_connection.h"
#include "remote/robots_transfer.h"
#include "test_certificate.h"

namespace {

class FtpTlsTest : public FtpServerTest {
protected:
    // vsftpd with TLS and the certificate made under name; anonymous users give a password
    // and may write.
    bool StartTlsServer(const std::string& name = "server", bool requireTls = false,
                        bool logTls = false) {
        std::string error;
        if (!certificate.Make(sandbox.Scratch() + "tls", name, {}, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        FtpTestServer::VsftpdOptions options =
            TlsServerOptions(site.Root(), sandbox.Scratch() + "vsftpd", certificate);
        options.requireTls = requireTls;
        options.logTls = logTls;
        server = FtpTestServer::StartVsftpd(options, error);
        if (!server) ADD_FAILURE() << error;
        return server != nullptr;
    }
    Result<std::unique_ptr<CFtpConnection>> Open(const std::string& pin = {}) {
        return CFtpConnection::Open({"127.0.0.1", server->Port(), "", "", pin}, timeouts,
                                    &rejected);
    }
    // The commands the client sent, as vsftpd logged them.
    std::string Log() const { return server->ProtocolLog(); }
    static bool Has(const std::string& log, const std::string& command) {
        return log.find("\"" + command) != std::string::npos;
    }

    TestCertificate certificate;
    std::optional<CPeerCertificate> rejected;
    FtpTimeouts timeouts{5, 5, 5};
};

TEST_F(FtpTlsTest, ASelfSignedCertificateStopsTheLogonBeforeTheUserNameAndIsHandedOver) {
    ASSERT_TRUE(StartTlsServer());
    const Result<std::unique_ptr<CFtpConnection>> opened = Open();
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.status().code(), CFtpConnection::kUntrustedCertificate);
    EXPECT_NE(opened.status().text().find("self-signed"), std::string::npos)
        << opened.status().text();
    ASSERT_TRUE(rejected);
    EXPECT_EQ(rejected->Fingerprint(), certificate.Fingerprint());
    EXPECT_EQ(rejected->PublicKeyPin(), certificate.Pin());
    EXPECT_EQ(rejected->Der(), certificate.Der());
    EXPECT_EQ(rejected->Problems("127.0.0.1"),
              std::vector<std::string>{
                  "The certificate is self-signed: no trusted authority vouches for it."});
    const std::string log = Log();
    EXPECT_TRUE(Has(log, "AUTH TLS")) << log;
    EXPECT_FALSE(Has(log, "USER")) << log;
    EXPECT_FALSE(Has(log, "PASS")) << log;
}

// Logged on with the pin, everything goes over TLS: the listing, the upload and the download
// (vsftpd refuses plain ones when it requires TLS).
TEST_F(FtpTlsTest, ThePinnedCertificateLogsOnAndEveryTransferIsEncrypted) {
    ASSERT_TRUE(StartTlsServer("server", true));
    Result<std::unique_ptr<CFtpConnection>> opened = Open(certificate.Pin());
    ASSERT_TRUE(opened) << opened.status().text();
    CFtpConnection& ftp = **opened;
    EXPECT_EQ(ftp.TlsVersion(), "TLS 1.3");
    EXPECT_TRUE(ftp.EncryptsTransfers());
    const std::string top = *ftp.GetCurrentDirectory();
    Result<std::vector<FtpListEntry>> entries = ftp.FindFiles(top + "/home/u/docs/*");
    ASSERT_TRUE(entries) << entries.status().text();
    EXPECT_EQ(entries->size(), 5u);
    ASSERT_TRUE(ftp.SetCurrentDirectory(top + "/pub"));
    ASSERT_TRUE(ftp.PutBytes("User-agent: *\r\nDisallow: /tls/\r\n", "robots.txt"));
    EXPECT_EQ(site.Read("pub/robots.txt"), "User-agent: *\r\nDisallow: /tls/\r\n");
    const std::string fetched = sandbox.Scratch() + "down.txt";
    ASSERT_TRUE(ftp.GetFile("robots.txt", fetched));
    EXPECT_EQ(ReadBytes(fetched), "User-agent: *\r\nDisallow: /tls/\r\n");
    const std::string log = Log();
    EXPECT_TRUE(Has(log, "PROT P")) << log;
    EXPECT_TRUE(Has(log, "PASS")) << log;
}

// Which failed uploads are sent again over TLS 1.2: those the server broke off (426) while the
// transfers were encrypted with TLS 1.3.
TEST(FtpTlsFallback, OnlyAnUploadBrokenOffOverTls13IsTriedAgain) {
    const struct {
        const char* version;
        bool encryptsTransfers;
        std::vector<std::string> replies;
        bool again;
    } cases[] = {
        {"TLSv1.3", true, {"150 Ok to send data.", "426 Failure reading network stream."}, true},
        // Over TLS 1.2 (or in the clear) there is nothing to fall back to.
        {"TLSv1.2", true, {"150 Ok to send data.", "426 Failure reading network stream."}, false},
        {"TLSv1.3", false, {"150 Ok to send data.", "426 Failure reading network stream."},
         false},
        {"", false, {"426 Failure reading network stream."}, false},
        // Refusals and other failures are not the transfer breaking off.
        {"TLSv1.3", true, {"553 Could not create file."}, false},
        {"TLSv1.3", true, {"451 Failure writing to local file."}, false},
        {"TLSv1.3", true, {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFtpConnection::BrokeOffOverTls13(c.version, c.encryptsTransfers, c.replies),
                  c.again)
            << c.version << " " << (c.replies.empty() ? "" : c.replies.back());
}

// vsftpd 3.0.3 breaks off some encrypted uploads over TLS 1.3 ("426 Failure reading network
// stream": the client closes its data connection while the session tickets that the server sent
// after the handshake are unread, and the server's TLS shutdown meets a reset). An upload that
// broke off is sent again over TLS 1.2, says so, and the file arrives whole; the transfers stay
// on TLS 1.2 afterwards. A file of 2 MB breaks off in about one upload of three here.
TEST_F(FtpTlsTest, AnUploadBrokenOffOverTls13IsSentAgainOverTls12) {
    ASSERT_TRUE(StartTlsServer("server", true, true));
    Result<std::unique_ptr<CFtpConnection>> opened = Open(certificate.Pin());
    ASSERT_TRUE(opened) << opened.status().text();
    CFtpConnection& ftp = **opened;
    ASSERT_EQ(ftp.TlsVersion(), "TLS 1.3");
    const std::string top = *ftp.GetCurrentDirectory();
    std::string bytes;
    for (int i = 0; bytes.size() < 2'000'000; ++i)
        bytes += "Disallow: /private/" + std::to_string(i) + "/\r\n";

    std::vector<std::string> lines;
    bool again = false;
    for (int upload = 0; upload < 40 && !again; ++upload) {
        lines.clear();
        const Status sent =
            CRobotsTransfer::Upload(ftp, bytes, top + "/pub", "robots.txt",
                                    [&lines](const std::string& line) { lines.push_back(line); });
        ASSERT_TRUE(sent) << "upload " << upload << ": " << sent.text();
        ASSERT_EQ(site.Read("pub/robots.txt"), bytes) << "upload " << upload;
        again = !lines.empty();
    }
    if (!again) GTEST_SKIP() << "vsftpd broke off none of 40 uploads over TLS 1.3";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "The server broke off the upload over TLS 1.3 (426 Failure reading network "
              "stream.); sending it again over TLS 1.2.");
    EXPECT_EQ(ftp.TlsVersion(), "TLS 1.2");
    EXPECT_EQ(ftp.Encryption(), "TLS 1.2");
    // The connection that sent it again, and its data connection, spoke TLS 1.2.
    const std::string log = Log();
    const size_t last = log.rfind("SSL version: ");
    ASSERT_NE(last, std::string::npos) << log;
    EXPECT_EQ(log.compare(last, 20, "SSL version: TLSv1.2"), 0) << log.substr(last, 40);
    ASSERT_TRUE(ftp.PutBytes("User-agent: *\r\n", "after.txt"));
    EXPECT_EQ(site.Read("pub/after.txt"), "User-agent: *\r\n");
}

TEST_F(FtpTlsTest, AnotherCertificateThanThePinnedOneIsRefusedBeforeTheUserName) {
    TestCertificate other;
    std::string error;
    ASSERT_TRUE(other.Make(sandbox.Scratch() + "tls", "other", {}, error)) << error;
    ASSERT_TRUE(StartTlsServer());
    const Result<std::unique_ptr<CFtpConnection>> opened = Open(other.Pin());
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.status().code(), CFtpConnection::kUntrustedCertificate);
    ASSERT_TRUE(rejected);
    EXPECT_EQ(rejected->Fingerprint(), certificate.Fingerprint());
    EXPECT_FALSE(Has(Log(), "USER"));
}

TEST_F(FtpTlsTest, AServerWithoutTlsIsSpokenToInPlainFtp) {
    ASSERT_TRUE(StartServer());
    Result<std::unique_ptr<CFtpConnection>> opened =
        CFtpConnection::Open({"127.0.0.1", server->Port(), "u", "secret"}, timeouts);
    ASSERT_TRUE(opened) << opened.status().text();
    EXPECT_EQ((*opened)->TlsVersion(), "");
    EXPECT_FALSE((*opened)->EncryptsTransfers());
    EXPECT_TRUE((*opened)->FindFiles("/home/u/docs/*"));
}

// Each way of TLS going wrong ends the logon with words that say so, and within the time-outs.
TEST_F(FtpTlsTest, TlsThatCannotBeSetUpOrIsRequiredGivesAClearMessage) {
    struct Case {
        const char* name;
        bool tlsRequired;
        std::string authTls;
        int code;
        std::string words;
    };
    const Case cases[] = {
        {"the server requires TLS but refuses AUTH TLS", true, "", CFtpConnection::kTlsRequired,
         "requires an encrypted connection"},
        {"the handshake is answered in plain text", false, "garbage", CFtpConnection::kTlsFailed,
         "could not be set up"},
        {"the handshake never comes", false, "silent", CFtpConnection::kTlsFailed,
         "could not be set up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FtpTestServer::Options options;
        options.tlsRequired = c.tlsRequired;
        options.authTls = c.authTls;
        ASSERT_TRUE(StartServer(options));
        const Result<std::unique_ptr<CFtpConnection>> opened = CFtpConnection::Open(
            {"127.0.0.1", server->Port(), "u", "secret"}, FtpTimeouts{2, 2, 2});
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.status().code(), c.code) << opened.status().text();
        EXPECT_NE(opened.status().text().find(c.words), std::string::npos)
            << opened.status().text();
        EXPECT_EQ(opened.status().text().find("secret"), std::string::npos);
    }
}

}  // namespace
