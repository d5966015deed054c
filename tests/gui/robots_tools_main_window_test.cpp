#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "rules/url_tester_dlg.h"
#include "scripted_file_dialogs.h"

// The main window's robots.txt tools: "Test a URL" in the Robots menu, and the problems of a file
// reported after Open and Save.
namespace {

using ui::FileDialogRequest;

class RobotsToolsTest : public MainWindowFixture {
protected:
    RobotsToolsTest() {
        sandbox.WriteSettings("[User]\r\nName=Tester\r\n[Preferences]\r\nHeader=# H\r\n");
        sandbox.WriteFile("robots.rdb", RobotRecordLine("All Robots", "*") +
                                            RobotRecordLine("Google", "Googlebot") +
                                            RobotRecordLine("Google 2.1", "Googlebot/2.1"));
    }


    ScriptedFileDialogs files;
};

TEST_F(RobotsToolsTest, TestAUrlAnswersForTheDocumentAsItStands) {
    Run([&](D& d) {
        Add(d, "/private/");  // entry 0: every robot
        EXPECT_TRUE(d.Document().IsModified());
        modals.Expect<CUrlTesterDlg>([](CUrlTesterDlg& t) {
            EXPECT_EQ(t.GetDlgItemText(CUrlTesterDlg::kIdAgent), "*");
            t.SetDlgItemText(CUrlTesterDlg::kIdAgent, "Googlebot");
            t.SetDlgItemText(CUrlTesterDlg::kIdAddress, "https://example.com/private/a.html");
            t.ClickDlgItem(CUrlTesterDlg::kIdTest);
            EXPECT_EQ(t.GetDlgItemText(CUrlTesterDlg::kIdAnswer), "Disallowed");
            // An untitled document has no file to number its lines.
            EXPECT_EQ(t.GetDlgItemText(CUrlTesterDlg::kIdGroup), "User-agent: *");
            EXPECT_EQ(t.GetDlgItemText(CUrlTesterDlg::kIdRule),
                      "Disallow: /private/ in the group of User-agent: *");
            t.ClickDlgItem(kIdCancel);
        });
        d.ChooseMenuCommand(D::kCmdTestUrl);
        EXPECT_EQ(Shown(d), Lines{"/private/"}) << "the document is untouched";
        EXPECT_TRUE(d.Document().IsModified());
        EXPECT_EQ(StatusLines(d), Lines{});
    });
}

// A document opened from a file: the deciding line is numbered as in that file.
TEST_F(RobotsToolsTest, TestAUrlNumbersTheLinesOfTheFileOpened) {
    const std::string file = sandbox.Scratch() + "robots.txt";
    WriteBytes(file, "# ours\nUser-agent: *\nDisallow: /private/\n");
    Run([&](D& d) {
        files.Expect(RobotsFileRequest(FileDialogRequest::Open), file);
        d.ChooseMenuCommand(D::kCmdFileOpen);
        modals.Expect<CUrlTesterDlg>([](CUrlTesterDlg& t) {
            t.SetDlgItemText(CUrlTesterDlg::kIdAgent, "Googlebot");
            t.SetDlgItemText(CUrlTesterDlg::kIdAddress, "/private/a");
            t.ClickDlgItem(CUrlTesterDlg::kIdTest);
            EXPECT_EQ(t.GetDlgItemText(CUrlTesterDlg::kIdRule),
                      "Disallow: /private/ in the group of User-agent: * (line 3 of robots.txt)");
            t.ClickDlgItem(kIdCancel);
        });
        d.ChooseMenuCommand(D::kCmdTestUrl);
    });
}

TEST_F(RobotsToolsTest, OpenReportsTheFilesProblemsAtTheirLines) {
    const std::string bad = sandbox.Scratch() + "bad.txt";
    const std::string clean = sandbox.Scratch() + "clean.txt";
    WriteBytes(bad, "User-agent: *\nDissallow: /tmp/\nDisallow: cgi-bin\n");
    WriteBytes(clean, "User-agent: *\nDisallow: /tmp/\n");
    Run([&](D& d) {
        files.Expect(RobotsFileRequest(FileDialogRequest::Open), clean);
        d.ChooseMenuCommand(D::kCmdFileOpen);
        EXPECT_EQ(StatusLines(d), Lines{}) << "nothing for a clean file";
        files.Expect(RobotsFileRequest(FileDialogRequest::Open), bad);
        d.ChooseMenuCommand(D::kCmdFileOpen);
        // The misspelt line is kept with its group, as every line the editor does not edit.
        EXPECT_EQ(StatusLines(d),
                  (Lines{"* also has 1 kept line (Dissallow), saved after its Disallow lines.",
                         "Problems that crawlers would meet in " + bad + ":",
                         "Line 2: \"Dissallow\" is a misspelling of \"Disallow\"; Google reads "
                         "it as Disallow, other crawlers ignore the line",
                         "Line 3: the path \"cgi-bin\" does not begin with \"/\" or \"*\"; "
                         "crawlers ignore this rule"}));
    });
}

TEST_F(RobotsToolsTest, SaveReportsTheWrittenFilesProblems) {
    const std::string path = sandbox.Scratch() + "robots.txt";
    Run([&](D& d) {
        Add(d, "/fine/");
        files.Expect(RobotsFileRequest(FileDialogRequest::Save), path);
        d.ChooseMenuCommand(D::kCmdFileSave);
        EXPECT_EQ(StatusLines(d), Lines{}) << "nothing for a clean file";

        // Two agents of the database with one product token: crawlers merge their groups.
        for (const int entry : {1, 2}) {
            d.SelectAsUser(D::kIdAgentList, entry);
            Add(d, "/only-google-" + std::to_string(entry));
        }
        d.ChooseMenuCommand(D::kCmdFileSave);
        // Three lines of the created-with block, the header and an empty line come first.
        EXPECT_EQ(StatusLines(d),
                  (Lines{"Problems that crawlers would meet in " + path + ":",
                         "Line 12: another group for \"Googlebot/2.1\" (the first is at line 9); "
                         "crawlers merge them into one"}));
        EXPECT_FALSE(d.Document().IsModified());
    });
}

}  // namespace
