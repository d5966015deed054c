/*
 * Drives quennet's main window through scripted sessions and checks what reaches the clipboard,
 * the shell and the message boxes. Run queues a script that ScriptedModals plays when DoModal
 * shows the dialog. The script clicks, types and presses keys, then ends the dialog, and DoModal's
 * result is taken as the program's exit code. The recorders stand in for the clipboard and the
 * shell. The strict ScriptedPrompter must be told beforehand of each message box a step raises,
 * and of the answer to give.
 */
#include "metatag/quennet_dlg.h"

#include <gtest/gtest.h>
#include <QAccessible>

#include <filesystem>
#include <optional>

#include "metatag/meta_tag.h"
#include "metatag/quennet_about_dlg.h"
#include "platform/site.h"
#include "recorders.h"
#include "sandbox.h"
#include "scripted_modals.h"
#include "scripted_prompter.h"

namespace {

// The information box a successful copy raises. Its owner is checked on its own, through
// prompter.asked.
const MessageRequest kCopied{nullptr, kMetaTagCopiedText, "Quennet", MbIcon::Information,
                             MbButtons::Ok};

// quennet's main window run as the program runs it, its help pages looked for in a sandbox.
class QuennetDlgTest : public ::testing::Test {
protected:
    // Runs the main window through the script and returns the program's exit code.
    int Run(std::function<void(CQuennetDlg&)> script) {
        // The script is queued before DoModal, since DoModal returns only once the script has
        // ended the dialog.
        modals.Expect<CQuennetDlg>(std::move(script));
        CQuennetDlg dlg(sandbox.Home());
        return dlg.DoModal();
    }

    Sandbox sandbox;
    ScriptedModals modals;
    ScriptedPrompter prompter;
    RecordingClipboard clipboard;
    RecordingShell shell;
};

// Each case starts with both boxes clear, ticks only its own boxes, checks the tag, then unticks
// them, so the cases never stack. For {true, true}, the two clicks give the noindex, nofollow tag,
// and the two unticks bring back index, follow.
TEST_F(QuennetDlgTest, EachCombinationOfBoxesGivesItsTagAndCopyTakesExactlyIt) {
    struct Case {
        bool noIndex, noFollow;
        const char* tag;
    };
    const Case cases[] = {
        {false, false, R"(<meta name="robots" content="index, follow">)"},
        {true, false, R"(<meta name="robots" content="noindex, follow">)"},
        {false, true, R"(<meta name="robots" content="index, nofollow">)"},
        {true, true, R"(<meta name="robots" content="noindex, nofollow">)"},
    };
    Run([&](CQuennetDlg& dlg) {
        const std::string atStart = dlg.GetDlgItemText(CQuennetDlg::kIdMetaTag);
        EXPECT_EQ(atStart, cases[0].tag) << "the tag is there before any click";
        for (const Case& c : cases) {
            SCOPED_TRACE(c.tag);
            if (c.noIndex) dlg.ClickDlgItem(CQuennetDlg::kIdNoIndex);
            if (c.noFollow) dlg.ClickDlgItem(CQuennetDlg::kIdNoFollow);
            EXPECT_EQ(dlg.GetDlgItemText(CQuennetDlg::kIdMetaTag), c.tag);

            // The message comes with every copy, also of the same text again.
            for (int copy = 1; copy <= 2; ++copy) {
                // Queued before each click, so the strict prompter accepts the copy's message.
                // Copying the same tag twice still asks twice.
                prompter.Expect(kCopied, kIdOk);
                dlg.ClickDlgItem(CQuennetDlg::kIdCopy);
                EXPECT_EQ(clipboard.text, c.tag);
            }
            // Both counts grow by two per case and are never reset, so after the third case each
            // is 6. A copy that set the clipboard without its message, or gave the message without
            // setting the clipboard, breaks the match.
            ASSERT_EQ(prompter.asked.size(), static_cast<size_t>(clipboard.setCount));
            EXPECT_EQ(prompter.asked.back().owner, &dlg);

            // Unticking brings the earlier tag back.
            if (c.noIndex) dlg.ClickDlgItem(CQuennetDlg::kIdNoIndex);
            if (c.noFollow) dlg.ClickDlgItem(CQuennetDlg::kIdNoFollow);
            EXPECT_EQ(dlg.GetDlgItemText(CQuennetDlg::kIdMetaTag), atStart);
        }
        dlg.PressEscape();
    });
}

// The field is edited by hand to show that Copy rebuilds the tag from the boxes rather than
// reading the field, and that the menu command copies as the button does.
TEST_F(QuennetDlgTest, CopyBuildsFromTheBoxesAndARefusedClipboardShowsNothing) {
    Run([&](CQuennetDlg& dlg) {
        dlg.ClickDlgItem(CQuennetDlg::kIdNoFollow);
        dlg.SetDlgItemText(CQuennetDlg::kIdMetaTag, "edited");
        prompter.Expect(kCopied, kIdOk);
        dlg.ChooseMenuCommand(CQuennetDlg::kIdCopy);
        EXPECT_EQ(clipboard.text, R"(<meta name="robots" content="index, nofollow">)");
        EXPECT_EQ(dlg.GetDlgItemText(CQuennetDlg::kIdMetaTag), "edited")
            << "a copy leaves the edit box alone";

        // While the clipboard refuses, the copy must neither raise the copied message nor end the
        // dialog. setCount staying at 1 shows that no new text was recorded.
        clipboard.refuse = true;
        dlg.ClickDlgItem(CQuennetDlg::kIdCopy);  // the strict prompter fails on any message
        EXPECT_EQ(clipboard.setCount, 1);
        EXPECT_FALSE(dlg.IsEnded());
        dlg.ChooseMenuCommand(CQuennetDlg::kIdExit);
    });
}

// Each way of closing gets a fresh dialog through Run. Before closing, Enter is pressed three
// times: with no focus, on the NoIndex box and in the tag field. None of these presses ends the
// dialog or unticks the box.
TEST_F(QuennetDlgTest, ExitEscapeAndTheCloseBoxEndWithOneWhileEnterDoesNothing) {
    const std::pair<const char*, std::function<void(CQuennetDlg&)>> ways[] = {
        {"Exit", [](CQuennetDlg& d) { d.ChooseMenuCommand(CQuennetDlg::kIdExit); }},
        {"Escape", [](CQuennetDlg& d) { d.PressEscape(); }},
        {"close box", [](CQuennetDlg& d) { d.close(); }},
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        const int exitCode = Run([&](CQuennetDlg& dlg) {
            dlg.ClickDlgItem(CQuennetDlg::kIdNoIndex);
            dlg.PressEnter();
            dlg.PressEnter(CQuennetDlg::kIdNoIndex);
            dlg.PressEnter(CQuennetDlg::kIdMetaTag);
            EXPECT_FALSE(dlg.IsEnded()) << "Enter has no default button to press";
            EXPECT_TRUE(dlg.IsDlgButtonChecked(CQuennetDlg::kIdNoIndex));
            close(dlg);
            EXPECT_TRUE(dlg.IsEnded());
        });
        EXPECT_EQ(exitCode, 1);
    }
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_EQ(clipboard.setCount, 0);
}

// The About box is opened twice, each time with its own queued script, to show that both OK
// (pressed through Enter) and Escape close only the About box.
TEST_F(QuennetDlgTest, HomePageOpensFromTheMenuAndFromTheAboutBoxThatStaysOpen) {
    const int exitCode = Run([&](CQuennetDlg& dlg) {
        dlg.ChooseMenuCommand(CQuennetDlg::kIdHomePage);
        ASSERT_EQ(shell.calls.size(), 1u);
        EXPECT_EQ(shell.calls[0].target, "https://www.halvex.example/vantor");
        EXPECT_EQ(shell.calls[0].owner, &dlg);

        // The About box has no parent, yet the shell call it makes is owned by the main window,
        // the same owner the menu command uses.
        modals.Expect<CQuennetAboutDlg>([&](CQuennetAboutDlg& about) {
            EXPECT_EQ(about.parentWidget(), nullptr) << "the About box has no owner window";
            about.ClickDlgItem(CQuennetAboutDlg::kIdHomePage);
            EXPECT_FALSE(about.IsEnded());
            ASSERT_EQ(shell.calls.size(), 2u);
            EXPECT_EQ(shell.calls[1].target, "https://www.halvex.example/vantor");
            EXPECT_EQ(shell.calls[1].owner, &dlg);
            about.PressEnter();  // OK is the default button
        });
        dlg.ChooseMenuCommand(CQuennetDlg::kIdAbout);
        modals.Expect<CQuennetAboutDlg>([](CQuennetAboutDlg& about) { about.PressEscape(); });
        dlg.ChooseMenuCommand(CQuennetDlg::kIdAbout);
        EXPECT_TRUE(modals.Done());
        EXPECT_FALSE(dlg.IsEnded()) << "closing the About box leaves the program running";
        dlg.ChooseMenuCommand(CQuennetDlg::kIdExit);
    });
    EXPECT_EQ(exitCode, 1);
    // One call comes from the menu and one from the first About box. The second About box opens
    // nothing.
    EXPECT_EQ(shell.calls.size(), 2u);
}

// Pages are looked for in help/, then beside the program, then in the installed share/vantor/help
// folder, and the user is asked about the web site only after all three fail. Each try reaches the
// shell, so the recorded targets give the order. In "beside the program", the help/ try fails and
// the next one succeeds, which makes two calls. In "nowhere, Yes", the web address is the fourth
// call.
TEST_F(QuennetDlgTest, UsingQuennetLooksInHelpThenBesideTheProgramThenAsks) {
    const std::string question =
        "The local HTML document for the help topic you have chosen does not appear to be located "
        "in the same directory as Vantor .  \n\nWould you like to load this document from the "
        "Vantor site on " +
        SiteHostName() + "?\n";
    const MessageRequest ask{nullptr, question, "Vantor Help", MbIcon::Question, MbButtons::YesNo};
    struct Case {
        const char* name;
        std::vector<std::string> pages;  // placed in the sandbox's program folder
        std::optional<int> answer;       // to the question, when it comes
        std::vector<std::string> opened;
    };
    const std::string help = sandbox.Path("help/quennet.htm");
    const std::string beside = sandbox.Path("quennet.htm");
    // An install keeps the pages under share/vantor/help, beside the bin folder of the program.
    const std::string installedDir =
        std::filesystem::path(sandbox.Home() + "../share/vantor/help").lexically_normal().string();
    const std::string installed = installedDir + "/quennet.htm";
    const std::string web = "https://www.halvex.example/vantor/help/quennet.htm";
    const Case cases[] = {
        {"in help/", {"help/quennet.htm", "quennet.htm"}, std::nullopt, {help}},
        {"beside the program", {"quennet.htm"}, std::nullopt, {help, beside}},
        {"installed",
         {"../share/vantor/help/quennet.htm"},
         std::nullopt,
         {help, beside, installed}},
        {"nowhere, No", {}, kIdNo, {help, beside, installed}},
        {"nowhere, Yes", {}, kIdYes, {help, beside, installed, web}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty help and installed folders and no page beside the program,
        // so only c.pages exist when the menu command runs.
        std::filesystem::remove_all(sandbox.Path("help"));
        std::filesystem::remove_all(installedDir);
        std::filesystem::remove(beside);
        std::filesystem::create_directory(sandbox.Path("help"));
        std::filesystem::create_directories(installedDir);
        for (const std::string& page : c.pages) sandbox.WriteFile(page, "<html></html>");
        shell.calls.clear();
        // Only the cases that reach the question queue it. In the other cases, the strict prompter
        // fails if the question is asked.
        if (c.answer) prompter.Expect(ask, *c.answer);
        Run([](CQuennetDlg& dlg) {
            dlg.ChooseMenuCommand(CQuennetDlg::kIdUsingQuennet);
            dlg.PressEscape();
        });
        prompter.Verify();
        std::vector<std::string> opened;
        for (const RecordingShell::Call& call : shell.calls) opened.push_back(call.target);
        EXPECT_EQ(opened, c.opened);
        if (!c.opened.empty()) {
            // Help pages, unlike the home page, are opened with no owner window.
            EXPECT_EQ(shell.calls.back().owner, nullptr);
        }
    }
}

// A help page that is there but that no program can show is told as such, not as missing; so is
// the home page without a web browser.
TEST_F(QuennetDlgTest, APageThatNoProgramCanOpenIsToldAsSuch) {
    // forcedResult makes each shell call report NoProgram. The help page is found on the first
    // try, so the message names that path, with no owner, and no other copy is tried. The home
    // page gives the same message, with the main window as owner.
    std::filesystem::create_directory(sandbox.Path("help"));
    sandbox.WriteFile("help/quennet.htm", "<html></html>");
    shell.forcedResult = ShellResult::NoProgram;
    Run([&](CQuennetDlg& dlg) {
        prompter.Expect(
            {nullptr,
             "No web browser could be found to open " + sandbox.Path("help/quennet.htm") + ".",
             "Quennet", MbIcon::Exclamation, MbButtons::Ok, 0},
            kIdOk);
        dlg.ChooseMenuCommand(CQuennetDlg::kIdUsingQuennet);
        prompter.Verify();
        EXPECT_EQ(shell.calls.size(), 1u) << "no other copy is looked for, and nothing is asked";

        prompter.Expect({&dlg,
                         "No web browser could be found to open "
                         "https://www.halvex.example/vantor.",
                         "Quennet", MbIcon::Exclamation, MbButtons::Ok, 0},
                        kIdOk);
        dlg.ChooseMenuCommand(CQuennetDlg::kIdHomePage);
        prompter.Verify();
        dlg.PressEscape();
    });
}

// The installed page is found, and a page that is there but fails to open is not looked for
// elsewhere: no question about the web site comes before or instead of the no-browser message.
TEST_F(QuennetDlgTest, AnInstalledPageThatFailsToOpenIsNotAskedForAgain) {
    // The installed folder lies above sandbox.Home(), so it is made here and removed by hand at
    // the end.
    const std::string installedDir =
        std::filesystem::path(sandbox.Home() + "../share/vantor/help").lexically_normal().string();
    std::filesystem::create_directories(installedDir);
    sandbox.WriteFile("../share/vantor/help/quennet.htm", "<html></html>");
    // The missing help/ and beside copies are tried first, so the installed page is the last
    // target. The loop checks both outcomes of opening it.
    for (const ShellResult opened : {ShellResult::Failed, ShellResult::NoProgram}) {
        shell.calls.clear();
        shell.foundResult = opened;
        const std::string installed = installedDir + "/quennet.htm";
        // Failed raises no message, which the strict prompter checks by having nothing queued.
        // NoProgram raises the no-browser message naming the installed path.
        if (opened == ShellResult::NoProgram)
            prompter.Expect({nullptr, "No web browser could be found to open " + installed + ".",
                             "Quennet", MbIcon::Exclamation, MbButtons::Ok, 0},
                            kIdOk);
        Run([](CQuennetDlg& dlg) {
            dlg.ChooseMenuCommand(CQuennetDlg::kIdUsingQuennet);
            dlg.PressEscape();
        });
        prompter.Verify();
        ASSERT_FALSE(shell.calls.empty());
        EXPECT_EQ(shell.calls.back().target, installed);
    }
    std::filesystem::remove_all(installedDir);
}

// Assistive tools tick a box through its toggle action, which is no click: the tag follows all
// the same, so the field never shows another tag than Copy copies.
TEST_F(QuennetDlgTest, BoxesToggledByAssistiveToolsRebuildTheTag) {
    // Both boxes are toggled through Qt's accessibility action rather than a click, and the tag
    // and the copy still follow. Unticking NoIndex with CheckDlgButton rebuilds the tag as well,
    // giving index, nofollow.
    Run([&](CQuennetDlg& dlg) {
        for (const int id : {CQuennetDlg::kIdNoIndex, CQuennetDlg::kIdNoFollow}) {
            QAccessibleInterface* box = QAccessible::queryAccessibleInterface(dlg.GetDlgItem(id));
            ASSERT_NE(box, nullptr);
            ASSERT_NE(box->actionInterface(), nullptr);
            box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        }
        EXPECT_TRUE(dlg.IsDlgButtonChecked(CQuennetDlg::kIdNoIndex));
        EXPECT_EQ(dlg.GetDlgItemText(CQuennetDlg::kIdMetaTag),
                  R"(<meta name="robots" content="noindex, nofollow">)");
        prompter.Expect(kCopied, kIdOk);
        dlg.ClickDlgItem(CQuennetDlg::kIdCopy);
        EXPECT_EQ(clipboard.text, dlg.GetDlgItemText(CQuennetDlg::kIdMetaTag));

        dlg.CheckDlgButton(CQuennetDlg::kIdNoIndex, false);
        EXPECT_EQ(dlg.GetDlgItemText(CQuennetDlg::kIdMetaTag),
                  R"(<meta name="robots" content="index, nofollow">)");
        // The tag field carries its label's text as its accessible name, so assistive tools can
        // name the field.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(dlg.GetDlgItem(CQuennetDlg::kIdMetaTag))
                      ->text(QAccessible::Name),
                  "Meta Tag Code to insert in your HTML file:");
        dlg.PressEscape();
    });
}

}  // namespace
