/*
 * Renders "Compare with Live Site" with a report of differences. The live robots.txt is a
 * hand-filled FetchedRobots, so no network is used. LiveCheckReport compares it with the document,
 * and its lines fill the result field.
 */
#include <gtest/gtest.h>

#include "scripted_modals.h"
#include "web/live_check_dlg.h"
#include "web/live_check_report.h"

// A picture of "Compare with Live Site" with differences, under build/gallery/.
namespace {

TEST(Gallery, LiveCheck) {
    constexpr const char* kDocument = "User-agent: *\nDisallow: /private/\n";
    // A 200 status with a body that differs from the document gives a report that has differences
    // in it.
    FetchedRobots live;
    live.url = "https://www.halvex.example/robots.txt";
    live.httpStatus = 200;
    live.body =
        "User-agent: *\nDisallow: /old/\nUser-agent: GPTBot\nDisallow: /\n"
        "Sitemap: https://www.halvex.example/sitemap.xml\n";
    std::string report;
    // Each report line ends with CRLF, so the result field shows one line per entry.
    for (const std::string& line : LiveCheckReport(live, kDocument)) report += line + "\r\n";
    CLiveCheckDlg dialog(kDocument);
    dialog.m_strAddress = "www.halvex.example";
    RenderToGallery<CLiveCheckDlg>(dialog, "live-check", [&](CLiveCheckDlg& d) {
        d.SetDlgItemText(CLiveCheckDlg::kIdResult, report);
    });
}

}  // namespace
