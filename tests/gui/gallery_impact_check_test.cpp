#include <gtest/gtest.h>

#include "sandbox.h"
#include "scripted_modals.h"
#include "web/impact_check_dlg.h"

// A picture of "Check Impact" after a check of the last saved file against the document, over a
// list of addresses on disk, under build/gallery/ (and the dialog read as a screen reader reads
// it).
namespace {

using I = CImpactCheckDlg;

TEST(Gallery, ImpactCheck) {
    Sandbox sandbox;
    sandbox.WriteFile("robots.txt", "User-agent: *\nDisallow: /old/\n");
    std::string pages = "# the shop\n";
    for (const char* path : {"/", "/old/offer.html", "/private/orders.html", "/private/cart.html",
                             "/shop/item-1.html", "/shop/item-2.html"})
        pages += std::string("https://www.halvex.example") + path + "\n";
    sandbox.WriteFile("pages.txt", pages);
    I dialog;
    dialog.m_strDocumentText =
        "User-agent: *\nDisallow: /private/\n\nUser-agent: GPTBot\nDisallow: /\n";
    dialog.m_strSavedPath = sandbox.Path("robots.txt");
    dialog.m_aiCrawlers = {"GPTBot", "ClaudeBot"};
    RenderToGallery<I>(dialog, "impact-check", [&](I& d) {
        EXPECT_EQ(d.ListGetCurSel(I::kIdOldKind), I::kOldSaved);
        EXPECT_EQ(d.GetDlgItemText(I::kIdAgents), "*, Googlebot, Bingbot, GPTBot");
        d.SelectAsUser(I::kIdUrlKind, I::kUrlFile);
        d.SetDlgItemText(I::kIdUrlValue, sandbox.Path("pages.txt"));
        d.ClickDlgItem(I::kIdCheck);
        EXPECT_EQ(d.GetDlgItemText(I::kIdVerdict),
                  "Any other crawler (*): 2 pages newly blocked, 1 page newly allowed; Googlebot: "
                  "2 pages newly blocked, 1 page newly allowed; Bingbot: 2 pages newly blocked, "
                  "1 page newly allowed; GPTBot: 5 pages newly blocked");
    });
}

}  // namespace
