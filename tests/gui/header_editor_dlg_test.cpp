/*
 * Drives the robot header editor dialog through scripted modal runs. The HeaderEditorTest fixture
 * owns a sandbox, a CHeaderTemplate writer on its vantor.ini, a scripted prompter and scripted
 * modals. Run builds a dialog on that writer, queues a script to act in it once it is modal, and
 * blocks in DoModal until the script closes it. The tests check the caption, which gains "
 * (Modified)" after edits, what the writer stores, and which question the prompter is asked on
 * each way of closing. Type feeds key events one character at a time, so edits reach the box as
 * typing does.
 */
#include "app/header_editor_dlg.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "recorders.h"
#include "sandbox.h"
#include "scripted_modals.h"
#include "scripted_prompter.h"

using namespace ui;

namespace {

using Dlg = CHeaderEditorDlg;

const char kCaption[] = "Robot Header Editor";
// The caption is compared whole, so the two spaces before "(Modified)" matter.
const char kModified[] = "Robot Header Editor  (Modified)";
// The prompter matches this request as a whole, so the dialog's wording, caption, icon and buttons
// must agree with it exactly.
const MessageRequest kQuestion{
    nullptr,
    "The text of this header has been changed since you last saved it, would you like to save "
    "it now?",
    "Vantor",
    MbIcon::Question,
    MbButtons::YesNoCancel,
    kIdYes};

QPlainTextEdit& Edit(Dlg& dlg) {
    // Item's pointer is dereferenced unchecked, so kIdHeader must name a QPlainTextEdit.
    return *dlg.Item<QPlainTextEdit>(Dlg::kIdHeader);
}

// Types the text key by key at the caret, as the user would.
void Type(Dlg& dlg, const std::string& text) {
    for (char c : text) {
        // A newline is sent as Key_Return with no text, and every other character as Key_unknown
        // carrying the character as its text.
        const bool enter = c == '\n';
        QKeyEvent press(QEvent::KeyPress, enter ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier,
                        enter ? QString() : QString(QChar(c)));
        // sendEvent delivers at once, so the box holds the new text by the time Type returns.
        QApplication::sendEvent(&Edit(dlg), &press);
    }
}

class HeaderEditorTest : public ::testing::Test {
protected:
    // Runs the dialog; the script must close it.
    void Run(std::function<void(Dlg&)> script, const std::string& preset = {}) {
        // The same writer serves every Run of a test, so what one Run saves is what the next Run
        // opens on.
        Dlg dialog(writer, "https://help.example/vantor/");
        // A non-empty preset is what the box opens with, even over a stored template, as the "#
        // Given" run shows. An empty preset leaves the stored template in the box.
        dialog.m_strHeader = preset;
        // The script must be queued before DoModal, which blocks until the script ends the dialog.
        modals.Expect<Dlg>(std::move(script));
        dialog.DoModal();
    }

    Sandbox sandbox;
    // Members are built in declaration order, so sandbox exists before writer asks it for the
    // path.
    CHeaderTemplate writer{sandbox.Path("vantor.ini")};
    ScriptedPrompter prompter;
    ScriptedModals modals;
};

TEST_F(HeaderEditorTest, OpensOnTheStoredTemplateAndClosesUneditedWithoutAQuestion) {
    Run([](Dlg& dlg) {
        EXPECT_EQ(dlg.GetDlgItemText(Dlg::kIdHeader), "") << "no template stored";
        EXPECT_EQ(dlg.GetWindowText(), kCaption);
        dlg.ClickDlgItem(Dlg::kIdSave);
        dlg.PressEscape();
        EXPECT_TRUE(dlg.IsEnded());
    });
    // Saving an empty box still writes the Header key, with an empty value.
    EXPECT_EQ(sandbox.ReadFile("vantor.ini"), "[Preferences]\r\nHeader=\r\n")
        << "an empty box stores an empty template";

    writer.Save("# Acme\r\n# Last Updated:  ---timestamp---");
    Run([](Dlg& dlg) {
        EXPECT_EQ(dlg.GetDlgItemText(Dlg::kIdHeader), "# Acme\r\n# Last Updated:  ---timestamp---");
        EXPECT_EQ(dlg.GetWindowText(), kCaption);
        EXPECT_FALSE(dlg.IsHeaderModified());
        dlg.ChooseMenuCommand(Dlg::kIdSpacer);  // the blank menu item does nothing
        dlg.ChooseMenuCommand(kIdCancel);
        EXPECT_TRUE(dlg.IsEnded());
    });
    Run(
        [](Dlg& dlg) {
            EXPECT_EQ(dlg.GetDlgItemText(Dlg::kIdHeader), "# Given");
            dlg.close();
        },
        "# Given");
    // None of the three runs changed the text, so no closing, whether by Escape, the Cancel
    // command or the close box, asked the question.
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(HeaderEditorTest, SaveStoresTheTextAsTypedAndFurtherTypingMarksItAgain) {
    Run([&](Dlg& dlg) {
        // Trailing spaces, a line without '#', an empty line and leading spaces are typed to show
        // that Save stores the text unaltered. Only each '\n' becomes "\r\n" in the stored text.
        Type(dlg, "# Acme  \nno hash here\n\n  # indented");
        EXPECT_EQ(dlg.GetWindowText(), kModified);
        dlg.ChooseMenuCommand(Dlg::kIdSave);
        EXPECT_EQ(writer.Load(), "# Acme  \r\nno hash here\r\n\r\n  # indented");
        EXPECT_EQ(dlg.GetWindowText(), kCaption);
        EXPECT_FALSE(dlg.IsEnded());

        // After a Save, one keystroke is enough to mark the text modified again.
        Type(dlg, "!");
        EXPECT_EQ(dlg.GetWindowText(), kModified);
        // Answering No discards "!", which the Load after the run confirms.
        prompter.Expect(kQuestion, kIdNo);
        dlg.ClickDlgItem(kIdCancel);
        EXPECT_TRUE(dlg.IsEnded());
    });
    EXPECT_EQ(writer.Load(), "# Acme  \r\nno hash here\r\n\r\n  # indented");
}

TEST_F(HeaderEditorTest, TimeStampReplacesTheSelectionAsOneUndoableEdit) {
    writer.Save("# Robots\r\n# Updated: DATE here");
    Run([&](Dlg& dlg) {
        QPlainTextEdit& edit = Edit(dlg);
        QTextCursor cursor = edit.textCursor();
        // The box counts a line break as one position. "# Robots" fills 0–7, the break takes 8 and
        // "# Updated: " takes 9–19, so 20 to 24 selects "DATE".
        cursor.setPosition(20);
        cursor.setPosition(24, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
        dlg.ChooseMenuCommand(Dlg::kIdInsertTimeStamp);
        EXPECT_EQ(dlg.GetDlgItemText(Dlg::kIdHeader),
                  "# Robots\r\n# Updated: ---timestamp--- here");
        EXPECT_EQ(dlg.GetWindowText(), kModified);
        // With no selection left, the stamp goes in at the caret, which sits after the first
        // stamp.
        dlg.ChooseMenuCommand(Dlg::kIdInsertTimeStamp);  // at the caret, after the first
        EXPECT_EQ(dlg.GetDlgItemText(Dlg::kIdHeader),
                  "# Robots\r\n# Updated: ---timestamp------timestamp--- here");

        // Each stamp, including its replacement of the selection, comes off with one undo.
        edit.undo();
        edit.undo();
        EXPECT_EQ(dlg.GetDlgItemText(Dlg::kIdHeader), "# Robots\r\n# Updated: DATE here");
        // The modified flag is not recomputed from the text, so Escape still asks the question.
        EXPECT_TRUE(dlg.IsHeaderModified()) << "undoing does not make the text saved";
        EXPECT_EQ(dlg.GetWindowText(), kModified);
        prompter.Expect(kQuestion, kIdNo);
        dlg.PressEscape();
    });
}

TEST_F(HeaderEditorTest, TheClosingQuestionSavesDiscardsOrKeepsTheDialog) {
    // Each case pairs a name for SCOPED_TRACE with one way of closing the dialog.
    struct Case {
        const char* name;
        std::function<void(Dlg&)> close;
    };
    const Case closers[] = {
        {"Close button", [](Dlg& d) { d.ClickDlgItem(kIdCancel); }},
        {"Close menu", [](Dlg& d) { d.ChooseMenuCommand(kIdCancel); }},
        {"Escape", [](Dlg& d) { d.PressEscape(); }},
        {"close box", [](Dlg& d) { d.close(); }},
    };
    for (const Case& closer : closers) {
        for (int answer : {kIdCancel, kIdYes, kIdNo}) {
            SCOPED_TRACE(std::string(closer.name) + " answered " + std::to_string(answer));
            // The template is reset each round so that one round's Yes cannot leak into the next.
            writer.Save("# Old");
            Run([&](Dlg& dlg) {
                // The caret opens at position 0, so the text becomes "# New # Old".
                Type(dlg, "# New ");
                dlg.PressEnter();  // no OK button: Enter outside the box closes nothing
                EXPECT_FALSE(dlg.IsEnded());
                prompter.Expect(kQuestion, answer);
                closer.close(dlg);
                EXPECT_EQ(dlg.IsEnded(), answer != kIdCancel);
                if (answer == kIdCancel) {
                    EXPECT_EQ(dlg.GetDlgItemText(Dlg::kIdHeader), "# New # Old");
                    EXPECT_EQ(dlg.GetWindowText(), kModified);
                    // A second close answered No must end the dialog, or Run would stay blocked in
                    // DoModal.
                    prompter.Expect(kQuestion, kIdNo);
                    closer.close(dlg);
                    EXPECT_TRUE(dlg.IsEnded());
                }
            });
            // Only Yes stores the typed text; Cancel followed by No, and No alone, leave "# Old".
            EXPECT_EQ(writer.Load(), answer == kIdYes ? "# New # Old" : "# Old");
        }
    }
}

TEST_F(HeaderEditorTest, AHeaderThatCannotBeStoredIsToldAndKept) {
    sandbox.WriteFile("blocker", "");
    const CHeaderTemplate blocked(sandbox.Path("blocker/vantor.ini"));  // below a plain file
    // Run cannot be used, since it builds its dialog on writer and this dialog needs the blocked
    // template.
    Dlg dialog(blocked, "https://help.example/vantor/");
    modals.Expect<Dlg>([&](Dlg& dlg) {
        Type(dlg, "# Mine");
        const MessageRequest failed{nullptr, Dlg::SaveFailedMessage(sandbox.Path("blocker/vantor.ini")),
                                    "Vantor", MbIcon::Exclamation, MbButtons::Ok, 0};
        prompter.Expect(failed, kIdOk);
        dlg.ClickDlgItem(Dlg::kIdSave);
        EXPECT_EQ(dlg.GetWindowText(), kModified);
        // On closing, Yes first tries to save; the failure is told again and the dialog stays
        // open.
        prompter.Expect(kQuestion, kIdYes).Expect(failed, kIdOk);
        dlg.PressEscape();
        EXPECT_FALSE(dlg.IsEnded()) << "closing does not drop a header that was not stored";
        // No then ends the dialog so DoModal below can return.
        prompter.Expect(kQuestion, kIdNo);
        dlg.PressEscape();
    });
    dialog.DoModal();
}

TEST_F(HeaderEditorTest, HelpOpensTheHeaderEditorPage) {
    RecordingShell shell;
    Run([](Dlg& dlg) {
        dlg.ClickDlgItem(Dlg::kIdHelp);
        dlg.PressEscape();
    });
    // Help must have made exactly one shell request during the run.
    ASSERT_EQ(shell.calls.size(), 1u);
    // The target is the help location given to the constructor followed by headeredit.htm.
    EXPECT_EQ(shell.calls[0].target, "https://help.example/vantor/headeredit.htm");
}

}  // namespace
