// The document-root offer, upload and download of robots.txt from the main window, against real
// servers, and what happens when a server fails in the middle.
#include <QPlainTextEdit>
#include <filesystem>

#include "remote/doc_root_list.h"
#include "remote/robots_transfer.h"
#include "remote/upload_location_dlg.h"
#include "ftp_main_window.h"
#include "rules/robots_writer.h"

namespace {

using Lines = std::vector<std::string>;
using U = CUploadLocationDlg;

std::string Lf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class RobotsTransferFlowTest : public FtpMainWindowTest {
protected:
    // What the server must hold after an upload of the open document: the product comment, the
    // generated text and the trailer (the header has no time stamp here, so it can be rebuilt).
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

// "Check for Common Document Roots": the first listing that shows a name of vroots.dat offers it
// once; Yes reconnects two seconds later with the root below the login directory.
TEST_F(RobotsTransferFlowTest, CommonRootOfferYesMovesTheRootAndNoAsksNoMore) {
    sandbox.WriteFile("vroots.dat", "// names\r\n\r\n  webroot  \r\nhtdocs\r\n");
    site.MakeDirectory("home/u/WEBROOT/img");
    site.Write("home/u/WEBROOT/robots.txt", "User-agent: *\r\n");
    site.Write("home/u/htdocs", "a file whose name is a document root");
    ASSERT_TRUE(StartPyftpdlib());
    const auto question = [](const std::string& name) {
        return MessageRequest{nullptr,          CDocRootList::OfferQuestion(name),
                              "Vantor SE",      MbIcon::Question,
                              MbButtons::YesNo, 0};
    };
    Run([&](D& d) {
        prompter.Expect(question("WEBROOT"), kIdYes);
        LogOn(d, {"u", "secret", L::kIdCheckRoots, ""});
        prompter.Verify();
        EXPECT_FALSE(app.m_bCheckCommonRoots);
        EXPECT_EQ(Tree(d).topLevelItemCount(), 0) << "empty until the reconnect";
        EXPECT_EQ(StatusLines(d).back(), "Resetting Connection with FTP Server...");
        ASSERT_EQ(timers.PeriodOf(CRemoteSiteCtrl::kReconnectTimer), 2000);
        EXPECT_TRUE(d.RemoteSite().IsLoggedOn());

        ASSERT_TRUE(timers.Fire(CRemoteSiteCtrl::kReconnectTimer));
        EXPECT_FALSE(timers.IsRunning(CRemoteSiteCtrl::kReconnectTimer));
        EXPECT_TRUE(Has(StatusLines(d), "Connecting to FTP server with a new document root..."));
        EXPECT_EQ(Root(d)->text(0), "/home/u/WEBROOT/");
        EXPECT_EQ(Children(Root(d)), (Lines{"img 1", "robots.txt 7"}));
        EXPECT_EQ(d.GetDlgItemText(D::kIdLogon), "&Logoff FTP Server");
        ClickLogon(d);

        // No: the tree stays, and no listing asks again during this logon.
        prompter.Expect(question("WEBROOT"), kIdNo);
        LogOn(d, {"u", "secret", L::kIdCheckRoots, ""});
        prompter.Verify();
        EXPECT_EQ(Root(d)->text(0), "/home/u/");
        EXPECT_FALSE(timers.IsRunning(CRemoteSiteCtrl::kReconnectTimer));
        Tree(d).expandItem(Child(Root(d), "WEBROOT"));
        Tree(d).collapseItem(Child(Root(d), "WEBROOT"));
        ClickLogon(d);

        // The server's own directory as the root never asks.
        LogOn(d, {"u", "secret", L::kIdServerDefault, ""});
        EXPECT_EQ(Root(d)->text(0), "/home/u/");
    });
}

// Right after logon the directory last listed is compared with the document root; the three
// buttons of Upload Location.
TEST_F(RobotsTransferFlowTest, UploadAfterLogonAsksWhereWhenTheDirectoryIsNotTheRoot) {
    ASSERT_TRUE(StartPyftpdlib());
    const std::string liveDocs = site.Read("home/u/docs/robots.txt");
    const struct {
        int button;
        const char* file;  // where the upload lands, nullptr for none
        const char* done;
    } cases[] = {
        {U::kIdDocumentRoot, "home/u/robots.txt", "Done. robots.txt uploaded to /home/u."},
        {U::kIdCurrentDirectory, "home/u/docs/robots.txt",
         "Done. robots.txt uploaded to /home/u/docs."},
        {kIdCancel, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        std::filesystem::remove(site.Root() + "/home/u/robots.txt");
        site.Write("home/u/docs/robots.txt", liveDocs);
        Run([&](D& d) {
            LogOn(d, {"u", "secret", L::kIdServerDefault, ""});
            Tree(d).expandItem(Child(Root(d), "docs"));
            Edit(d);
            modals.Expect<U>([&](U& u) {
                EXPECT_EQ(u.GetWindowText(), "Upload Location");
                EXPECT_EQ(u.GetDlgItemText(U::kIdText),
                          std::string(CRobotsTransfer::kUploadLocationText) +
                              "\n\nDocument Root: /home/u\nCurrent Directory: /home/u/docs");
                u.ClickDlgItem(c.button);
            });
            d.ClickDlgItem(D::kIdUpload);
            const Lines lines = LinesFrom(d, "Preparing to upload ROBOTS.TXT file to server.");
            if (c.file) {
                EXPECT_EQ(Lf(site.Read(c.file)), Lf(Expected(d)));
                EXPECT_EQ(lines.back(), c.done);
            } else {
                EXPECT_EQ(lines,
                          (Lines{"Preparing to upload ROBOTS.TXT file to server.",
                                 "Robot Exclusion File Generated.", "Uploading to Server..."}));
                EXPECT_FALSE(std::filesystem::exists(site.Root() + "/home/u/robots.txt"));
            }
            if (c.button != U::kIdCurrentDirectory) {
                EXPECT_EQ(site.Read("home/u/docs/robots.txt"), liveDocs);
            }
            for (int id : {D::kIdLogon, D::kIdAddRemote, D::kIdRemoteTree})
                EXPECT_TRUE(d.IsDlgItemEnabled(id)) << id;
            EXPECT_EQ(Leftovers(d), Lines{}) << "the temporary file is removed";
        });
    }
}

// A robots.txt downloaded from the document root goes back there without a question, keeping
// the letter case of its name; a second download is refused; logoff makes it untitled.
TEST_F(RobotsTransferFlowTest, DownloadThenUploadBackKeepsNameAndPlace) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "public_html"});
        ASSERT_TRUE(d.IsDlgItemEnabled(D::kIdDownload));
        d.ClickDlgItem(D::kIdDownload);
        EXPECT_EQ(LinesFrom(d, "Downloading /home/u/public_html/ROBOTS.TXT"),
                  (Lines{"Downloading /home/u/public_html/ROBOTS.TXT", "Download Complete.",
                         "Loading Robot Exclusion File...", "Done."}));
        EXPECT_EQ(d.Document().Path(), "[Remote FTP File]");
        EXPECT_EQ(d.GetWindowText(), "[Remote FTP File] - Vantor");
        EXPECT_EQ(d.Document().m_strRemoteFileName, "ROBOTS.TXT");
        EXPECT_EQ(d.Document().m_strRemoteDir, "/home/u/public_html/");
        EXPECT_EQ(Leftovers(d), Lines{});

        prompter.Expect({nullptr, CRobotsTransfer::kAnotherDocumentOpen, "Vantor",
                         MbIcon::Information, MbButtons::Ok, 0},
                        kIdOk);
        d.ClickDlgItem(D::kIdDownload);
        prompter.Verify();

        Edit(d);
        d.ClickDlgItem(D::kIdUpload);
        // The directory of the download was the document root, which the upload names without
        // its final "/".
        EXPECT_EQ(StatusLines(d).back(), "Done. ROBOTS.TXT uploaded to /home/u/public_html.");
        EXPECT_EQ(Lf(site.Read("home/u/public_html/ROBOTS.TXT")), Lf(Expected(d)));
        EXPECT_FALSE(std::filesystem::exists(site.Root() + "/home/u/public_html/robots.txt"));

        ClickLogon(d);
        EXPECT_EQ(d.Document().Path(), "");
    });
}

// A file gone from the server: the error comes between "Download Complete." and "Done.", and the
// document stays as it was.
TEST_F(RobotsTransferFlowTest, AFailedDownloadChangesNothing) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "docs"});
        std::filesystem::remove(site.Root() + "/home/u/docs/robots.txt");
        prompter.ExpectWhere(
            [](const MessageRequest& r) {
                return r.text.starts_with("Could not download Exclusion File.\n\n") &&
                       r.title == "Vantor Error";
            },
            kIdOk, "the download error");
        d.ClickDlgItem(D::kIdDownload);
        prompter.Verify();
        EXPECT_EQ(LinesFrom(d, "Download Complete."), (Lines{"Download Complete.", "Done."}));
        EXPECT_EQ(d.Document().Path(), "");
        EXPECT_EQ(d.Document().m_strRemoteDir, "");
        EXPECT_EQ(Shown(d), Lines{});
        EXPECT_EQ(Leftovers(d), Lines{});
    });
}

// Upload and download refuse what cannot be a robots.txt, and warn about a long one.
TEST_F(RobotsTransferFlowTest, DownloadRefusesNulBytesAndNotesALongFile) {
    ASSERT_TRUE(StartPyftpdlib());
    site.Write("home/u/docs/robots.txt", std::string("User-agent: *\r\nDisallow: /\0/\r\n", 29));
    Run([&](D& d) {
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "docs"});
        prompter.Expect({nullptr, CRobotsTransfer::RefusedMessage("it holds NUL bytes"), "Vantor",
                         MbIcon::Exclamation, MbButtons::Ok, 0},
                        kIdOk);
        d.ClickDlgItem(D::kIdDownload);
        prompter.Verify();
        EXPECT_EQ(d.Document().Path(), "");

        std::string lines = "User-agent: *\r\n";
        // Text mode brings the lines with LF ends: a margin keeps the file above the limit.
        while (lines.size() <= CRobotsTransfer::kCrawlerReadBytes * 11 / 10)
            lines += "Disallow: /" + std::to_string(lines.size()) + "/\r\n";
        site.Write("home/u/docs/robots.txt", lines);
        d.ClickDlgItem(D::kIdDownload);
        EXPECT_EQ(d.Document().Path(), "[Remote FTP File]");
        const Lines shown = StatusLines(d);
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& line) {
            return line.starts_with("Note: this robots.txt is larger than 500 KiB");
        }));
    });
}

// ---- Faults

class RobotsTransferFaultTest : public RobotsTransferFlowTest {
protected:
    // After a fault: a new server on the same site, and a new logon there works.
    void LogOnAgain(D& d) {
        ASSERT_TRUE(StartPyftpdlib());
        if (d.RemoteSite().IsLoggedOn()) ClickLogon(d);
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "docs"});
        EXPECT_TRUE(d.RemoteSite().IsLoggedOn());
        EXPECT_EQ(Children(Root(d)).size(), 5u);
    }
    // The document is as it was and can still be saved.
    void ExpectDocumentKept(D& d, const Lines& paths) {
        EXPECT_EQ(Shown(d), paths);
        const Status saved = d.Document().Save(sandbox.Scratch() + "saved.txt",
                                               CRobotsWriter::GetCreatedWithComment());
        EXPECT_TRUE(saved) << saved.text();
    }
    // Kills the frozen server once the operation is under way: whatever it waits for then, the
    // connection breaks in the middle of it.
    std::function<void()> KillSoon(D& d) {
        return [this, &d] {
            QMetaObject::invokeMethod(
                d.GetDlgItem(D::kIdStatus), [this] { server->Kill(); }, Qt::QueuedConnection);
        };
    }
    static bool UploadFailure(const MessageRequest& r) {
        return r.text.starts_with("Could not upload robots.txt to /home/u/docs.\n\n") &&
               r.title == "Vantor Error";
    }
};

TEST_F(RobotsTransferFaultTest, ServerKilledDuringAListing) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "docs"});
        Edit(d);
        const Lines before = Shown(d);
        server->Stop();
        OnStatus(d, "Awaiting Response from Server...", KillSoon(d));
        Tree(d).expandItem(Child(Root(d), "a"));
        EXPECT_EQ(Children(Child(Root(d), "a")), Lines{"::Empty:: 7"});
        EXPECT_TRUE(StatusLines(d).back().starts_with("ERROR: ")) << StatusLines(d).back();
        EXPECT_TRUE(Tree(d).isEnabled());
        ExpectDocumentKept(d, before);
        LogOnAgain(d);
    });
}

TEST_F(RobotsTransferFaultTest, ServerKilledDuringAnUploadLeavesTheLiveFile) {
    ASSERT_TRUE(StartPyftpdlib());
    const std::string live = site.Read("home/u/docs/robots.txt");
    Run([&](D& d) {
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "docs"});
        d.ClickDlgItem(D::kIdDownload);
        Edit(d);
        const Lines before = Shown(d);
        server->Stop();
        OnStatus(d, "Creating/Updating robots.txt in /home/u/docs", KillSoon(d));
        prompter.ExpectWhere(&UploadFailure, kIdOk, "the upload error");
        d.ClickDlgItem(D::kIdUpload);
        prompter.Verify();
        EXPECT_TRUE(StatusLines(d).back().starts_with("ERROR: ")) << StatusLines(d).back();
        for (const std::string& line : StatusLines(d))
            EXPECT_FALSE(line.starts_with("Done. robots"));
        EXPECT_EQ(site.Read("home/u/docs/robots.txt"), live);
        EXPECT_EQ(Leftovers(d), Lines{});
        ExpectDocumentKept(d, before);
        LogOnAgain(d);
    });
}

TEST_F(RobotsTransferFaultTest, ServerKilledDuringADownload) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "docs"});
        server->Stop();
        OnStatus(d, "Downloading /home/u/docs/robots.txt", KillSoon(d));
        prompter.ExpectWhere(
            [](const MessageRequest& r) {
                return r.text.starts_with("Could not download Exclusion File.");
            },
            kIdOk, "the download error");
        d.ClickDlgItem(D::kIdDownload);
        prompter.Verify();
        EXPECT_EQ(d.Document().Path(), "");
        EXPECT_EQ(Leftovers(d), Lines{});
        ExpectDocumentKept(d, Lines{});
        LogOnAgain(d);
    });
}

// Anonymous users may only read here: STOR is refused, reported, and never called done.
TEST_F(RobotsTransferFaultTest, RefusedStoreIsReported) {
    ASSERT_TRUE(StartPyftpdlib());
    const std::string live = site.Read("home/u/docs/robots.txt");
    Run([&](D& d) {
        LogOn(d, {"", "", L::kIdSpecifiedRoot, "home/u/docs"});
        d.ClickDlgItem(D::kIdDownload);
        Edit(d);
        const Lines before = Shown(d);
        prompter.ExpectWhere(&UploadFailure, kIdOk, "the refusal");
        d.ClickDlgItem(D::kIdUpload);
        prompter.Verify();
        EXPECT_TRUE(StatusLines(d).back().starts_with("ERROR: 550")) << StatusLines(d).back();
        EXPECT_EQ(site.Read("home/u/docs/robots.txt"), live);
        ExpectDocumentKept(d, before);
    });
}

TEST_F(RobotsTransferFaultTest, ConnectionDroppedBetweenLogonAndUpload) {
    ASSERT_TRUE(StartPyftpdlib());
    const std::string live = site.Read("home/u/docs/robots.txt");
    Run([&](D& d) {
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "docs"});
        d.ClickDlgItem(D::kIdDownload);
        Edit(d);
        const Lines before = Shown(d);
        server->Kill();
        prompter.ExpectWhere(&UploadFailure, kIdOk, "the lost connection");
        d.ClickDlgItem(D::kIdUpload);
        prompter.Verify();
        EXPECT_EQ(site.Read("home/u/docs/robots.txt"), live);
        ExpectDocumentKept(d, before);
        LogOnAgain(d);
    });
}

// A server that stops answering ends the upload after the time-out, with a message.
TEST_F(RobotsTransferFaultTest, StalledServerDuringAnUploadTimesOut) {
    ASSERT_TRUE(StartPyftpdlib());
    const std::string live = site.Read("home/u/docs/robots.txt");
    Run([&](D& d) {
        d.RemoteSite().SetTimeouts({2, 2, 2});
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "docs"});
        d.ClickDlgItem(D::kIdDownload);
        Edit(d);
        const Lines before = Shown(d);
        OnStatus(d, "Creating/Updating robots.txt in /home/u/docs", [this] { server->Stop(); });
        prompter.ExpectWhere(&UploadFailure, kIdOk, "the time-out");
        d.ClickDlgItem(D::kIdUpload);
        prompter.Verify();
        server->Continue();
        EXPECT_EQ(site.Read("home/u/docs/robots.txt"), live);
        ExpectDocumentKept(d, before);
    });
}

}  // namespace
