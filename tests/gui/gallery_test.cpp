#include <gtest/gtest.h>

#include "app/first_time_dlg.h"
#include "sandbox.h"
#include "scripted_modals.h"

// Renders each dialog to build/gallery/<resource id>-<name>.png, so that anyone can look at it
// without starting a program.
namespace {

template <class D, class... Args>
void Render(const std::string& name, std::function<void(D&)> prepare, Args&&... args) {
    ScriptedModals modals;
    D dialog(std::forward<Args>(args)...);
    modals.Expect<D>([&](D& d) {
        if (prepare) prepare(d);
        SaveGalleryPicture(d, std::to_string(D::kIdd) + "-" + name);
        d.EndDialog(kIdCancel);
    });
    dialog.DoModal();
}

TEST(Gallery, FirstTimeDialog) {
    Sandbox sandbox;
    Render<CFirstTimeDlg>(
        "first-time",
        [](CFirstTimeDlg& d) {
            d.SetDlgItemText(CFirstTimeDlg::kIdName, "Ann Lee");
            d.SetDlgItemText(CFirstTimeDlg::kIdCompany, "Acme");
        },
        sandbox.Path("vantor.ini"));
}

}  // namespace
