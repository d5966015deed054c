// Renders the main window logged on to a local server, and the Upload Location dialog, to
// build/gallery/<resource id>-<name>.png.
#include "ftp/upload_location_dlg.h"
#include "ftp_main_window.h"

namespace {

class GalleryRemoteSite : public FtpMainWindowTest {};

TEST_F(GalleryRemoteSite, MainWindowLoggedOn) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "docs"});
        Tree(d).expandItem(Child(Root(d), "a"));
        Select(d, Child(Root(d), "index.htm"));
        d.ClickDlgItem(D::kIdAddRemote);
        SaveGalleryPicture(d, "102-main-window-logged-on");
    });
}

TEST_F(GalleryRemoteSite, UploadLocation) {
    CUploadLocationDlg dialog;
    dialog.m_strDocRoot = "/home/u/public_html";
    dialog.m_strCurrentDir = "/home/u/public_html/img";
    RenderToGallery(dialog, "upload-location");
}

}  // namespace
