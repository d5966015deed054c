/*
 * Renders the Robot Manager over a sandbox that holds the shipped data and a written
 * popularbots.rdb. It also renders the Robot Information dialog, filled directly through SetFields
 * with no sandbox.
 */
#include <gtest/gtest.h>

#include "robotdb/robot_info_dlg.h"
#include "robotdb/robot_manager_dlg.h"
#include "sandbox.h"
#include "scripted_modals.h"
#include "test_support.h"

// Pictures of the Robot Manager, with a record in its pane, and of the Robot Information dialog
// under build/gallery/.
namespace {

TEST(Gallery, RobotManager) {
    Sandbox sandbox;
    sandbox.CopyShippedData();
    // The first record is written as raw bytes and the second is built by RobotRecordLine, so the
    // file holds two records.
    sandbox.WriteFile("popularbots.rdb",
                      "Googlebot\xFFGooglebot\xFFWeb search indexing\xFF"
                      "Fetches pages for the Google search index.\xFE"
                      "Honours robots.txt and the robots META tag.\xFFGoogle\xFF"
                      "https://www.google.example/bot.html\r\n" +
                          RobotRecordLine("Bingbot", "bingbot"));
    CRobotManagerDlg dialog(sandbox.Home(), false, "");
    RenderToGallery<CRobotManagerDlg>(dialog, "robot-manager", [](CRobotManagerDlg& m) {
        // Index 1 selects the second row of the active list before the picture is taken.
        m.SelectAsUser(CRobotManagerDlg::kIdActiveList, 1);
    });
}

TEST(Gallery, RobotInformation) {
    CRobotInfoDlg dialog;
    dialog.SetFields({"Googlebot", "Googlebot", "Web search indexing",
                      "Fetches pages for the Google search index.\r\nHonours robots.txt and the "
                      "robots META tag.",
                      "Google", "https://www.google.example/bot.html"});
    RenderToGallery(dialog, "robot-information");
}

}  // namespace
