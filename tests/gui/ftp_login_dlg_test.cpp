/*
 * Tests the FTP/SFTP login dialog. Run builds a fresh dialog from the sandbox home, the
 * preferences and a password seal, so its state comes only from what is on disk. The dialog reads
 * ftplist.dat and the LoginSelect setting, and fills its fields from the chosen site. OK stores
 * the site with its password sealed, and stores the index of the selection. A special server code
 * opens the robots information page instead of closing the dialog. The SFTP case checks how the
 * protocol, the key file and the agent enable each other's controls, and the gallery tests render
 * the dialog as pictures.
 */
#include "remote/ftp_login_dlg.h"

#include <gtest/gtest.h>

#include "platform/program_directory.h"
#include "platform/site.h"
#include "platform/user_settings.h"
#include "recorders.h"
#include "remote/password_seal.h"
#include "sandbox.h"
#include "scripted_file_dialogs.h"
#include "scripted_modals.h"
#include "settings/vantor_settings.h"

namespace {

using D = CFtpLoginDlg;

// Builds one ftplist.dat record: the fields joined by a 0xFF byte, a fixed "false" field after the
// password, an empty field before the server, and a CRLF at the end.
std::string Line(const std::string& user, const std::string& password, const std::string& root,
                 const std::string& server) {
    return user + "\xFF" + password + "\xFF" + "false\xFF" + root + "\xFF\xFF" + server + "\r\n";
}

class FtpLoginDlgTest : public ::testing::Test {
protected:
    // The script is registered before DoModal, which runs it; m_result is copied out only when the
    // caller passes somewhere to put it.
    int Run(const std::function<void(D&)>& script, CFtpLoginForm::Result* result = nullptr) {
        D dlg(sandbox.Home(), preferences, "", seal);
        modals.Expect<D>(script);
        const int answer = dlg.DoModal();
        if (result) *result = dlg.m_result;
        return answer;
    }

    Sandbox sandbox;
    ScriptedModals modals;
    // The store as the settings file holds it, and the program's view of it.
    UserSettings settings = sandbox.Settings();
    VantorSettings preferences = sandbox.Settings();
    // The same seal seals passwords in the test data and unseals them in the dialog, so their keys
    // match.
    CPasswordSeal seal{sandbox.Scratch() + "config"};
};

TEST_F(FtpLoginDlgTest, OpensOnTheRememberedSiteAndFollowsThePickedOne) {
    sandbox.WriteFile("ftplist.dat", Line("alice", seal.Seal("pa"), "3@docs", "one.example") +
                                         Line("bob", "", "2@", "two.example"));
    // Index 0 makes the first saved site the one shown when the dialog opens.
    settings.WriteInt("", "LoginSelect", 0);
    CFtpLoginForm::Result result;
    EXPECT_EQ(Run(
                  [](D& d) {
                      EXPECT_EQ(d.GetWindowText(), "FTP Log-In Information ");
                      EXPECT_EQ(d.ListGetCount(D::kIdServer), 2);
                      EXPECT_EQ(d.GetDlgItemText(D::kIdServer), "one.example");
                      EXPECT_EQ(d.GetDlgItemText(D::kIdUser), "alice");
                      // The password was stored sealed and comes back in plain text.
                      EXPECT_EQ(d.GetDlgItemText(D::kIdPassword), "pa");
                      EXPECT_TRUE(d.IsDlgButtonChecked(D::kIdRemember));
                      EXPECT_TRUE(d.IsDlgButtonChecked(D::kIdSpecifiedRoot));
                      EXPECT_TRUE(d.IsDlgItemEnabled(D::kIdRoot));
                      // The root field shows only the text after the '@' of the stored "3@docs".
                      EXPECT_EQ(d.GetDlgItemText(D::kIdRoot), "docs");
                      // SelectAsUser runs the selection-change handling, so the other fields
                      // follow the newly picked site.
                      d.SelectAsUser(D::kIdServer, 1);
                      EXPECT_EQ(d.GetDlgItemText(D::kIdUser), "bob");
                      EXPECT_EQ(d.GetDlgItemText(D::kIdPassword), "");
                      EXPECT_FALSE(d.IsDlgButtonChecked(D::kIdRemember));
                      EXPECT_TRUE(d.IsDlgButtonChecked(D::kIdServerDefault));
                      EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdRoot));
                      // RequiresLogin starts checked, so this click clears it and disables the
                      // user and password fields.
                      d.ClickDlgItem(D::kIdRequiresLogin);
                      EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdUser));
                      EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdPassword));
                      d.ClickDlgItem(kIdOk);
                  },
                  &result),
              kIdOk);
    EXPECT_EQ(result.server, "two.example");
    EXPECT_EQ(result.user, "bob");
    EXPECT_FALSE(result.requiresLogin);
    EXPECT_FALSE(result.checkCommonRoots);
    EXPECT_EQ(result.loginSelect, 1);
    // The -7 default can only come back if the key is missing, so this proves 1 was written.
    EXPECT_EQ(settings.GetInt("", "LoginSelect", -7), 1);
}

TEST_F(FtpLoginDlgTest, ATypedServerIsANewSiteAndCheckingRootsSetsTheFlag) {
    CFtpLoginForm::Result result;
    Run(
        [](D& d) {
            // With no site file the list is empty, and checking roots and requiring a login are
            // the defaults.
            EXPECT_EQ(d.ListGetCount(D::kIdServer), 0);
            EXPECT_TRUE(d.IsDlgButtonChecked(D::kIdCheckRoots));
            EXPECT_TRUE(d.IsDlgButtonChecked(D::kIdRequiresLogin));
            d.SetDlgItemText(D::kIdServer, "ftp.example.com");
            d.SetDlgItemText(D::kIdUser, "carol");
            d.SetDlgItemText(D::kIdPassword, "secret");
            d.CheckDlgButton(D::kIdRemember, true);
            d.ClickDlgItem(kIdOk);
        },
        &result);
    EXPECT_TRUE(result.checkCommonRoots);
    // A server typed by hand matches no saved entry, so the stored selection is -1.
    EXPECT_EQ(settings.GetInt("", "LoginSelect", -7), -1);
    const std::string text = sandbox.ReadFile("ftplist.dat");
    // The record starts with the user followed by the sealed form of the password, and the plain
    // password appears nowhere in the file.
    EXPECT_TRUE(text.starts_with("carol\xFF{sb1}")) << text;
    EXPECT_EQ(text.find("secret"), std::string::npos);
}

TEST_F(FtpLoginDlgTest, ClearFieldsAndTheRobotsPageCode) {
    sandbox.WriteFile("ftplist.dat", Line("alice", "", "1@", "one.example"));
    RecordingShell shell;
    EXPECT_EQ(Run([](D& d) {
                  // Clearing also resets the root choice to the server default, which disables the
                  // root field.
                  d.ClickDlgItem(D::kIdClearFields);
                  EXPECT_EQ(d.GetDlgItemText(D::kIdServer), "");
                  EXPECT_EQ(d.GetDlgItemText(D::kIdUser), "");
                  EXPECT_TRUE(d.IsDlgButtonChecked(D::kIdServerDefault));
                  EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdRoot));
                  // With this code as the server, OK stays in the dialog and opens the robots
                  // information page through the shell once.
                  d.SetDlgItemText(D::kIdServer, CFtpLoginForm::kRobotsPageCode);
                  d.ClickDlgItem(kIdOk);
                  EXPECT_FALSE(d.IsEnded());
                  d.ClickDlgItem(kIdCancel);
              }),
              kIdCancel);
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].target, RobotsInfoPage());
    // Cancel leaves the site file byte for byte as it was.
    EXPECT_EQ(sandbox.ReadFile("ftplist.dat"), Line("alice", "", "1@", "one.example"));
}

// SFTP: the scheme typed chooses the protocol, which always logs on as a user; a key file picked
// with Browse (starting in the user's SSH folder) or the agent takes the password's place; the
// site comes back with its protocol and key.
TEST_F(FtpLoginDlgTest, AnSftpSiteWithAKeyFile) {
    // The Browse request must match this one exactly (title, start in the user's SSH folder,
    // filter, file must exist), or the scripted answer does not apply.
    ScriptedFileDialogs files;
    ui::FileDialogRequest browse;
    browse.title = "Private Key File";
    browse.initialName = UserSshFolder();
    browse.filter = "All Files (*.*)|*.*||";
    browse.fileMustExist = true;
    files.Expect(browse, std::string("/keys/id_ed25519"));
    CFtpLoginForm::Result result;
    Run(
        [](D& d) {
            EXPECT_EQ(d.ListGetCurSel(D::kIdProtocol), 0);
            EXPECT_EQ(d.GetDlgItem(D::kIdProtocol)->accessibleName().toStdString(), "Protocol:");
            EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdKeyFile));
            EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdUseAgent));
            // RequiresLogin is cleared first, to show that the sftp scheme checks it again and
            // then locks it.
            d.ClickDlgItem(D::kIdRequiresLogin);
            EXPECT_FALSE(d.IsDlgButtonChecked(D::kIdRequiresLogin));
            d.SetDlgItemText(D::kIdServer, "sftp://sftp.example:2222/www");
            EXPECT_EQ(d.ListGetCurSel(D::kIdProtocol), 1);
            EXPECT_TRUE(d.IsDlgButtonChecked(D::kIdRequiresLogin));
            EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdRequiresLogin));
            EXPECT_TRUE(d.IsDlgItemEnabled(D::kIdPassword));
            d.SetDlgItemText(D::kIdUser, "web");
            // The chosen key fills the key field and disables the password, which the key
            // replaces.
            d.ClickDlgItem(D::kIdBrowseKey);
            EXPECT_EQ(d.GetDlgItemText(D::kIdKeyFile), "/keys/id_ed25519");
            EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdPassword));
            // Turning the agent on disables the key file; the second click turns it off again.
            d.ClickDlgItem(D::kIdUseAgent);
            EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdKeyFile));
            d.ClickDlgItem(D::kIdUseAgent);
            // Going back to protocol 0 frees RequiresLogin and disables the key field, and going
            // to 1 again restores the SFTP state before OK.
            d.SelectAsUser(D::kIdProtocol, 0);
            EXPECT_TRUE(d.IsDlgItemEnabled(D::kIdRequiresLogin));
            EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdKeyFile));
            d.SelectAsUser(D::kIdProtocol, 1);
            d.ClickDlgItem(kIdOk);
        },
        &result);
    files.Verify();
    EXPECT_EQ(result.protocol, SiteProtocol::kSftp);
    EXPECT_EQ(result.keyFile, "/keys/id_ed25519");
    EXPECT_FALSE(result.useAgent);
    EXPECT_EQ(result.user, "web");
    // A second, new dialog shows the remembered server, protocol and key, read back from disk.
    Run([](D& d) {
        EXPECT_EQ(d.GetDlgItemText(D::kIdServer), "sftp://sftp.example:2222/www");
        EXPECT_EQ(d.ListGetCurSel(D::kIdProtocol), 1);
        EXPECT_EQ(d.GetDlgItemText(D::kIdKeyFile), "/keys/id_ed25519");
        EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdRequiresLogin));
        d.ClickDlgItem(kIdCancel);
    });
}

}  // namespace

namespace {

// Renders the dialog over one saved site with a sealed password.
TEST_F(FtpLoginDlgTest, Gallery) {
    sandbox.WriteFile("ftplist.dat",
                      Line("alice", seal.Seal("pa"), "3@public_html", "ftp.example"));
    D dialog(sandbox.Home(), preferences, "", seal);
    RenderToGallery<D>(dialog, "ftp-login", [](D&) {});
}

TEST_F(FtpLoginDlgTest, GallerySftp) {
    SavedSite site;
    site.server = "sftp://sftp.example/var/www";
    site.user = "web";
    site.protocol = SiteProtocol::kSftp;
    site.keyFile = "/home/web/.ssh/id_ed25519";
    site.rootOption = SavedSite::kServerDefault;
    {
        CSiteList sites(sandbox.Home(), seal);
        sites.RememberSite(site);
    }
    D dialog(sandbox.Home(), preferences, "", seal);
    RenderToGallery<D>(dialog, "ftp-login-sftp", [](D&) {});
}

}  // namespace
