/*
 * Tests where the Open, Save As and source-editor Save As dialogs start. ChooseStartFolder is
 * first checked on its own against a table of document paths, last folders and a fixed home. The
 * fixture then makes the working directory a scratch folder of its own and drives the main window
 * through menu commands. ScriptedFileDialogs records the start folder of each request and gives
 * back a scripted answer. A second Run stands for the next program start, to show that the last
 * chosen folder is kept.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <filesystem>

#include "app/source_editor_dlg.h"
#include "main_window_fixture.h"
#include "platform/text_encoding.h"
#include "scripted_file_dialogs.h"
#include "ui/file_dialogs.h"

// Where Open, Save As and the source editor's Save As start: the open document's folder, else the
// folder chosen last, else the user's home; never the process's working directory.
namespace {

using ui::FileDialogRequest;

// Each row gives the document path, the last folder and the expected start folder; home is
// returned as given even where it does not exist.
TEST(FileDialogStart, TheDocumentsFolderThenTheLastOneThenHome) {
    // QTemporaryDir makes real folders, so the "doc" and "last" folders exist and the "gone" ones
    // do not.
    QTemporaryDir dir;
    const std::string root = FromDisplayText(dir.path());
    std::filesystem::create_directories(root + "/doc");
    std::filesystem::create_directories(root + "/last");
    // A folder is taken only if it exists, and a relative name is refused even when it might
    // resolve against the working directory.
    const struct {
        const char* name;
        std::string document, last, start;
    } cases[] = {
        {"the document's folder", root + "/doc/robots.txt", root + "/last", root + "/doc"},
        {"a document not saved yet", "", root + "/last", root + "/last"},
        {"a document whose folder is gone", root + "/gone/robots.txt", root + "/last",
         root + "/last"},
        {"the last folder gone", "", root + "/gone", "/home/ann"},
        {"nothing known", "", "", "/home/ann"},
        {"relative names are the working directory's, never taken", "robots.txt", "last",
         "/home/ann"},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE labels any failure in this pass of the loop with the row's name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::ChooseStartFolder(c.document, c.last, "/home/ann"), c.start);
    }
}

class FileDialogStartTest : public MainWindowFixture {
protected:
    // The old working directory is saved before it is changed, so the destructor can restore this
    // process-wide setting for later tests.
    FileDialogStartTest() : m_oldCurrent(QDir::currentPath()) {
        sandbox.CopyShippedData();
        sandbox.WriteSettings();
        // The working directory is a folder of its own, so that a dialog starting there shows.
        std::filesystem::create_directories(sandbox.Scratch() + "cwd");
        // Any dialog that falls back to the working directory now reports this scratch path, which
        // the end of the test rules out.
        QDir::setCurrent(QString::fromStdString(sandbox.Scratch() + "cwd"));
        std::filesystem::create_directories(sandbox.Scratch() + "site");
        // site is a member declared earlier than the constructor body runs, so it is already set
        // here; this file is the one the second Open loads.
        WriteBytes(site + "/robots.txt", "User-agent: *\r\nDisallow: /x/\r\n");
    }
    ~FileDialogStartTest() override { QDir::setCurrent(m_oldCurrent); }

    // Needs at least one recorded request, since back() on an empty vector is undefined.
    std::string StartOfLast() const { return files.requests.back().startFolder; }

    // Records every file dialog request and answers it with the result scripted by Expect.
    ScriptedFileDialogs files;
    const std::string home = FromDisplayText(QDir::homePath());
    const std::string site = sandbox.Scratch() + "site";

private:
    QString m_oldCurrent;
};

TEST_F(FileDialogStartTest, OpenSaveAsAndTheSourceEditorStartWhereTheUserWorks) {
    Run([&](D& d) {
        // A nullopt answer cancels the dialog, so only its start folder matters; with nothing
        // opened or chosen yet it is home.
        files.Expect(RobotsFileRequest(FileDialogRequest::Open), std::nullopt);
        d.ChooseMenuCommand(D::kCmdFileOpen);
        EXPECT_EQ(StartOfLast(), home) << "nothing chosen yet";

        files.Expect(RobotsFileRequest(FileDialogRequest::Open), site + "/robots.txt");
        d.ChooseMenuCommand(D::kCmdFileOpen);
        // ASSERT stops the test here, because every later expectation assumes this document is
        // open.
        ASSERT_EQ(d.GetWindowText(), site + "/robots.txt - Vantor");

        files.Expect(RobotsFileRequest(FileDialogRequest::Save), std::nullopt);
        d.ChooseMenuCommand(D::kCmdFileSaveAs);
        EXPECT_EQ(StartOfLast(), site) << "Save As starts beside the open document";

        // The editor's script is registered before the command that opens it, and its own Save As
        // is checked from inside that modal.
        modals.Expect<CSourceEditorDlg>([&](CSourceEditorDlg& editor) {
            files.Expect(RobotsFileRequest(FileDialogRequest::Save), std::nullopt);
            editor.ClickDlgItem(CSourceEditorDlg::kIdSaveAs);
            EXPECT_EQ(StartOfLast(), site);
            editor.PressEscape();
        });
        d.ChooseMenuCommand(D::kCmdVerifySource);

        // File New leaves no document path, so the next Open falls back to the folder chosen last,
        // which is site.
        d.ChooseMenuCommand(D::kCmdFileNew);
        files.Expect(RobotsFileRequest(FileDialogRequest::Open), std::nullopt);
        d.ChooseMenuCommand(D::kCmdFileOpen);
        EXPECT_EQ(StartOfLast(), site) << "a new document starts where the user chose last";
    });
    // The folder is remembered for the next start of the program.
    Run([&](D& d) {
        // This is a fresh run with no document, so site can only come from what the first run
        // stored.
        files.Expect(RobotsFileRequest(FileDialogRequest::Save), std::nullopt);
        d.ChooseMenuCommand(D::kCmdFileSaveAs);
        EXPECT_EQ(StartOfLast(), site);
    });
    // No dialog in either run may start in the working directory.
    for (const FileDialogRequest& request : files.requests)
        EXPECT_NE(request.startFolder, sandbox.Scratch() + "cwd");
    files.Verify();
}

}  // namespace
