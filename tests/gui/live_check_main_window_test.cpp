#include <QProcess>

#include "web/live_check_dlg.h"
#include "web_site_fixture.h"

// "Compare with Live Site" from the File menu, against a real HTTP server on 127.0.0.1.
namespace {

using L = CLiveCheckDlg;

class LiveCheckMainWindowTest : public WebSiteMainWindowFixture {
protected:
    std::string Url() const { return server->Origin() + "/robots.txt"; }
};

// The address comes from the first start's web site; the differences are the document's as it
// stands, unsaved edits included; the address checked is kept for next time.
TEST_F(LiveCheckMainWindowTest, TheMenuCommandComparesTheLiveFileWithTheDocument) {
    ASSERT_TRUE(server);
    WriteSettings(server->Origin());
    site.Write("robots.txt", "User-agent: *\nDisallow: /old/\n");
    Run([&](D& d) {
        Add(d, "/private/");
        modals.Expect<L>([&](L& l) {
            EXPECT_EQ(l.GetWindowText(), "Compare with Live Site");
            EXPECT_EQ(l.GetDlgItemText(L::kIdAddress), server->Origin());
            l.ClickDlgItem(L::kIdCheck);
            EXPECT_EQ(l.GetDlgItemText(L::kIdResult),
                      "Read " + Url() +
                          ".\r\n\r\nUser-agent: *\r\n  Only in the live file:\r\n"
                          "    Disallow: /old/\r\n  Only in your document:\r\n"
                          "    Disallow: /private/");
            site.Write("robots.txt", "User-agent: *\nDisallow: /private/\n");
            l.ClickDlgItem(L::kIdCheck);
            EXPECT_EQ(l.GetDlgItemText(L::kIdResult),
                      "Read " + Url() + ".\r\n\r\nThe live file matches your document.");
            l.ClickDlgItem(kIdCancel);
            EXPECT_TRUE(l.IsEnded());
        });
        d.ChooseMenuCommand(D::kCmdCompareLive);
        EXPECT_EQ(Shown(d), Lines{"/private/"}) << "the document is untouched";
        EXPECT_TRUE(d.Document().IsModified());
    });
    modals.Verify();
    EXPECT_EQ(sandbox.Settings().GetString("LiveCheck", "Address"), server->Origin());
}

// Without a web site from the first start, the site checked last is offered; an address that
// is refused is not kept.
TEST_F(LiveCheckMainWindowTest, WithoutAWebSiteTheLastSiteCheckedIsOffered) {
    WriteSettings("");
    sandbox.Settings().WriteString("LiveCheck", "Address", "www.halvex.example");
    Run([&](D& d) {
        modals.Expect<L>([&](L& l) {
            EXPECT_EQ(l.GetDlgItemText(L::kIdAddress), "www.halvex.example");
            l.SetDlgItemText(L::kIdAddress, "");
            EXPECT_FALSE(l.IsDlgItemEnabled(L::kIdCheck)) << "nothing to check";
            l.SetDlgItemText(L::kIdAddress, "file:///etc/passwd");
            l.ClickDlgItem(L::kIdCheck);
            EXPECT_EQ(l.GetDlgItemText(L::kIdResult),
                      "Only http and https addresses can be checked.");
            l.PressEscape();
        });
        d.ChooseMenuCommand(D::kCmdCompareLive);
    });
    modals.Verify();
    EXPECT_EQ(sandbox.Settings().GetString("LiveCheck", "Address"), "www.halvex.example");
}

// The window keeps serving events while the fetch waits for a server that never answers, and
// Cancel stops the fetch without closing the dialog.
TEST_F(LiveCheckMainWindowTest, CancelStopsAFetchThatWaitsForTheServer) {
    ASSERT_TRUE(server);
    WriteSettings(server->Origin());
    site.Meta("robots.txt", "stall\n");
    Run([&](D& d) {
        modals.Expect<L>([&](L& l) {
            bool sawStall = false;
            QProcess& process = server->Process();
            QObject::connect(&process, &QProcess::readyReadStandardOutput, &l, [&] {
                while (process.canReadLine())
                    if (process.readLine().trimmed() == "stalled /robots.txt" && !sawStall) {
                        sawStall = true;
                        EXPECT_TRUE(l.IsFetching());
                        EXPECT_EQ(l.GetDlgItemText(kIdCancel), "Cancel");
                        EXPECT_FALSE(l.IsDlgItemEnabled(L::kIdCheck));
                        EXPECT_FALSE(l.IsDlgItemEnabled(L::kIdAddress));
                        l.ClickDlgItem(kIdCancel);
                    }
            });
            l.ClickDlgItem(L::kIdCheck);
            EXPECT_TRUE(sawStall);
            EXPECT_FALSE(l.IsEnded()) << "Cancel stopped the fetch, not the dialog";
            EXPECT_EQ(l.GetDlgItemText(L::kIdResult), "The check was cancelled.");
            EXPECT_EQ(l.GetDlgItemText(kIdCancel), "Close");
            EXPECT_TRUE(l.IsDlgItemEnabled(L::kIdCheck));
            l.ClickDlgItem(kIdCancel);
            EXPECT_TRUE(l.IsEnded());
        });
        d.ChooseMenuCommand(D::kCmdCompareLive);
    });
    modals.Verify();
}

}  // namespace
