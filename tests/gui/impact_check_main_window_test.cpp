/*
 * Drives the Check Impact dialog from the main window against a local HTTP server. The fixture's
 * ServeSite writes a live robots.txt and a sitemap into the served site. Each test writes settings
 * pointing at the server's origin, runs the main window, queues a script for the CImpactCheckDlg,
 * then chooses the Check Impact command so the dialog opens modally and the script acts in it.
 * ListShown flattens the result list into rows of three columns for comparison. The tests cover
 * the verdict counts, the other sources of addresses and their failures, and cancelling a check
 * that the server stalls.
 */
#include <QProgressBar>
#include <QTreeWidget>
#include <fstream>

#include "scripted_file_dialogs.h"
#include "web/impact_check_dlg.h"
#include "web_site_fixture.h"

// Robots > Check Impact, against a real HTTP server on 127.0.0.1 that serves the live robots.txt
// and the site's sitemap.
namespace {

using I = CImpactCheckDlg;

class ImpactCheckMainWindowTest : public WebSiteMainWindowFixture {
protected:
    // The live file names the sitemap; its pages are under /private/, /old/ and /public/.
    void ServeSite() {
        // The live file blocks /old/ and names a sitemap served by the same server.
        site.Write("robots.txt", "User-agent: *\nDisallow: /old/\nSitemap: " + server->Origin() +
                                     "/sitemap.xml\n");
        std::string xml = "<?xml version=\"1.0\"?>\n<urlset "
                          "xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n";
        for (const char* page :
             {"/private/a.html", "/private/b.html", "/old/c.html", "/public/d.html"})
            xml += "<url><loc>" + server->Origin() + page + "</loc></url>\n";
        site.Write("sitemap.xml", xml + "</urlset>\n");
    }
    // Joins the first three columns of each top-level row with " | ".
    static Lines ListShown(I& i) {
        Lines rows;
        auto* list = i.Item<QTreeWidget>(I::kIdList);
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            rows.push_back(list->topLevelItem(r)->text(0).toStdString() + " | " +
                           list->topLevelItem(r)->text(1).toStdString() + " | " +
                           list->topLevelItem(r)->text(2).toStdString());
        return rows;
    }
};

// By default the live file is compared with the document as it stands, over the pages of the
// sitemap that the live file names; the lists show each page with the deciding lines of both.
TEST_F(ImpactCheckMainWindowTest, TheLiveFileIsComparedWithTheDocumentOverTheSitemap) {
    // ASSERT rather than EXPECT, since server is dereferenced below.
    ASSERT_TRUE(server);
    WriteSettings(server->Origin());
    ServeSite();
    ScriptedFileDialogs files;
    const std::string report = sandbox.Scratch() + "report.csv";
    Run([&](D& d) {
        // The document now differs from the live file: it blocks /private/ but not /old/.
        Add(d, "/private/");
        // Queued before the menu command at the end of this script, which opens the dialog modally
        // and blocks until the script ends it.
        modals.Expect<I>([&](I& i) {
            EXPECT_EQ(i.GetWindowText(), "Check Impact");
            EXPECT_EQ(i.ListGetCurSel(I::kIdOldKind), I::kOldLive);
            EXPECT_EQ(i.ListGetCurSel(I::kIdNewKind), I::kNewDocument);
            EXPECT_EQ(i.ListGetCurSel(I::kIdUrlKind), I::kUrlSitemapLines);
            EXPECT_EQ(i.GetDlgItemText(I::kIdSite), server->Origin());
            // The verdict below gives one clause per listed agent, in this order.
            EXPECT_EQ(i.GetDlgItemText(I::kIdAgents), "*, Googlebot, Bingbot");
            EXPECT_FALSE(i.IsDlgItemEnabled(I::kIdSaveReport)) << "nothing checked yet";
            i.ClickDlgItem(I::kIdCheck);
            // ASSERT ends the script when the check failed, reporting the status text, so later
            // lines do not compare results that were never filled.
            ASSERT_TRUE(i.Outcome().status.ok()) << i.Outcome().status.text();
            EXPECT_EQ(i.Outcome().urls.size(), 4u);
            EXPECT_EQ(i.GetDlgItemText(I::kIdVerdict),
                      "Any other crawler (*): 2 pages newly blocked, 1 page newly allowed; "
                      "Googlebot: 2 pages newly blocked, 1 page newly allowed; "
                      "Bingbot: 2 pages newly blocked, 1 page newly allowed");
            EXPECT_EQ(i.GetDlgItemText(I::kIdProgressText), "Files read: 1, addresses found: 4");
            // A progress value of 1 matches the one file read.
            EXPECT_EQ(i.Item<QProgressBar>(I::kIdProgress)->value(), 1);
            EXPECT_EQ(i.ListGetText(I::kIdShowKind, 0), "Newly blocked (2)");
            EXPECT_EQ(ListShown(i),
                      (Lines{server->Origin() + "/private/a.html | no rule matches: allowed | "
                                                "Disallow: /private/ in the group of User-agent: *",
                             server->Origin() + "/private/b.html | no rule matches: allowed | "
                                                "Disallow: /private/ in the group of User-agent: *"}))
                << "the lines of the document are named by their text";
            // Entry 1 of the show list switches to the newly allowed pages, leaving c.html. A
            // row's address runs up to its first space.
            i.SelectAsUser(I::kIdShowKind, 1);
            ASSERT_EQ(ListShown(i).size(), 1u);
            EXPECT_EQ(ListShown(i)[0].substr(0, ListShown(i)[0].find(' ')),
                      server->Origin() + "/old/c.html");
            // The scripted file dialog checks this request field by field and answers with the
            // report path.
            ui::FileDialogRequest save;
            save.kind = ui::FileDialogRequest::Save;
            save.title = "Save Impact Report";
            save.initialName = "impact-report.csv";
            save.filter = "CSV Files (*.csv)|*.csv|All Files (*.*)|*.*||";
            save.defaultExtension = "csv";
            save.overwritePrompt = true;
            files.Expect(save, report);
            i.ClickDlgItem(I::kIdSaveReport);
            i.ClickDlgItem(kIdCancel);
            EXPECT_TRUE(i.IsEnded());
        });
        d.ChooseMenuCommand(D::kCmdCheckImpact);
        EXPECT_EQ(Shown(d), Lines{"/private/"}) << "the document is untouched";
    });
    modals.Verify();
    files.Verify();
    // The report is read back after the run, and only the start of its first line is checked.
    std::ifstream csv(report);
    std::string header;
    std::getline(csv, header);
    EXPECT_EQ(header.substr(0, 6), "agent,") << header;
}

// Without a Sitemap line in either version the check says what to give instead; a file of
// addresses then does; a site that cannot be reached is said in the verdict line.
TEST_F(ImpactCheckMainWindowTest, TheSourcesOfTheAddressesAndTheirFailures) {
    ASSERT_TRUE(server);
    WriteSettings(server->Origin());
    // Neither the live file nor the unedited document has a Sitemap line, so the default source of
    // addresses fails.
    site.Write("robots.txt", "User-agent: *\nDisallow: /old/\n");
    const std::string list = sandbox.Scratch() + "pages.txt";
    // The file holds a comment line and one address under /old/. That page is newly allowed,
    // because the live file blocks /old/ and the document does not.
    std::ofstream(list) << "# pages\n" << server->Origin() << "/old/x.html\n";
    Run([&](D& d) {
        modals.Expect<I>([&](I& i) {
            i.ClickDlgItem(I::kIdCheck);
            EXPECT_EQ(i.GetDlgItemText(I::kIdVerdict),
                      "Neither version of the rules has a Sitemap line: give the address of a "
                      "sitemap or a file of addresses.");
            EXPECT_FALSE(i.IsDlgItemEnabled(I::kIdSaveReport));
            i.SelectAsUser(I::kIdUrlKind, I::kUrlFile);
            EXPECT_FALSE(i.IsDlgItemEnabled(I::kIdCheck)) << "no file named yet";
            i.SetDlgItemText(I::kIdUrlValue, list);
            i.ClickDlgItem(I::kIdCheck);
            EXPECT_EQ(i.GetDlgItemText(I::kIdVerdict),
                      "Any other crawler (*): 1 page newly allowed; Googlebot: 1 page newly "
                      "allowed; Bingbot: 1 page newly allowed");
            // The old rules come from the live file, so an unreachable site fails on them first.
            // rfind with position 0 tests that the verdict starts with that text.
            i.SetDlgItemText(I::kIdSite, "http://127.0.0.1:1");
            i.ClickDlgItem(I::kIdCheck);
            EXPECT_EQ(i.GetDlgItemText(I::kIdVerdict).rfind("The old rules cannot be read. ", 0),
                      0u)
                << i.GetDlgItemText(I::kIdVerdict);
            i.PressEscape();
        });
        d.ChooseMenuCommand(D::kCmdCheckImpact);
    });
    modals.Verify();
}

// A sitemap that never comes: Cancel (here Escape) stops the check and keeps the dialog open;
// the next Escape closes it.
TEST_F(ImpactCheckMainWindowTest, CancelStopsAStalledCheck) {
    ASSERT_TRUE(server);
    WriteSettings(server->Origin());
    site.Write("robots.txt", "User-agent: *\nDisallow: /old/\nSitemap: " + server->Origin() +
                                 "/slow.xml\n");
    site.Write("slow.xml", "");
    // The stall entry makes the server hold the request for slow.xml, which WaitForStall below
    // waits on.
    site.Meta("slow.xml", "stall\n");
    Run([&](D& d) {
        modals.Expect<I>([&](I& i) {
            // Once the server holds the request, Escape is pressed from the event queue that
            // the dialog serves while it waits.
            QMetaObject::invokeMethod(
                &i,
                [&] {
                    // This runs inside the event loop that the Check click serves while it waits,
                    // so the check is still running and the button reads Cancel.
                    EXPECT_TRUE(i.IsChecking());
                    EXPECT_EQ(i.GetDlgItemText(kIdCancel), "Cancel");
                    // Pressing Escape only once the server holds the request makes the cancel land
                    // on the stalled fetch and not on an earlier step.
                    EXPECT_TRUE(server->WaitForStall("/slow.xml"));
                    i.PressEscape();
                },
                Qt::QueuedConnection);
            // ClickDlgItem returns only after the check has ended, here by the cancel.
            i.ClickDlgItem(I::kIdCheck);
            EXPECT_FALSE(i.IsEnded());
            EXPECT_FALSE(i.IsChecking());
            EXPECT_TRUE(i.Outcome().cancelled);
            EXPECT_EQ(i.GetDlgItemText(I::kIdVerdict), "The check was cancelled.");
            // With no check running, the button reads Close and the next Escape ends the dialog.
            EXPECT_EQ(i.GetDlgItemText(kIdCancel), "Close");
            i.PressEscape();
            EXPECT_TRUE(i.IsEnded());
        });
        d.ChooseMenuCommand(D::kCmdCheckImpact);
    });
    modals.Verify();
}

}  // namespace
