// File > Site History in the main window against pyftpdlib: the versions an upload kept, their
// differences from the document, Open and Restore; and the dialog's own states.
#include <filesystem>

#include "app/site_history_dlg.h"
#include "ftp_main_window.h"
#include "rules/document_file.h"
#include "platform/program_directory.h"
#include "remote/upload_location_dlg.h"

namespace {

using H = CSiteHistoryDlg;
// The bytes the tests expect the live ROBOTS.TXT to hold before any upload: 15 bytes, which is the
// size the version list prints for the live copy, and what Restore must put back.
const std::string kLiveBytes = "User-agent: *\r\n";

// Adds a way to read the history store on disk, so a test can check what the dialog kept without
// going through the dialog.
class SiteHistoryWindowTest : public FtpMainWindowTest {
protected:
    // A new store over the history folder under the user data folder, built on each call so that
    // it reads what is on disk at that moment.
    CSiteHistory History() const { return CSiteHistory(UserDataFolder() + "history/"); }
    // The key the history files versions under for this test server: protocol, host, the server's
    // port and the full remote path. The path matches the root and file that DownloadEditUpload
    // logs on to.
    CSiteHistory::Site Site() const {
        return {"ftp", "127.0.0.1", server->Port(), "/home/u/public_html/ROBOTS.TXT"};
    }
    // The temporary files left in the sandbox's temporary folder (the session file aside).
    Lines Leftovers(D& d) {
        Lines names;
        // Only direct entries are listed. The session file is left out by full path, so an empty
        // result means no other file remains.
        for (const auto& entry : std::filesystem::directory_iterator(sandbox.Temp().Path()))
            if (entry.path().string() != d.RuleStore().SessionFile())
                names.push_back(entry.path().filename().string());
        return names;
    }
    // Reads every row of one list control from top to bottom, so list contents and their order can
    // be compared in one assertion.
    static Lines Items(H& h, int id) {
        Lines items;
        for (int i = 0; i < h.ListGetCount(id); ++i) items.push_back(h.ListGetText(id, i));
        return items;
    }
    // Logs on with public_html as the document root, downloads its ROBOTS.TXT, adds a rule and
    // uploads it back: the history keeps the live file and the upload.
    void DownloadEditUpload(D& d) {
        // With public_html as the specified root, the download takes ROBOTS.TXT from
        // /home/u/public_html/, as the next assertion checks.
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "public_html"});
        Click(d, D::kIdDownload);
        ASSERT_EQ(d.Document().Origin(), (RemoteOrigin{"/home/u/public_html/", "ROBOTS.TXT"}));
        // A new path rule plus MarkModified makes the document differ from the live file.
        // UpdateControls runs before the click so the controls reflect that change.
        d.RuleStore().AddPathUnique("/private/");
        d.Document().MarkModified();
        d.UpdateControls();
        Click(d, D::kIdUpload);
        ASSERT_EQ(UploadDoneLine(d), "Done. ROBOTS.TXT uploaded to /home/u/public_html.");
    }
};

// After one upload the history holds two versions, newest first. Confirming Restore on the older
// one uploads it again, and that upload is kept as a third version.
TEST_F(SiteHistoryWindowTest, RestorePutsAnOlderVersionBackOnTheSite) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        DownloadEditUpload(d);
        // Read straight from the server's files, to show the upload really changed the live file
        // before a restore is tried.
        const std::string uploaded = site.Read("home/u/public_html/ROBOTS.TXT");
        ASSERT_NE(uploaded, kLiveBytes);
        // The handler is set up before the menu command that shows the dialog, and it drives the
        // dialog while the dialog is modal.
        modals.Expect<H>([&](H& h) {
            EXPECT_EQ(h.GetWindowText(), "Site History");
            EXPECT_EQ(h.GetDlgItemText(H::kIdSite), Site().Text());
            const Lines versions = Items(h, H::kIdVersions);
            ASSERT_EQ(versions.size(), 2u);
            // Row 0 is the newest version, the upload. Its byte count is not checked, because the
            // document's text decides it.
            EXPECT_NE(versions[0].find("  uploaded  ("), std::string::npos) << versions[0];
            EXPECT_NE(versions[1].find("  live before upload  (15 bytes)"), std::string::npos)
                << versions[1];
            // The newest version is selected first, and it is the document just uploaded, so there
            // is nothing to compare.
            EXPECT_EQ(h.GetDlgItemText(H::kIdDifferences), "This version matches your document.");
            // Selecting the live copy lists its lines and then the rule that only the document
            // has.
            h.SelectAsUser(H::kIdVersions, 1);
            EXPECT_EQ(h.GetDlgItemText(H::kIdDifferences),
                      "User-agent: *\r\n  Only in your document:\r\n    Disallow: /private/");
            // Restore is enabled because the dialog opened while logged on to this very site, and
            // the note stays empty.
            EXPECT_TRUE(h.IsDlgItemEnabled(H::kIdRestore));
            EXPECT_EQ(h.GetDlgItemText(H::kIdNote), "");
            SaveGalleryPicture(h, "176-site-history");
            // The question is matched only on its opening words, title and Yes/No buttons, and it
            // is answered Yes.
            prompter.ExpectWhere(
                [](const MessageRequest& m) {
                    return m.text.starts_with("Upload the live before upload version of ") &&
                           m.title == "Site History" && m.buttons == MbButtons::YesNo;
                },
                kIdYes, "the restore question");
            h.ClickDlgItem(H::kIdRestore);
        });
        d.ChooseMenuCommand(D::kCmdSiteHistory);
        // Waits so that the restore's upload has finished before the server's copy is read.
        WaitIdle(d);
        EXPECT_EQ(site.Read("home/u/public_html/ROBOTS.TXT"), kLiveBytes);
        EXPECT_EQ(UploadDoneLine(d), "Done. ROBOTS.TXT uploaded to /home/u/public_html.");
        // Versions come back newest first, so versions[0] is the restore, and its bytes must equal
        // the live copy it put back.
        const auto versions = History().Versions(Site());
        ASSERT_EQ(versions.size(), 3u) << "the restore is a version of its own";
        std::string newest;
        ASSERT_TRUE(CSiteHistory::Read(versions[0], newest));
        EXPECT_EQ(newest, kLiveBytes);
        EXPECT_EQ(Shown(d), Lines{"/private/"}) << "the document stays as it was";
    });
}

// Open brings a kept version into the window the way a download does: the remote origin is set,
// the document is unmodified, and the temporary copy it was read from is deleted.
TEST_F(SiteHistoryWindowTest, OpenLoadsAVersionAsADownloadIs) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        DownloadEditUpload(d);
        // Saving first gives the document a local path, so the later Path check shows that Open
        // replaced it with the remote file name.
        ASSERT_TRUE(d.Document().Save(sandbox.Scratch() + "saved.txt", ""));
        modals.Expect<H>([&](H& h) {
            h.SelectAsUser(H::kIdVersions, 1);
            h.ClickDlgItem(H::kIdOpen);
        });
        d.ChooseMenuCommand(D::kCmdSiteHistory);
        EXPECT_TRUE(Shown(d).empty()) << "the live file had no rule for *";
        EXPECT_EQ(d.Document().Path(), document_file::kRemoteFileName);
        EXPECT_EQ(d.Document().Origin(), (RemoteOrigin{"/home/u/public_html/", "ROBOTS.TXT"}));
        EXPECT_FALSE(d.Document().IsModified());
        EXPECT_TRUE(StatusLines(d).back().starts_with("Opened the live before upload version of "))
            << StatusLines(d).back();
        EXPECT_EQ(Leftovers(d), Lines{}) << "the copy opened is gone";
    });
}

// Without a logon, versions can be read and opened but not restored; without versions the dialog
// says how they come.
TEST_F(SiteHistoryWindowTest, RestoreWantsTheSiteLoggedOnTo) {
    // A history in a scratch folder, empty at first, so the dialog's empty state is checked before
    // any version exists.
    CSiteHistory history(sandbox.Scratch() + "history");
    // No document text and no logged-on site.
    H empty(history, "", std::nullopt);
    modals.Expect<H>([&](H& h) {
        EXPECT_EQ(h.ListGetCount(H::kIdSite), 0);
        EXPECT_EQ(h.GetDlgItemText(H::kIdNote), H::kNoVersions);
        EXPECT_FALSE(h.IsDlgItemEnabled(H::kIdOpen));
        EXPECT_FALSE(h.IsDlgItemEnabled(H::kIdRestore));
        h.ClickDlgItem(kIdCancel);
    });
    empty.DoModal();

    const CSiteHistory::Site a{"sftp", "a.example", 22, "/robots.txt"};
    const CSiteHistory::Site b{"ftp", "b.example", 21, "/www/robots.txt"};
    // The two sites are kept at times 1000 and 2000. The site logged on to is still listed first,
    // whatever the times.
    ASSERT_TRUE(history.Keep(a, CSiteHistory::Kind::kUploaded, "User-agent: *\r\n", 1000));
    ASSERT_TRUE(history.Keep(b, CSiteHistory::Kind::kUploaded, "User-agent: *\r\n", 2000));
    // This matches b on protocol, host and port but has an empty path. Because b is listed first
    // and Restore is enabled, the path takes no part in matching the logon.
    const CSiteHistory::Site loggedOn{"ftp", "b.example", 21, ""};
    H dialog(history, "User-agent: *\nDisallow: /x", loggedOn);
    modals.Expect<H>([&](H& h) {
        EXPECT_EQ(Items(h, H::kIdSite), (Lines{b.Text(), a.Text()})) << "the site logged on first";
        EXPECT_TRUE(h.IsDlgItemEnabled(H::kIdRestore));
        // Choosing a, a site not logged on to, disables Restore and shows the log-on note, while
        // Open stays available.
        h.SelectAsUser(H::kIdSite, 1);
        EXPECT_EQ(h.GetDlgItemText(H::kIdNote), H::kLogOnToRestore);
        EXPECT_FALSE(h.IsDlgItemEnabled(H::kIdRestore));
        EXPECT_TRUE(h.IsDlgItemEnabled(H::kIdOpen));
        // The kept time 1000 prints as one second past midnight, so times are taken as
        // milliseconds.
        EXPECT_EQ(Items(h, H::kIdVersions),
                  Lines{"1970-01-01 00:00:01 UTC  uploaded  (15 bytes)"});
        h.ClickDlgItem(H::kIdOpen);
    });
    // Open ends the dialog with OK. The choice and the chosen site are left in public members for
    // the caller to act on.
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_EQ(dialog.m_choice, H::Choice::kOpen);
    EXPECT_EQ(dialog.m_site, a);
}

}  // namespace
