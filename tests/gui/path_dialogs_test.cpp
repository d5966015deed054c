/*
 * Tests the Add Path dialog and its Advanced Add box on their own. Each test queues a script for
 * the modal run, then checks what DoModal returns and the fields left on the dialog. The help
 * folder lies in a sandbox where the Help buttons' pages cannot be found, which the expected
 * messages confirm. The last test sets the modal hook seam to nullptr so the real modal loop runs,
 * and posts its actions through queued calls.
 */
#include <gtest/gtest.h>
#include <QMetaObject>

#include "recorders.h"
#include "rules/add_path_dlg.h"
#include "rules/advanced_add_dlg.h"
#include "sandbox.h"
#include "scripted_modals.h"
#include "scripted_prompter.h"

namespace {

class PathDialogsTest : public ::testing::Test {
protected:
    Sandbox sandbox;
    ScriptedPrompter prompter;
    ScriptedModals modals;
    RecordingShell shell;
    // Initialised from sandbox, which is declared, and so built, first.
    const std::string help = sandbox.Path("help/");
};

TEST_F(PathDialogsTest, AddPathOkNeedsATextAndGivesItAsTyped) {
    CAddPathDlg dlg(help);
    dlg.m_strPath = "/old";
    modals.Expect<CAddPathDlg>([](CAddPathDlg& d) {
        EXPECT_EQ(d.GetDlgItemText(CAddPathDlg::kIdPath), "/old");
        for (const auto& [text, enabled] :
             {std::pair{"", false}, {" \t ", false}, {" x ", true}, {"   ", false}}) {
            d.SetDlgItemText(CAddPathDlg::kIdPath, text);
            EXPECT_EQ(d.IsDlgItemEnabled(kIdOk), enabled) << '"' << text << '"';
        }
        // The last text set was "   ", so OK is disabled here.
        d.PressEnter(CAddPathDlg::kIdPath);
        EXPECT_FALSE(d.IsEnded()) << "a disabled OK is not pressed by Enter";
        d.SetDlgItemText(CAddPathDlg::kIdPath, " /cgi-bin ");
        d.PressEnter(CAddPathDlg::kIdPath);
    });
    EXPECT_EQ(dlg.DoModal(), kIdOk);
    // The path is kept with its surrounding spaces.
    EXPECT_EQ(dlg.m_strPath, " /cgi-bin ");
    EXPECT_FALSE(dlg.m_bAdvancedUsed);
}

TEST_F(PathDialogsTest, AddPathHelpAndAdvancedAdd) {
    CAddPathDlg dlg(help);
    modals.Expect<CAddPathDlg>([&](CAddPathDlg& d) {
        prompter.Expect({&d, "The help file, " + help + "adddialog.htm, could not be found.",
                         "Error:  Cannot Find Help", MbIcon::Exclamation, MbButtons::Ok, 0},
                        kIdOk);
        d.ClickDlgItem(CAddPathDlg::kIdHelp);
        d.SetDlgItemText(CAddPathDlg::kIdPath, "typed");
        modals.Expect<CAdvancedAddDlg>([&](CAdvancedAddDlg& a) {
            EXPECT_FALSE(d.isVisible()) << "Advanced Add takes the Add box's place";
            prompter.Expect({&a, "The help file, " + help + "advadddialog.htm, could not be found.",
                             "Error:  Cannot Find Help", MbIcon::Exclamation, MbButtons::Ok, 0},
                            kIdOk);
            a.ClickDlgItem(CAdvancedAddDlg::kIdHelp);
            // Advanced Add trims each line and drops empty ones, so "\r\n  /a\r\n/b  \r\n\r\n"
            // becomes "/a\r\n/b".
            a.SetDlgItemText(CAdvancedAddDlg::kIdPaths, "\r\n  /a\r\n/b  \r\n\r\n");
            a.PressEnter(CAdvancedAddDlg::kIdPaths);
            EXPECT_FALSE(a.IsEnded()) << "Enter makes a new line in the paths box";
            a.ClickDlgItem(kIdOk);
            EXPECT_EQ(a.m_strText, "/a\r\n/b");
        });
        d.ClickDlgItem(CAddPathDlg::kIdAdvanced);
    });
    EXPECT_EQ(dlg.DoModal(), kIdOk);
    EXPECT_TRUE(dlg.m_bAdvancedUsed);
    // OK in Advanced Add ends the Add dialog with OK too and hands it the text, although the Add
    // box's own OK was never clicked.
    EXPECT_EQ(dlg.m_strPath, "/a\r\n/b");
}

TEST_F(PathDialogsTest, ModifyCaptionAndHiddenAdvanced) {
    CAddPathDlg dlg(help);
    dlg.m_strCaption = "Modify Path Information";
    // The dialog reads these fields when it opens, so they must be set before DoModal.
    dlg.m_bHideAdvanced = true;
    modals.Expect<CAddPathDlg>([](CAddPathDlg& d) {
        EXPECT_EQ(d.GetWindowText(), "Modify Path Information");
        EXPECT_TRUE(d.GetDlgItem(CAddPathDlg::kIdAdvanced)->isHidden());
        EXPECT_FALSE(d.IsDlgItemEnabled(kIdOk)) << "an empty path";
        d.ClickDlgItem(kIdCancel);
    });
    EXPECT_EQ(dlg.DoModal(), kIdCancel);
}

// The real modal loop: the Add box hides itself for Advanced Add and must go on running when it
// is shown again.
TEST_F(PathDialogsTest, AddBoxShownAgainAfterAdvancedKeepsRunning) {
    // With the hook seam set to nullptr, DoModal runs its real loop, and the queued calls below
    // run once that loop starts serving events.
    ScopedSeam<ui::IModalHook> realLoop(nullptr);
    CAddPathDlg dlg(help);
    bool typed = false;
    QMetaObject::invokeMethod(
        &dlg,
        [&] {
            {
                // The nested ScriptedModals lives only for the Advanced Add run and is gone before
                // the Add box goes on.
                ScriptedModals nested;
                nested.Expect<CAdvancedAddDlg>(
                    [](CAdvancedAddDlg& a) { a.ClickDlgItem(kIdCancel); });
                dlg.ClickDlgItem(CAddPathDlg::kIdAdvanced);
            }
            // Posted after Advanced Add returns, so it runs only if the Add box, shown again,
            // still serves events. typed records that it did.
            QMetaObject::invokeMethod(
                &dlg,
                [&] {
                    typed = true;
                    dlg.SetDlgItemText(CAddPathDlg::kIdPath, "/after");
                    dlg.ClickDlgItem(kIdOk);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    EXPECT_EQ(dlg.DoModal(), kIdOk);
    EXPECT_TRUE(typed);
    EXPECT_EQ(dlg.m_strPath, "/after");
}

}  // namespace
