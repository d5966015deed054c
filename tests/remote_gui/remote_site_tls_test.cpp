// The main window's logon over TLS against real servers: the question about a certificate that
// fails the check, what Cancel and Trust do, the remembered certificate and a changed one, and
// the status line that says the connection is encrypted (remote_site_logon_test shows the one of
// a plain server).
#include <QLabel>
#include <filesystem>

#include "ftp_main_window.h"
#include "remote/certificate_trust_dlg.h"
#include "remote/trusted_certificates.h"
#include "test_certificate.h"

namespace {

using Lines = std::vector<std::string>;
using T = CCertificateTrustDlg;

bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class RemoteSiteTlsTest : public FtpMainWindowTest {
protected:
    // vsftpd with TLS and a new self-signed certificate, in the place of the last one (same port);
    // anonymous users give a password, so that its log shows whether one was sent.
    bool StartTls(const std::string& name) {
        server.reset();
        std::string error;
        if (!certificate.Make(sandbox.Scratch() + "tls", name, {}, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        FtpTestServer::VsftpdOptions options =
            TlsServerOptions(site.Root(), sandbox.Scratch() + "vsftpd-" + name, certificate);
        options.port = port;
        server = FtpTestServer::StartVsftpd(options, error);
        if (!server)
            ADD_FAILURE() << error;
        else
            port = server->Port();
        return server != nullptr;
    }
    // Logs on anonymously; the certificate question comes after the login dialog and is answered
    // with Cancel, or Trust (always or not).
    void LogOnAsked(D& d, bool changed, int button, bool always = false) {
        modals.Expect<L>([host = Host()](L& l) {
            l.SetDlgItemText(L::kIdServer, host);
            if (l.IsDlgButtonChecked(L::kIdRequiresLogin)) l.ClickDlgItem(L::kIdRequiresLogin);
            l.ClickDlgItem(L::kIdServerDefault);
            l.ClickDlgItem(kIdOk);
        });
        modals.Expect<T>([this, changed, button, always](T& t) {
            EXPECT_EQ(t.GetWindowText(), "Server Certificate");
            const std::string summary = t.GetDlgItemText(T::kIdSummary);
            EXPECT_NE(summary.find("127.0.0.1:" + std::to_string(port)), std::string::npos)
                << summary;
            EXPECT_NE(summary.find("self-signed"), std::string::npos) << summary;
            EXPECT_EQ(summary.find("has changed") != std::string::npos, changed) << summary;
            const std::string details = t.GetDlgItemText(T::kIdDetails);
            EXPECT_NE(details.find("SHA-256 fingerprint: " + certificate.Fingerprint()),
                      std::string::npos)
                << details;
            EXPECT_NE(details.find("Subject: CN=vantor test server"), std::string::npos);
            EXPECT_NE(details.find("Issuer: CN=vantor test server"), std::string::npos);
            EXPECT_NE(details.find("Valid until: "), std::string::npos);
            EXPECT_FALSE(t.IsDlgButtonChecked(T::kIdAlways));
            if (always) t.CheckDlgButton(T::kIdAlways, true);
            t.ClickDlgItem(button);
        });
        ClickLogon(d);
    }
    std::string Log() const { return server->ProtocolLog(); }
    std::string Kept() { return app.Settings().TrustedPin("127.0.0.1:" + std::to_string(port)); }

    TestCertificate certificate;
    int port = 0;
};

TEST_F(RemoteSiteTlsTest, TheCertificateIsAskedAboutBeforeThePasswordAndRememberedWhenTrusted) {
    site.Write("robots.txt", "User-agent: *\r\nDisallow: /tls/\r\n");
    ASSERT_TRUE(StartTls("first"));
    Run([&](D& d) {
        // Cancel: a failed logon, its reason in the status area, and no password sent.
        LogOnAsked(d, false, kIdCancel);
        EXPECT_EQ(StatusLines(d).back(),
                  "ERROR: The logon was cancelled: the server's certificate was not trusted.");
        EXPECT_FALSE(State(d).loggedOn);
        EXPECT_EQ(Root(d)->text(0), "No Open FTP Connection");
        EXPECT_TRUE(d.IsDlgItemEnabled(D::kIdLogon));
        EXPECT_EQ(Log().find("\"PASS"), std::string::npos) << Log();
        EXPECT_EQ(Log().find("\"USER"), std::string::npos) << Log();
        EXPECT_EQ(Kept(), "");

        // Trust, always: logged on over TLS; list, download and upload go the same way.
        LogOnAsked(d, false, T::kIdTrust, true);
        ASSERT_TRUE(State(d).loggedOn);
        EXPECT_EQ(LinesFrom(d, "Connected to FTP Server", 1).at(1), "Secure connection (TLS 1.3)");
        EXPECT_EQ(d.Item<QLabel>(D::kIdSecurity)->accessibleName(), "Connection: FTP over TLS 1.3");
        EXPECT_FALSE(d.Item<QLabel>(D::kIdSecurity)->isHidden());
        EXPECT_NE(Log().find("\"PASS"), std::string::npos) << "the password went after the trust";
        EXPECT_NE(Log().find("\"PROT P\""), std::string::npos);
        EXPECT_EQ(Kept(), certificate.Pin());
        EXPECT_EQ(Root(d)->text(0).toStdString(), site.Root() + "/");
        EXPECT_EQ(Children(Root(d)), (Lines{"home 1", "pub 1", "robots.txt 7"}));

        Click(d, D::kIdDownload);
        EXPECT_EQ(d.Document().Path(), "[Remote FTP File]");
        EXPECT_EQ(Shown(d), Lines{"/tls/"});
        d.RuleStore().AddPathUnique("/private/");
        d.Document().MarkModified();
        d.UpdateControls();
        Click(d, D::kIdUpload);
        EXPECT_EQ(UploadDoneLine(d), "Done. robots.txt uploaded to " + site.Root() + ".")
            << StatusLines(d).back();
        EXPECT_NE(site.Read("robots.txt").find("Disallow: /private/"), std::string::npos);
        ClickLogon(d);

        // The remembered certificate asks nothing (an unexpected dialog fails the test).
        LogOn(d, {});
        EXPECT_TRUE(State(d).loggedOn);
        EXPECT_TRUE(Has(StatusLines(d), "Secure connection (TLS 1.3)"));
        ClickLogon(d);

        // A new certificate in the same place is asked about as a changed one.
        ASSERT_TRUE(StartTls("second"));
        LogOnAsked(d, true, T::kIdTrust, true);
        EXPECT_TRUE(State(d).loggedOn);
        EXPECT_EQ(Kept(), certificate.Pin());
    });
}

// A server that wants TLS and cannot have it, and one whose TLS cannot be set up: the user reads
// why in a message and in the status area.
TEST_F(RemoteSiteTlsTest, TlsThatIsRequiredOrFailsIsExplained) {
    const struct {
        bool tlsRequired;
        const char* authTls;
        const char* words;
    } cases[] = {
        {true, "", "The server requires an encrypted connection (TLS)"},
        {false, "garbage", "The server agreed to encrypt the connection (TLS), but"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        FtpTestServer::Options options;
        options.tlsRequired = c.tlsRequired;
        options.authTls = c.authTls;
        ASSERT_TRUE(StartPyftpdlib(options));
        Run([&](D& d) {
            prompter.ExpectWhere(
                [&](const MessageRequest& r) {
                    return r.text.starts_with(c.words) && r.title == "Vantor" &&
                           r.text.find("secret") == std::string::npos;
                },
                kIdOk, c.words);
            LogOn(d, {"u", "secret", L::kIdServerDefault, ""});
            prompter.Verify();
            const Lines lines = StatusLines(d);
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.starts_with(std::string("ERROR: ") + c.words);
            })) << lines.back();
            EXPECT_FALSE(State(d).loggedOn);
        });
    }
}

}  // namespace
