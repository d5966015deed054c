/*
 * Renders the "Block AI Crawlers" dialog as pictures. The fixture copies the shipped data and
 * creates a session file in temp, then builds a document with a recording observer and the crawler
 * rules over it. Each test builds the dialog from those rules.
 */
#include <gtest/gtest.h>

#include "rules/ai_crawler_dlg.h"
#include "rules/document.h"
#include "sandbox.h"
#include "scripted_modals.h"
#include "test_support.h"
#include "ui/check_tree.h"

// Pictures of "Block AI Crawlers" under build/gallery/: the shipped list with two agents blocked,
// and a list that could not be read.
namespace {

class GalleryAiCrawlers : public ::testing::Test {
protected:
    GalleryAiCrawlers() {
        sandbox.CopyShippedData();
        document.Rules().CreateSessionFile(sandbox.Temp());
    }

    Sandbox sandbox;
    RecordingObserver observer;
    CDocument document{sandbox.Home(), sandbox.Path("vantor.ini"), &observer};
    CAiCrawlerRules rules{document, sandbox.Home()};
};

TEST_F(GalleryAiCrawlers, TheShippedList) {
    // Two agents are blocked before the dialog is built, so they open already chosen.
    rules.Apply({{"GPTBot"}, {"ClaudeBot"}}, {});
    CAiCrawlerDlg dialog(rules, sandbox.Home());
    RenderToGallery<CAiCrawlerDlg>(dialog, "ai-crawlers", [](CAiCrawlerDlg& d) {
        // The shipped list has well over a hundred entries.
        EXPECT_GT(d.Tree()->Choices().size(), 100u);
        d.Tree()->setCurrentItem(d.ChoiceOf("ClaudeBot"));
    });
}

TEST_F(GalleryAiCrawlers, AListThatCannotBeRead) {
    // HTML in place of the list's file makes it unreadable.
    sandbox.WriteFile("ai-robots.json", "<html>Not Found</html>");
    CAiCrawlerDlg dialog(rules, sandbox.Home());
    RenderToGallery<CAiCrawlerDlg>(dialog, "ai-crawlers-broken");
}

}  // namespace
