#include <gtest/gtest.h>

#include "app/first_time_dlg.h"
#include "sandbox.h"
#include "scripted_modals.h"

// Renders each dialog to build/gallery/<resource id>-<name>.png, so that anyone can look at it
// without starting a program.
namespace {

TEST(Gallery, FirstTimeDialog) {
    Sandbox sandbox;
    CFirstTimeDlg dialog(sandbox.Path("vantor.ini"));
    RenderToGallery<CFirstTimeDlg>(dialog, "first-time", [](CFirstTimeDlg& d) {
        d.SetDlgItemText(CFirstTimeDlg::kIdName, "Ann Lee");
        d.SetDlgItemText(CFirstTimeDlg::kIdCompany, "Acme");
    });
}

}  // namespace
