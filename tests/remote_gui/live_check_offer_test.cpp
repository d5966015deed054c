// After an upload over FTP, the main window offers "Compare with Live Site" in one click below
// its status area; the check reads the uploaded file back over HTTP from the same folder.
#include <QPushButton>

#include "ftp_main_window.h"
#include "http_test_server.h"
#include "remote/upload_location_dlg.h"
#include "web/live_check_dlg.h"

namespace {

using C = CLiveCheckDlg;

TEST_F(FtpMainWindowTest, AnUploadOffersTheLiveCheckInOneClick) {
    ASSERT_TRUE(StartPyftpdlib());
    std::string error;
    // The web server's document root is the FTP user's login directory, where the upload lands.
    const auto web = HttpTestServer::Start(site.Root() + "/home/u", error);
    ASSERT_TRUE(web) << error;
    sandbox.Settings().WriteString("LiveCheck", "Address", web->Origin());
    Run([&](D& d) {
        auto* offer = d.Item<QPushButton>(D::kIdCompareLive);
        ASSERT_TRUE(offer);
        EXPECT_TRUE(offer->isHidden()) << "nothing uploaded yet";
        LogOn(d, {"u", "secret", L::kIdServerDefault, ""});
        d.RuleStore().AddPathUnique("/private/");
        d.Document().MarkModified();
        d.UpdateControls();
        modals.Expect<CUploadLocationDlg>(
            [](CUploadLocationDlg& u) { u.ClickDlgItem(CUploadLocationDlg::kIdDocumentRoot); });
        Click(d, D::kIdUpload);
        ASSERT_EQ(UploadDoneLine(d), "Done. robots.txt uploaded to /home/u.");
        EXPECT_FALSE(offer->isHidden());
        EXPECT_TRUE(offer->isEnabled());
        // Also checks that a screen reader finds the button with its name and role.
        SaveGalleryPicture(d, "102-main-window-after-upload");

        modals.Expect<C>([&](C& c) {
            EXPECT_EQ(c.GetDlgItemText(C::kIdAddress), web->Origin());
            c.ClickDlgItem(C::kIdCheck);
            EXPECT_EQ(c.GetDlgItemText(C::kIdResult),
                      "Read " + web->Origin() +
                          "/robots.txt.\r\n\r\nThe live file matches your document.");
            c.ClickDlgItem(kIdCancel);
        });
        d.ClickDlgItem(D::kIdCompareLive);
        modals.Verify();
    });
}

}  // namespace
