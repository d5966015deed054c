// Renders the main window logged on to a local server, the Upload Location dialog, the
// certificate and host-key questions and the passphrase question, to
// build/gallery/<resource id>-<name>.png.
#include "ftp_main_window.h"
#include "remote/certificate_trust_dlg.h"
#include "remote/passphrase_dlg.h"
#include "remote/upload_location_dlg.h"
#include "test_certificate.h"

namespace {

// An empty subclass gives the gallery tests their own suite name while reusing the main-window
// fixture's sandbox, server and scripting.
class GalleryRemoteSite : public FtpMainWindowTest {};

TEST_F(GalleryRemoteSite, MainWindowLoggedOn) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        // This logs on with the specified root "docs", so the tree shows /home/u/docs. It expands
        // "a", selects index.htm and clicks Add Remote, so the picture shows a listing, a
        // selection and their effect.
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "docs"});
        Expand(d, Child(Root(d), "a"));
        Select(d, Child(Root(d), "index.htm"));
        d.ClickDlgItem(D::kIdAddRemote);
        SaveGalleryPicture(d, "102-main-window-logged-on");
    });
}

TEST_F(GalleryRemoteSite, UploadLocation) {
    CUploadLocationDlg dialog;
    // Fixed paths let this dialog render without a server or logon.
    dialog.m_strDocRoot = "/home/u/public_html";
    dialog.m_strCurrentDir = "/home/u/public_html/img";
    RenderToGallery(dialog, "upload-location");
}

TEST_F(GalleryRemoteSite, CertificateTrust) {
    TestCertificate made;
    std::string error;
    // The certificate comes from the openssl tool, so the dialog shows a real parsed certificate;
    // its Problems list is computed for ftp.example.test.
    ASSERT_TRUE(made.Make(sandbox.Scratch(), "gallery", {}, error)) << error;
    std::optional<CPeerCertificate> certificate = CPeerCertificate::FromDer(made.Der(), 18);
    ASSERT_TRUE(certificate);
    CCertificateTrustDlg dialog(
        {"ftp.example.test", 21, *certificate, certificate->Problems("ftp.example.test"), true});
    RenderToGallery(dialog, "certificate-trust");
}

TEST_F(GalleryRemoteSite, HostKeyQuestion) {
    // Fixed host, key type and fingerprint values give a repeatable picture with no SSH server
    // running.
    CCertificateTrustDlg dialog(
        HostKeyQuestion{"sftp.example.test", 22, "ssh-ed25519",
                        "SHA256:uP05uqPBcEtILLeYPJ72rt9NA+phIG/cjO9hd34RRjc"});
    RenderToGallery(dialog, "host-key");
}

TEST_F(GalleryRemoteSite, PassphraseQuestion) {
    CPassphraseDlg dialog(PassphraseQuestion{"/home/web/.ssh/id_ed25519"});
    RenderToGallery(dialog, "passphrase");
}

}  // namespace
