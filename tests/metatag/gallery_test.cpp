/*
 * Opens quennet's main window, then its About box, each run by a script queued in ScriptedModals
 * beforehand that saves a picture of the dialog and closes it with Escape.
 */
#include <gtest/gtest.h>

#include "metatag/quennet_about_dlg.h"
#include "metatag/quennet_dlg.h"
#include "recorders.h"
#include "sandbox.h"
#include "scripted_modals.h"

// Renders quennet's dialogs to build/gallery/<resource id>-<name>.png.
namespace {

TEST(QuennetGallery, MainWindowAndAboutBox) {
    Sandbox sandbox;
    ScriptedModals modals;
    modals.Expect<CQuennetDlg>([](CQuennetDlg& d) {
        // Both boxes are ticked first, so the picture shows a changed tag.
        d.ClickDlgItem(CQuennetDlg::kIdNoIndex);
        d.ClickDlgItem(CQuennetDlg::kIdNoFollow);
        SaveGalleryPicture(d, "101-quennet");
        d.PressEscape();
    });
    modals.Expect<CQuennetAboutDlg>([](CQuennetAboutDlg& d) {
        SaveGalleryPicture(d, "102-about-quennet");
        d.PressEscape();
    });
    CQuennetDlg main(sandbox.Home());
    main.DoModal();
    CQuennetAboutDlg about;
    about.DoModal();
}

}  // namespace
