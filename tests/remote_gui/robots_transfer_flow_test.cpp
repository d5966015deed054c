// The main window's side of the document-root offer, the upload and the download of robots.txt
// against real servers: the questions it asks, the document it loads or keeps, the buttons and
// the messages. What the site does without a window is remote_site_test's.
#include <QPlainTextEdit>
#include <filesystem>

#include "ftp_main_window.h"
#include "remote/doc_root_list.h"
#include "remote/robots_transfer.h"
#include "remote/upload_location_dlg.h"
#include "rules/robots_writer.h"

namespace {

using Lines = std::vector<std::string>;
using U = CUploadLocationDlg;

bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class RobotsTransferFlowTest : public FtpMainWindowTest {
protected:
    // What the server must hold after an upload of the open document, byte for byte (the header
    // has no time stamp here, so it can be rebuilt).
    static std::string Expected(D& d) {
        return CRobotsTransfer::UploadBytes(CRobotsWriter::GetCreatedWithComment(),
                                            d.Document().Generate("\n"));
    }
    // The temporary files left in the sandbox's temporary folder (the session file aside).
    std::vector<std::string> Leftovers(D& d) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(sandbox.Temp().Path()))
            if (entry.path().string() != d.RuleStore().SessionFile())
                names.push_back(entry.path().filename().string());
        return names;
    }
    void Edit(D& d, const std::string& path = "/private/") {
        d.RuleStore().AddPathUnique(path);
        d.Document().MarkModified();
        d.UpdateControls();
    }
};

// "Check for Common Document Roots": the question names the directory as the tree shows it; Yes
// empties the tree and starts timer 1, whose reconnect lists the new root.
TEST_F(RobotsTransferFlowTest, TheCommonRootOfferAsksAndTheTimerReconnects) {
    sandbox.WriteFile("vroots.dat", "webroot\r\n");
    site.MakeDirectory("home/u/WEBROOT/img");
    site.Write("home/u/WEBROOT/robots.txt", "User-agent: *\r\n");
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        prompter.Expect({nullptr, CDocRootList::OfferQuestion("WEBROOT"), "Vantor SE",
                         MbIcon::Question, MbButtons::YesNo, 0},
                        kIdYes);
        LogOn(d, {"u", "secret", L::kIdCheckRoots, ""});
        prompter.Verify();
        EXPECT_EQ(Tree(d).topLevelItemCount(), 0) << "empty until the reconnect";
        EXPECT_EQ(StatusLines(d).back(), "Resetting Connection with FTP Server...");
        ASSERT_EQ(timers.PeriodOf(CRemoteSiteCtrl::kReconnectTimer), 2000);
        EXPECT_EQ(d.GetDlgItemText(D::kIdLogon), "&Logoff FTP Server");

        ASSERT_TRUE(timers.Fire(CRemoteSiteCtrl::kReconnectTimer));
        EXPECT_FALSE(timers.IsRunning(CRemoteSiteCtrl::kReconnectTimer));
        WaitIdle(d);
        EXPECT_TRUE(Has(StatusLines(d), "Connecting to FTP server with a new document root..."));
        EXPECT_EQ(Root(d)->text(0), "/home/u/WEBROOT/");
        EXPECT_EQ(Children(Root(d)), (Lines{"img 1", "robots.txt 7"}));
        EXPECT_EQ(d.GetDlgItemText(D::kIdLogon), "&Logoff FTP Server");
    });
}

// Right after logon the directory last listed is not the document root: Upload Location says
// both, and its choice is where the file goes.
TEST_F(RobotsTransferFlowTest, UploadAfterLogonAsksWhereAndGoesThere) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        LogOn(d, {"u", "secret", L::kIdServerDefault, ""});
        Expand(d, Child(Root(d), "docs"));
        Edit(d);
        modals.Expect<U>([&](U& u) {
            EXPECT_EQ(u.GetWindowText(), "Upload Location");
            EXPECT_EQ(u.GetDlgItemText(U::kIdText),
                      std::string(CRobotsTransfer::kUploadLocationText) +
                          "\n\nDocument Root: /home/u\nCurrent Directory: /home/u/docs");
            u.ClickDlgItem(U::kIdDocumentRoot);
        });
        Click(d, D::kIdUpload);
        // There is no live file to keep in the site history yet; the file sent is kept.
        Lines lines = LinesFrom(d, "Preparing to upload ROBOTS.TXT file to server.");
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(lines.back().starts_with("Kept in the site history: the uploaded version of "))
            << lines.back();
        lines.pop_back();
        EXPECT_EQ(lines, (Lines{"Preparing to upload ROBOTS.TXT file to server.",
                                "Robot Exclusion File Generated.", "Uploading to Server...",
                                "No live robots.txt was kept before the upload: The file is not "
                                "on the server. The server said: 550 /home/u/robots.txt is not "
                                "retrievable.",
                                "Creating/Updating robots.txt in /home/u",
                                "Done. robots.txt uploaded to /home/u."}));
        EXPECT_EQ(site.Read("home/u/robots.txt"), Expected(d));
        for (int id : {D::kIdLogon, D::kIdAddRemote, D::kIdRemoteTree})
            EXPECT_TRUE(d.IsDlgItemEnabled(id)) << id;
        EXPECT_EQ(d.Document().Origin(), (RemoteOrigin{"/home/u", "robots.txt"}));
        EXPECT_EQ(Leftovers(d), Lines{}) << "nothing is left in the temporary folder";
    });
}

// A robots.txt downloaded from the document root goes back there without a question, keeping
// the letter case of its name; a second download is refused; logoff makes it untitled.
TEST_F(RobotsTransferFlowTest, DownloadThenUploadBackKeepsNameAndPlace) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "public_html"});
        ASSERT_TRUE(d.IsDlgItemEnabled(D::kIdDownload));
        Click(d, D::kIdDownload);
        EXPECT_EQ(LinesFrom(d, "Downloading /home/u/public_html/ROBOTS.TXT"),
                  (Lines{"Downloading /home/u/public_html/ROBOTS.TXT", "Download Complete.",
                         "Loading Robot Exclusion File...", "Done."}));
        EXPECT_EQ(d.Document().Path(), "[Remote FTP File]");
        EXPECT_EQ(d.GetWindowText(), "[Remote FTP File] - Vantor");
        EXPECT_EQ(d.Document().Origin(), (RemoteOrigin{"/home/u/public_html/", "ROBOTS.TXT"}));
        EXPECT_EQ(Leftovers(d), Lines{});

        prompter.Expect({nullptr, CRobotsTransfer::kAnotherDocumentOpen, "Vantor",
                         MbIcon::Information, MbButtons::Ok, 0},
                        kIdOk);
        Click(d, D::kIdDownload);
        prompter.Verify();

        Edit(d);
        Click(d, D::kIdUpload);
        EXPECT_EQ(UploadDoneLine(d), "Done. ROBOTS.TXT uploaded to /home/u/public_html.");
        EXPECT_EQ(site.Read("home/u/public_html/ROBOTS.TXT"), Expected(d));

        ClickLogon(d);
        EXPECT_EQ(d.Document().Path(), "");
    });
}

// A file gone from the server: the message comes between "Download Complete." and "Done.", and
// the document stays as it was; one with NUL bytes is refused with its own message.
TEST_F(RobotsTransferFlowTest, AFailedOrRefusedDownloadChangesNothing) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "docs"});
        std::filesystem::remove(site.Root() + "/home/u/docs/robots.txt");
        prompter.ExpectWhere(
            [](const MessageRequest& r) {
                return r.text.starts_with(
                           "Could not download Exclusion File.\n\nThe file is not on the "
                           "server.") &&
                       r.title == "Vantor Error" && r.icon == MbIcon::Error;
            },
            kIdOk, "the download error");
        Click(d, D::kIdDownload);
        prompter.Verify();
        EXPECT_EQ(LinesFrom(d, "Download Complete."), (Lines{"Download Complete.", "Done."}));
        EXPECT_EQ(d.Document().Path(), "");
        EXPECT_TRUE(d.Document().Origin().IsEmpty());
        EXPECT_EQ(Shown(d), Lines{});

        site.Write("home/u/docs/robots.txt",
                   std::string("User-agent: *\r\nDisallow: /\0/\r\n", 29));
        prompter.Expect({nullptr, CRobotsTransfer::RefusedMessage("it holds NUL bytes"), "Vantor",
                         MbIcon::Exclamation, MbButtons::Ok, 0},
                        kIdOk);
        Click(d, D::kIdDownload);
        prompter.Verify();
        EXPECT_EQ(d.Document().Path(), "");
        EXPECT_EQ(Leftovers(d), Lines{});
    });
}

// A click on Upload while a listing runs is carried out when the listing has ended, and the
// status area says it waits.
TEST_F(RobotsTransferFlowTest, AnUploadClickedDuringAListingFollowsIt) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "docs"});
        Click(d, D::kIdDownload);
        Edit(d);
        server->Stop();
        Tree(d).expandItem(Child(Root(d), "a"));
        WaitFor([&] { return StatusLines(d).back() == "Awaiting Response from Server..."; });
        ASSERT_TRUE(d.IsDlgItemEnabled(D::kIdUpload));
        d.ClickDlgItem(D::kIdUpload);
        EXPECT_EQ(StatusLines(d).back(), "Waiting for the listing to finish...");
        EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdUpload)) << "one upload at a time";
        server->Continue();
        WaitIdle(d);
        EXPECT_EQ(UploadDoneLine(d), "Done. robots.txt uploaded to /home/u/docs.");
        EXPECT_EQ(site.Read("home/u/docs/robots.txt"), Expected(d));
    });
}

// The server dies in the middle of an upload: the message leads with plain words, the live file
// and the document stay as they were, the buttons come back, and a new logon works.
TEST_F(RobotsTransferFlowTest, ServerKilledDuringAnUploadIsToldPlainly) {
    FtpTestServer::Options options;
    options.freezeOn = "STOR";
    ASSERT_TRUE(StartPyftpdlib(options));
    const std::string live = site.Read("home/u/docs/robots.txt");
    Run([&](D& d) {
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "docs"});
        Click(d, D::kIdDownload);
        Edit(d);
        const Lines before = Shown(d);
        prompter.Expect({nullptr,
                         "Could not upload robots.txt to /home/u/docs.\n\nThe server closed the "
                         "connection during the upload; the robots.txt on the site was not "
                         "changed.",
                         "Vantor Error", MbIcon::Error, MbButtons::Ok, 0},
                        kIdOk);
        d.ClickDlgItem(D::kIdUpload);
        ASSERT_TRUE(server->WaitForOutput("frozen STOR"));
        server->Kill();
        WaitIdle(d);
        prompter.Verify();
        EXPECT_EQ(site.Read("home/u/docs/robots.txt"), live);
        EXPECT_EQ(Shown(d), before);
        for (int id : {D::kIdLogon, D::kIdAddRemote, D::kIdUpload})
            EXPECT_TRUE(d.IsDlgItemEnabled(id)) << id;

        ASSERT_TRUE(StartPyftpdlib());
        ClickLogon(d);
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "docs"});
        EXPECT_TRUE(State(d).loggedOn);
    });
}

}  // namespace
