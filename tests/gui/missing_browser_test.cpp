#include <gtest/gtest.h>

#include "app/preferences_dlg.h"
#include "main_window_fixture.h"

// Without a web browser, vantor's help and web commands tell the user so instead of nothing.
namespace {

class MissingBrowserTest : public MainWindowFixture {
protected:
    MissingBrowserTest() {
        sandbox.CopyShippedData();
        sandbox.WriteSettings();
        app.m_strHelpLocation = sandbox.Path("help/");
        shell.forcedResult = ShellResult::NoProgram;
    }

    void ExpectNoBrowser(QObject* owner, const std::string& target) {
        prompter.Expect({owner, "No web browser could be found to open " + target + ".", "Vantor",
                         MbIcon::Exclamation, MbButtons::Ok, 0},
                        kIdOk);
    }
};

TEST_F(MissingBrowserTest, HelpContentsHomePageAndPreferencesHelpSaySo) {
    Run([&](D& d) {
        ExpectNoBrowser(&d, sandbox.Path("help/help.htm"));
        d.ChooseMenuCommand(D::kCmdHelpContents);
        prompter.Verify();

        ExpectNoBrowser(&d, "https://www.halvex.example/vantor");
        d.ChooseMenuCommand(D::kCmdHomePage);
        prompter.Verify();

        modals.Expect<CPreferencesDlg>([&](CPreferencesDlg& p) {
            ExpectNoBrowser(&p, sandbox.Path("help/help.htm"));
            p.ClickDlgItem(CPreferencesDlg::kIdHelp);
            prompter.Verify();
            p.ClickDlgItem(kIdCancel);
        });
        d.ChooseMenuCommand(D::kCmdOptions);
    });
    EXPECT_EQ(shell.calls.size(), 3u);
}

}  // namespace
