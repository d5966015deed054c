// Before an upload over FTP, the impact check reads the live file and the sitemap over HTTP from
// the same folder and asks when the upload would block pages; No keeps the live file.
#include "ftp_main_window.h"
#include "http_test_server.h"
#include "remote/upload_location_dlg.h"
#include "web/impact_check_dlg.h"

namespace {

using I = CImpactCheckDlg;

constexpr const char* kLive = "User-agent: *\r\nDisallow: /old/\r\n";

TEST_F(FtpMainWindowTest, AnUploadThatBlocksPagesIsAskedAboutFirst) {
    ASSERT_TRUE(StartPyftpdlib());
    std::string error;
    // The web server's document root is the FTP user's login directory, where the upload lands.
    const auto web = HttpTestServer::Start(site.Root() + "/home/u", error);
    ASSERT_TRUE(web) << error;
    sandbox.Settings().WriteString("LiveCheck", "Address", web->Origin());
    site.Write("home/u/robots.txt", kLive);
    site.Write("home/u/sitemap.xml",
               "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\"><url><loc>" +
                   web->Origin() + "/private/a.html</loc></url></urlset>\n");
    sandbox.Settings().WriteString("ImpactCheck", "Sitemap", web->Origin() + "/sitemap.xml");
    const std::string question =
        "This upload blocks 1 page for any other crawler (*), 1 page for Googlebot and 1 page "
        "for Bingbot. Upload anyway?\n\nNo keeps the live file as it is and shows the report.";
    Run([&](D& d) {
        LogOn(d, {"u", "secret", L::kIdServerDefault, ""});
        d.RuleStore().AddPathUnique("/private/");
        d.Document().MarkModified();
        d.UpdateControls();

        // No: nothing is uploaded, and the report stays on show until the dialog is closed.
        modals.Expect<I>([&](I& i) {
            i.ClickDlgItem(I::kIdCheck);
            EXPECT_FALSE(i.IsEnded());
            EXPECT_EQ(i.ListGetCurSel(I::kIdShowAgent), 0);
            EXPECT_EQ(i.ListGetText(I::kIdShowKind, 0), "Newly blocked (1)");
            i.ClickDlgItem(kIdCancel);
        });
        prompter.Expect({nullptr, question, "Vantor", MbIcon::Question, MbButtons::YesNo, kIdNo},
                        kIdNo);
        Click(d, D::kIdUpload);
        modals.Verify();
        prompter.Verify();
        EXPECT_EQ(StatusLines(d).back(), "The upload was not made.");
        EXPECT_EQ(ReadBytes(site.Root() + "/home/u/robots.txt"), kLive);

        // Yes: the upload goes ahead.
        modals.Expect<I>([](I& i) { i.ClickDlgItem(I::kIdCheck); });
        prompter.Expect({nullptr, question, "Vantor", MbIcon::Question, MbButtons::YesNo, kIdNo},
                        kIdYes);
        modals.Expect<CUploadLocationDlg>(
            [](CUploadLocationDlg& u) { u.ClickDlgItem(CUploadLocationDlg::kIdDocumentRoot); });
        Click(d, D::kIdUpload);
        ASSERT_EQ(UploadDoneLine(d), "Done. robots.txt uploaded to /home/u.");
        modals.Verify();
        prompter.Verify();
        EXPECT_NE(ReadBytes(site.Root() + "/home/u/robots.txt").find("Disallow: /private/"),
                  std::string::npos);

        // With the preference off, nothing is checked or asked.
        sandbox.Settings().WriteInt("ImpactCheck", "BeforeUpload", 0);
        d.RuleStore().AddPathUnique("/more/");
        d.Document().MarkModified();
        d.UpdateControls();
        modals.Expect<CUploadLocationDlg>(
            [](CUploadLocationDlg& u) { u.ClickDlgItem(CUploadLocationDlg::kIdDocumentRoot); });
        Click(d, D::kIdUpload);
        ASSERT_EQ(UploadDoneLine(d), "Done. robots.txt uploaded to /home/u.");
        modals.Verify();
    });
}

}  // namespace
