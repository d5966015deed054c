/*
 * Renders the main window, its agent picker menu, the path dialogs and Preferences as gallery
 * pictures. The fixture copies the shipped data, writes settings and points help into the sandbox.
 * Each test either runs the main window modally and saves a picture from inside its script, or
 * hands a dialog to RenderToGallery.
 */
#include <gtest/gtest.h>
#include <QMenu>

#include "app/preferences_dlg.h"
#include "app/vantor_app.h"
#include "app/vantor_dlg.h"
#include "rules/add_path_dlg.h"
#include "rules/advanced_add_dlg.h"
#include "sandbox.h"
#include "scripted_modals.h"

// Renders the main window, its path dialogs, the agent picker and Preferences to
// build/gallery/<resource id>-<name>.png.
namespace {

class GalleryMainWindow : public ::testing::Test {
protected:
    GalleryMainWindow() {
        sandbox.CopyShippedData();
        sandbox.WriteSettings();
        // Help is placed in the sandbox so that the dialogs built from it point there.
        app.m_strHelpLocation = sandbox.Path("help/");
    }

    Sandbox sandbox;
    ScriptedModals modals;
    CVantorApp app{sandbox.Home(), sandbox.Settings(), sandbox.Temp()};
};

TEST_F(GalleryMainWindow, MainWindowWithARobotAndItsPaths) {
    CVantorDlg main(app);
    modals.Expect<CVantorDlg>([&](CVantorDlg& d) {
        // The agent is selected as a user would, so the path lists follow it before the paths are
        // added.
        d.SelectAsUser(CVantorDlg::kIdAgentList, 3);
        for (const char* path : {"/cgi-bin/", "/private/", "/tmp/", "/search?q="})
            d.RuleStore().AddPathUnique(path);
        d.ListSetCurSel(CVantorDlg::kIdDisallowList, 1);
        d.AppendStatusLine("Ready.");
        SaveGalleryPicture(d, "102-main-window");
        // Ending with Cancel returns DoModal once the picture is saved.
        d.EndDialog(kIdCancel);
    });
    main.DoModal();
}

TEST_F(GalleryMainWindow, AgentPickerMenu) {
    CVantorDlg main(app);
    modals.Expect<CVantorDlg>([&](CVantorDlg& d) {
        // The picker's menu template is drawn into a real QMenu so it can be saved, and 0 is
        // returned to the picker.
        modals.ExpectPopup([](const ui::MenuTemplate& menu) {
            QMenu popup;
            ui::FillMenu(&popup, menu.items);
            SaveGalleryPicture(popup, "153-agent-picker");
            return 0;
        });
        d.ClickDlgItem(CVantorDlg::kIdAgentPicker);
        d.EndDialog(kIdCancel);
    });
    main.DoModal();
}

TEST_F(GalleryMainWindow, PathDialogsAndPreferences) {
    // Each path dialog takes the help location set by the fixture.
    CAddPathDlg add(app.m_strHelpLocation);
    RenderToGallery<CAddPathDlg>(add, "add-path", [](CAddPathDlg& d) {
        d.SetDlgItemText(CAddPathDlg::kIdPath, "/cgi-bin/");
    });
    CAdvancedAddDlg advanced(app.m_strHelpLocation);
    RenderToGallery<CAdvancedAddDlg>(advanced, "advanced-add", [](CAdvancedAddDlg& d) {
        d.SetDlgItemText(CAdvancedAddDlg::kIdPaths, "/cgi-bin/\r\n/private/\r\n/tmp/");
    });
    CPreferencesDlg preferences(app);
    RenderToGallery(preferences, "preferences");
}

}  // namespace
