#include <gtest/gtest.h>

#include "rules/url_tester_dlg.h"
#include "scripted_modals.h"

// A picture of "Test a URL" with an answer, under build/gallery/.
namespace {

TEST(Gallery, UrlTester) {
    CUrlTesterDlg dialog("User-agent: *\nDisallow: /private/\n");
    dialog.m_strAgent = "Googlebot";
    dialog.m_strAddress = "https://www.example.com/private/report.html";
    RenderToGallery<CUrlTesterDlg>(
        dialog, "url-tester", [](CUrlTesterDlg& d) { d.ClickDlgItem(CUrlTesterDlg::kIdTest); });
}

}  // namespace
