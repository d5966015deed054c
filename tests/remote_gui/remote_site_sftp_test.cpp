// The main window over SFTP against real servers: the login dialog's protocol, the question
// about an unknown host key, the passphrase of a key, the padlock and the status lines, and an
// upload that offers the live check as over FTP. What the site does without a window is
// remote_site_sftp_test's.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ftp_main_window.h"
#include "remote/certificate_trust_dlg.h"
#include "remote/passphrase_dlg.h"
#include "remote/robots_transfer.h"
#include "remote/upload_location_dlg.h"
#include "rules/robots_writer.h"

namespace {

using Lines = std::vector<std::string>;
using T = CCertificateTrustDlg;
using P = CPassphraseDlg;

bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class RemoteSiteSftpWindowTest : public FtpMainWindowTest {
protected:
    // Fills in the login dialog for an SFTP server: the scheme in the server text chooses SFTP.
    void ExpectSftpLogin(const std::string& user, const std::string& password,
                         const std::string& keyFile = {}) {
        modals.Expect<L>([=, host = Host()](L& l) {
            l.SetDlgItemText(L::kIdServer, "sftp://" + host);
            EXPECT_EQ(l.ListGetCurSel(L::kIdProtocol), 1);
            EXPECT_TRUE(l.IsDlgButtonChecked(L::kIdRequiresLogin));
            l.SetDlgItemText(L::kIdUser, user);
            l.SetDlgItemText(L::kIdPassword, password);
            l.SetDlgItemText(L::kIdKeyFile, keyFile);
            l.ClickDlgItem(L::kIdServerDefault);
            l.ClickDlgItem(kIdOk);
        });
    }
    // The host-key question: checked, then answered with Trust (always or not) or Cancel.
    void ExpectHostKeyQuestion(int button, bool always = false) {
        modals.Expect<T>([this, button, always](T& t) {
            EXPECT_EQ(t.GetWindowText(), "Unknown SFTP Server");
            const std::string summary = t.GetDlgItemText(T::kIdSummary);
            EXPECT_NE(summary.find("127.0.0.1:" + std::to_string(server->Port())),
                      std::string::npos)
                << summary;
            EXPECT_NE(summary.find("Nothing has been sent yet."), std::string::npos) << summary;
            const std::string details = t.GetDlgItemText(T::kIdDetails);
            EXPECT_NE(details.find("Key type: ssh-ed25519"), std::string::npos) << details;
            EXPECT_NE(details.find("Fingerprint: SHA256:"), std::string::npos) << details;
            EXPECT_EQ(t.GetDlgItem(T::kIdDetails)->accessibleName().toStdString(),
                      "Host key details");
            EXPECT_EQ(t.GetDlgItemText(T::kIdTrust), "&Trust this host key");
            if (always) t.CheckDlgButton(T::kIdAlways, true);
            t.ClickDlgItem(button);
        });
    }
};

// A password logon over SFTP: the host key is asked about first (Cancel ends the logon with
// nothing sent), then trusted; the window shows the connection as SFTP, an upload lands byte for
// byte and offers the live check, and the saved site comes back as SFTP.
TEST_F(RemoteSiteSftpWindowTest, APasswordLogonAsksAboutTheHostKeyAndUploads) {
    ASSERT_TRUE(StartSftp());
    Run([&](D& d) {
        ExpectSftpLogin("u", "secret");
        ExpectHostKeyQuestion(kIdCancel);
        ClickLogon(d);
        modals.Verify();
        EXPECT_FALSE(State(d).loggedOn);
        EXPECT_EQ(StatusLines(d).back(),
                  "ERROR: The logon was cancelled: the server's host key was not trusted.");

        ExpectSftpLogin("u", "secret");
        ExpectHostKeyQuestion(T::kIdTrust);
        ClickLogon(d);
        modals.Verify();
        ASSERT_TRUE(State(d).loggedOn);
        const Lines lines = StatusLines(d);
        EXPECT_TRUE(Has(lines, "Connected to SFTP Server")) << ::testing::PrintToString(lines);
        EXPECT_TRUE(Has(lines, "SFTP (encrypted)"));
        auto* padlock = d.Item<QLabel>(D::kIdSecurity);
        ASSERT_FALSE(padlock->isHidden());
        EXPECT_EQ(padlock->accessibleName().toStdString(), "Connection: SFTP over SSH");
        EXPECT_EQ(Root(d)->text(0).toStdString(), "/home/u/");
        ASSERT_TRUE(Child(Root(d), "docs"));

        Expand(d, Child(Root(d), "docs"));
        d.RuleStore().AddPathUnique("/private/");
        d.Document().MarkModified();
        d.UpdateControls();
        modals.Expect<CUploadLocationDlg>(
            [](CUploadLocationDlg& u) { u.ClickDlgItem(CUploadLocationDlg::kIdCurrentDirectory); });
        Click(d, D::kIdUpload);
        EXPECT_EQ(UploadDoneLine(d), "Done. robots.txt uploaded to /home/u/docs.");
        EXPECT_EQ(site.Read("home/u/docs/robots.txt"),
                  CRobotsTransfer::UploadBytes(CRobotsWriter::GetCreatedWithComment(),
                                               d.Document().Generate("\n")));
        EXPECT_FALSE(d.Item<QPushButton>(D::kIdCompareLive)->isHidden());

        ClickLogon(d);
        EXPECT_EQ(StatusLines(d).back(), "Disconnected from SFTP Server");
        modals.Expect<L>([host = Host()](L& l) {
            EXPECT_EQ(l.GetDlgItemText(L::kIdServer), "sftp://" + host);
            EXPECT_EQ(l.ListGetCurSel(L::kIdProtocol), 1);
            l.ClickDlgItem(kIdCancel);
        });
        ClickLogon(d);
    });
}

// A key with a passphrase: the window asks for it in a masked field before connecting (it opens
// the key here and never goes to the server), then about the host key.
TEST_F(RemoteSiteSftpWindowTest, AKeyLogonAsksForThePassphrase) {
    ASSERT_TRUE(StartSshd("open sesame"));
    Run([&](D& d) {
        ExpectSftpLogin(OwnUser(), "", keys.UserKey());
        modals.Expect<P>([this](P& p) {
            EXPECT_EQ(p.GetWindowText(), "Private Key Passphrase");
            EXPECT_NE(p.GetDlgItemText(P::kIdText).find(keys.UserKey()), std::string::npos);
            auto* field = p.Item<QLineEdit>(P::kIdPassphrase);
            EXPECT_EQ(field->echoMode(), QLineEdit::Password);
            EXPECT_EQ(field->accessibleName().toStdString(), "Passphrase:");
            EXPECT_EQ(p.focusWidget(), field);
            p.SetDlgItemText(P::kIdPassphrase, "open sesame");
            p.ClickDlgItem(kIdOk);
        });
        ExpectHostKeyQuestion(T::kIdTrust, true);
        ClickLogon(d);
        modals.Verify();
        EXPECT_TRUE(State(d).loggedOn);
        EXPECT_EQ(Root(d)->text(0).toStdString(), site.Root() + "/home/u/");
    });
}

}  // namespace
