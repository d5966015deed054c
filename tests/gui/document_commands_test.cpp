/*
 * Runs the main dialog's document commands end to end against files in a sandbox, checking the
 * caption, the rules shown and the bytes written. DocumentCommandsTest prepares settings with a
 * header line and an agent database, and each test then acts inside Run. Every file dialog,
 * message box, modal dialog and popup that a command raises is queued beforehand on files,
 * prompter or modals, together with the answer to give. Written files are compared with CrLf of
 * the expected text, so the checks cover line endings as well as content.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "rules/document_file.h"
#include "app/source_editor_dlg.h"
#include "app/vantor_app.h"
#include "app/vantor_dlg.h"
#include "main_window_fixture.h"
#include "platform/site.h"
#include "recorders.h"
#include "rules/add_path_dlg.h"
#include "rules/robots_reader.h"
#include "rules/robots_writer.h"
#include "sandbox.h"
#include "scripted_modals.h"
#include "scripted_prompter.h"

// New, Open, Save, Save As, Verify Source and Home Page of the main window, with the caption.
namespace {

using D = CVantorDlg;
using ui::FileDialogRequest;

// The question asked when a modified document would be dropped, with Yes, No and Cancel buttons
// and Yes as the default. Yes saves first and No drops the edits. Cancel, or a cancelled save,
// keeps them, as the tests below show.
const MessageRequest kUnsaved{nullptr, document_file::kUnsavedChangesQuestion, "Vantor",
                              MbIcon::Exclamation, MbButtons::YesNoCancel, kIdYes};

// The file dialog each command is expected to open. Open asks for a file with txt as the default
// extension; Save and Save As ask before overwriting. Both start from robots.txt with the same
// single filter.
FileDialogRequest Request(FileDialogRequest::Kind kind) {
    FileDialogRequest r;
    r.kind = kind;
    r.initialName = "robots.txt";
    r.filter = "Text Files (*.txt)|*.txt||";
    if (kind == FileDialogRequest::Open) r.defaultExtension = "txt";
    else r.overwritePrompt = true;
    return r;
}

// The file layout: every line ends in CR LF but the last.
std::string CrLf(const std::string& text) { return CRobotsWriter::ToFileText(text); }

class DocumentCommandsTest : public MainWindowFixture {
protected:
    // The settings give a user name and a header line "# H", which every saved file and the source
    // view contain. The database lists five agents in order, so index 0 in the agent list is the *
    // record, and indices 2 and 3 are the two records checked in the Open test.
    DocumentCommandsTest() {
        sandbox.WriteSettings("[User]\r\nName=Tester\r\n[Preferences]\r\nHeader=# H\r\n");
        sandbox.WriteFile("robots.rdb", RobotRecordLine("All Robots", "*") + RobotRecordLine("Example", "ExampleBot") +
                                            RobotRecordLine("GPT", "GPTBot") + RobotRecordLine("CC", "CCBot") +
                                            RobotRecordLine("Google", "Googlebot"));
        app.m_strHelpLocation = sandbox.Path("help/");
    }

    // Path inside the sandbox's scratch folder; the file need not exist.
    std::string Scratch(const char* name) { return sandbox.Scratch() + name; }

    ScriptedFileDialogs files;
};

// Traced: Add marks the document modified and appends (un-saved) to the caption. A cancelled Save
// leaves the caption and the disk unchanged. A named save writes the file and drops the marker,
// and the next Save reuses that name.
TEST_F(DocumentCommandsTest, SaveAsksForANameOnceThenWritesToIt) {
    const std::string path = Scratch("robots.txt");
    Run([&](D& d) {
        EXPECT_EQ(d.GetWindowText(), "Untitled - Vantor");
        EXPECT_EQ(d.GetDlgItemText(D::kIdSiteGroup), "Remote FTP Site");
        Add(d, "/private/");
        EXPECT_EQ(d.GetWindowText(), "Untitled - Vantor (un-saved)");

        files.Expect(Request(FileDialogRequest::Save), std::nullopt);
        d.ChooseMenuCommand(D::kCmdFileSave);
        EXPECT_EQ(d.GetWindowText(), "Untitled - Vantor (un-saved)") << "cancelled: nothing saved";
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));

        files.Expect(Request(FileDialogRequest::Save), path);
        d.ChooseMenuCommand(D::kCmdFileSave);
        EXPECT_EQ(d.GetWindowText(), path + " - Vantor");
        // Save writes the created-with comment, then the header from settings, a blank line and
        // the * group.
        EXPECT_EQ(ReadBytes(path), CrLf(CRobotsWriter::GetCreatedWithComment() +
                                        "# H\n\nUser-agent: *\nDisallow: /private/"));

        Add(d, "/tmp/");
        d.ChooseMenuCommand(D::kCmdFileSave);  // a named document is saved without a dialog
        EXPECT_EQ(ReadBytes(path), CrLf(CRobotsWriter::GetCreatedWithComment() +
                                        "# H\n\nUser-agent: *\nDisallow: /private/\nDisallow: /tmp/"));
        EXPECT_EQ(d.GetWindowText(), path + " - Vantor");
    });
}

TEST_F(DocumentCommandsTest, SaveAsWritesTheGeneratedByBlockAndRenamesTheDocument) {
    const std::string path = Scratch("copy.txt");
    Run([&](D& d) {
        Add(d, "/a/");
        files.Expect(Request(FileDialogRequest::Save), path);
        d.ChooseMenuCommand(D::kCmdFileSaveAs);
        // Save As writes the generated-by comment where Save writes the created-with one. The
        // document becomes clean under its new name.
        EXPECT_EQ(ReadBytes(path), CrLf(CRobotsWriter::GetGeneratedByComment() +
                                        "# H\n\nUser-agent: *\nDisallow: /a/"));
        EXPECT_EQ(d.GetWindowText(), path + " - Vantor");
        EXPECT_FALSE(d.Document().IsModified());
    });
}

TEST_F(DocumentCommandsTest, AFileThatCannotBeWrittenIsToldAndTheDocumentStaysModified) {
    // The folder does not exist, so the write fails. The message is matched by its start only,
    // leaving the reason after the colon unchecked.
    const std::string path = Scratch("missing/folder/robots.txt");
    Run([&](D& d) {
        Add(d, "/a/");
        files.Expect(Request(FileDialogRequest::Save), path);
        prompter.ExpectWhere(
            [&](const MessageRequest& m) {
                return m.text.starts_with("The file " + path + " could not be saved: ") &&
                       m.title == "Vantor" && m.icon == MbIcon::Exclamation;
            },
            kIdOk, "the save failure");
        d.ChooseMenuCommand(D::kCmdFileSave);
        EXPECT_TRUE(d.Document().IsModified());
        EXPECT_EQ(d.GetWindowText(), "Untitled - Vantor (un-saved)");

        // Closing: Yes starts a save that fails again, so the window stays with the edits.
        prompter.Expect(kUnsaved, kIdYes);
        files.Expect(Request(FileDialogRequest::Save), path);
        prompter.ExpectWhere([](const MessageRequest& m) { return m.text.starts_with("The file "); },
                             kIdOk, "the save failure");
        d.PressEscape();
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(Shown(d), std::vector<std::string>{"/a/"});
    });
}

// Traces three answers to the unsaved question. Cancel, and Yes followed by a cancelled save, both
// keep the rule and the caption. No clears the rules, the caption marker and the remote folder,
// and disables Remove.
TEST_F(DocumentCommandsTest, NewAsksAndThenForgetsRulesNameAndRemoteLocation) {
    Run([&](D& d) {
        Add(d, "/a/");
        d.Document().m_strRemoteDir = "/htdocs";
        prompter.Expect(kUnsaved, kIdCancel);
        d.ChooseMenuCommand(D::kCmdFileNew);
        EXPECT_EQ(Shown(d), std::vector<std::string>{"/a/"});
        EXPECT_EQ(d.GetWindowText(), "Untitled - Vantor (un-saved)");

        // Yes, and the save is cancelled in its dialog: New stops and the edits stay.
        prompter.Expect(kUnsaved, kIdYes);
        files.Expect(Request(FileDialogRequest::Save), std::nullopt);
        d.ChooseMenuCommand(D::kCmdFileNew);
        EXPECT_EQ(Shown(d), std::vector<std::string>{"/a/"});

        prompter.Expect(kUnsaved, kIdNo);
        d.ChooseMenuCommand(D::kCmdFileNew);
        EXPECT_TRUE(Shown(d).empty());
        EXPECT_EQ(d.GetWindowText(), "Untitled - Vantor");
        EXPECT_TRUE(d.Document().m_strRemoteDir.empty());
        EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdRemove));
        // Selecting another agent and then going back reloads the * rules from the session, which
        // would show /a/ again had New kept it.
        d.SelectAsUser(D::kIdAgentList, 1);
        d.SelectAsUser(D::kIdAgentList, 0);
        EXPECT_TRUE(Shown(d).empty()) << "the old rules are gone from the session too";
    });
}

TEST_F(DocumentCommandsTest, OpenLoadsTheFileAndShowsTheSelectedAgentsRules) {
    const std::string path = Scratch("site.txt");
    WriteBytes(path, "User-agent: GPTBot\nUser-agent: CCBot\nDisallow: /\n\n"
                     "User-agent: *\nDisallow: /cgi-bin/\nDisallow: /tmp/\n");
    Run([&](D& d) {
        Add(d, "/old/");
        // The popup answer turns on show-used-only, cutting the list to the one agent with a rule;
        // the Open that follows must turn the filter off again.
        modals.ExpectPopup([](const ui::MenuTemplate&) { return D::kCmdShowUsedOnly; });
        d.ClickDlgItem(D::kIdAgentPicker);
        EXPECT_EQ(d.ListGetCount(D::kIdAgentList), 1) << "only the agent with rules";
        prompter.Expect(kUnsaved, kIdNo);
        files.Expect(Request(FileDialogRequest::Open), path);
        // Set before Open so the test can check that opening clears it.
        d.Document().m_strRemoteFileName = "robots.txt";
        d.ChooseMenuCommand(D::kCmdFileOpen);
        EXPECT_EQ(d.GetWindowText(), path + " - Vantor");
        EXPECT_EQ(d.ListGetCount(D::kIdAgentList), 5) << "the show-used filter is off again";
        EXPECT_EQ(d.ListGetCurSel(D::kIdAgentList), 0);
        EXPECT_EQ(Shown(d), (std::vector<std::string>{"/cgi-bin/", "/tmp/"}));
        EXPECT_TRUE(d.IsDlgItemEnabled(D::kIdRemove));
        EXPECT_TRUE(d.Document().m_strRemoteFileName.empty());
        d.SelectAsUser(D::kIdAgentList, 2);  // GPT
        EXPECT_EQ(Shown(d), std::vector<std::string>{"/"});
        d.SelectAsUser(D::kIdAgentList, 3);  // CC: one group with GPTBot
        EXPECT_EQ(Shown(d), std::vector<std::string>{"/"});

        files.Expect(Request(FileDialogRequest::Open), std::nullopt);
        d.ChooseMenuCommand(D::kCmdFileOpen);  // unmodified: no question; cancelled: no change
        EXPECT_EQ(d.GetWindowText(), path + " - Vantor");
    });
}

// Copies both fixture databases over the five-record one, opens the fixture site file and saves it
// under a new name. The bytes are checked after Run returns and must equal the generated-by
// comment followed by the expected text, in CR LF form.
TEST_F(DocumentCommandsTest, OpenThenSaveKeepsEveryRecordByteForByte) {
    for (const char* db : {"robots.rdb", "popularbots.rdb"})
        sandbox.WriteFile(db, ReadBytes(FixturesDir() + "robots/" + db));
    const std::string saved = Scratch("saved.txt");
    Run([&](D& d) {
        files.Expect(Request(FileDialogRequest::Open), FixturesDir() + "robots/site.txt");
        d.ChooseMenuCommand(D::kCmdFileOpen);
        files.Expect(Request(FileDialogRequest::Save), saved);
        d.ChooseMenuCommand(D::kCmdFileSaveAs);
    });
    EXPECT_EQ(ReadBytes(saved), CrLf(CRobotsWriter::GetGeneratedByComment() +
                                     ReadBytes(FixturesDir() + "robots/site.expected")));
}

// Modify on the selected entry opens the add-path dialog, and its OK replaces /a/ with /b/. The
// source view shows CR LF text starting at the header, without the comment block that saving adds,
// and Escape discards the hand edit.
TEST_F(DocumentCommandsTest, VerifySourceShowsWhatSaveWouldWrite) {
    Run([&](D& d) {
        Add(d, "/a/");
        d.ListSetCurSel(D::kIdDisallowList, 0);
        modals.Expect<CAddPathDlg>([](CAddPathDlg& a) {
            a.SetDlgItemText(CAddPathDlg::kIdPath, "/b/");
            a.ClickDlgItem(kIdOk);
        });
        d.ClickDlgItem(D::kIdModify);
        modals.Expect<CSourceEditorDlg>([](CSourceEditorDlg& s) {
            EXPECT_EQ(s.GetDlgItemText(CSourceEditorDlg::kIdSource),
                      "# H\r\n\r\nUser-agent: *\r\nDisallow: /b/");
            s.SetDlgItemText(CSourceEditorDlg::kIdSource, "edited by hand");
            s.PressEscape();
        });
        d.ChooseMenuCommand(D::kCmdVerifySource);
        EXPECT_EQ(Shown(d), std::vector<std::string>{"/b/"}) << "the document is untouched";
        EXPECT_TRUE(d.Document().IsModified());

        // Home Page goes through the shell recorder, with no owner window.
        d.ChooseMenuCommand(D::kCmdHomePage);
        ASSERT_FALSE(shell.calls.empty());
        EXPECT_EQ(shell.calls.back().target, HomePageAddress());
        EXPECT_EQ(shell.calls.back().owner, nullptr);
    });
}

}  // namespace
