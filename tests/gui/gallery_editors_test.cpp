/*
 * Renders the source editor, the header editor and the About box as gallery pictures. Each dialog
 * is given sample text, or a help location or a header template, before it is rendered.
 */
#include <gtest/gtest.h>

#include "app/about_dlg.h"
#include "app/header_editor_dlg.h"
#include "app/source_editor_dlg.h"
#include "sandbox.h"
#include "scripted_modals.h"

// Pictures of the editors and the About box under build/gallery/.
namespace {

TEST(Gallery, SourceEditor) {
    // The argument is the help location; the source is set afterwards, with CRLF line ends.
    CSourceEditorDlg dialog("https://help.example/vantor/");
    dialog.m_strSource =
        "# Acme  -- \r\n# Robot Exclusion File -- robots.txt\r\n# Author:   Ann Lee \r\n"
        "# Last Updated:  01/28/00 14:14:35\r\n\r\nUser-agent: ExampleBot\r\n"
        "Disallow: /cgi-bin/\r\nDisallow: /tmp/\r\n\r\nUser-agent: *\r\nDisallow: /private/";
    RenderToGallery(dialog, "source-editor");
}

TEST(Gallery, HeaderEditor) {
    Sandbox sandbox;
    // The template is read from a settings path in an empty sandbox, and the second argument is
    // empty.
    CHeaderEditorDlg dialog(CHeaderTemplate(sandbox.Path("vantor.ini")), "");
    dialog.m_strHeader =
        "# Acme  -- \r\n# Robot Exclusion File -- robots.txt\r\n# Author:   Ann Lee \r\n"
        "# Last Updated:  ---timestamp---";
    RenderToGallery(dialog, "header-editor");
}

TEST(Gallery, AboutBox) {
    CAboutDlg dialog;
    RenderToGallery(dialog, "about");
}

}  // namespace
