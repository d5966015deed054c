#include <gtest/gtest.h>

#include "app/about_dlg.h"
#include "app/header_editor_dlg.h"
#include "app/source_editor_dlg.h"
#include "sandbox.h"
#include "scripted_modals.h"

// Pictures of the editors and the About box under build/gallery/.
namespace {

template <class D>
void Render(D& dialog, const std::string& name) {
    ScriptedModals modals;
    modals.Expect<D>([&](D& d) {
        SaveGalleryPicture(d, std::to_string(D::kIdd) + "-" + name);
        d.EndDialog(kIdCancel);
    });
    dialog.DoModal();
}

TEST(Gallery, SourceEditor) {
    CSourceEditorDlg dialog("https://help.example/vantor/");
    dialog.m_strSource =
        "# Acme  -- \r\n# Robot Exclusion File -- robots.txt\r\n# Author:   Ann Lee \r\n"
        "# Last Updated:  01/28/00 14:14:35\r\n\r\nUser-agent: ExampleBot\r\n"
        "Disallow: /cgi-bin/\r\nDisallow: /tmp/\r\n\r\nUser-agent: *\r\nDisallow: /private/";
    Render(dialog, "source-editor");
}

TEST(Gallery, HeaderEditor) {
    Sandbox sandbox;
    CHeaderEditorDlg dialog(CRobotsWriter(sandbox.Path("vantor.ini")), "");
    dialog.m_strHeader =
        "# Acme  -- \r\n# Robot Exclusion File -- robots.txt\r\n# Author:   Ann Lee \r\n"
        "# Last Updated:  ---timestamp---";
    Render(dialog, "header-editor");
}

TEST(Gallery, AboutBox) {
    CAboutDlg dialog;
    Render(dialog, "about");
}

}  // namespace
