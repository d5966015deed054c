/*
 * Drives the Preferences dialog through scripted modal runs and checks how it shows and stores the
 * help location, the directory sort flag and the number of site history versions kept. Run builds
 * a fresh dialog on the fixture's application object, queues the script with the modal scripter
 * and then calls DoModal, so the script acts inside the running dialog. Checks made after Run read
 * what the dialog left behind, both in the application object and in the sandbox's user settings.
 * Each case therefore tests the live value and the written one together.
 */
#include "app/preferences_dlg.h"

#include <gtest/gtest.h>

#include "app/vantor_app.h"
#include "platform/user_settings.h"
#include "sandbox.h"
#include "scripted_modals.h"
#include "scripted_prompter.h"
#include "settings/vantor_settings.h"
#include "ui/help_location.h"

namespace {

using P = CPreferencesDlg;

class PreferencesTest : public ::testing::Test {
protected:
    // Each test starts from a disk help location and sorting on. A test that writes SortDirs 0 to
    // the settings can then tell that the dialog read the setting and not the application flag.
    PreferencesTest() {
        app.m_strHelpLocation = "/docs/vantor/";
        app.m_bSortDirs = true;
    }
    // The script must be queued before DoModal because it runs while the dialog is modal. Every
    // check placed after a Run call sees the state left once the script ended the dialog.
    void Run(const std::function<void(P&)>& script) {
        P dlg(app);
        modals.Expect<P>(script);
        dlg.DoModal();
    }

    Sandbox sandbox;
    ScriptedModals modals;
    // Declared after sandbox because members are built in declaration order, so the home, settings
    // and temp paths already exist when the application is constructed.
    CVantorApp app{sandbox.Home(), sandbox.Settings(), sandbox.Temp()};
    // A handle on the same sandbox settings, used to write starting values and to read back what
    // the dialog stored.
    UserSettings settings = sandbox.Settings();
};

TEST_F(PreferencesTest, OpensOnTheFolderOrOnTheSiteWithTheFolderTypedLast) {
    settings.WriteInt("", "SortDirs", 0);
    settings.WriteString("HelpInfo", "HardDriveHelp", "/old/help");
    const struct {
        const char* location;
        bool fromDisk;
        const char* shown;
    } cases[] = {
        {"/docs/vantor/", true, "/docs/vantor/"},
        {"HTTP://help.example/", true, "HTTP://help.example/"},  // letter case counts
        {"https://help.example/", false, "/old/help"},
    };
    for (const auto& c : cases) {
        app.m_strHelpLocation = c.location;
        Run([&](P& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(P::kIdHelpFromDisk), c.fromDisk) << c.location;
            EXPECT_EQ(d.IsDlgButtonChecked(P::kIdHelpFromInternet), !c.fromDisk) << c.location;
            EXPECT_EQ(d.GetDlgItemText(P::kIdHelpFolder), c.shown);
            EXPECT_EQ(d.IsDlgItemEnabled(P::kIdHelpFolder), c.fromDisk);
            EXPECT_FALSE(d.IsDlgButtonChecked(P::kIdSortDirs)) << "from the setting";
            // Clicks the radio that is not checked, which must flip whether the folder field is
            // enabled.
            d.ClickDlgItem(c.fromDisk ? P::kIdHelpFromInternet : P::kIdHelpFromDisk);
            EXPECT_EQ(d.IsDlgItemEnabled(P::kIdHelpFolder), !c.fromDisk);
            d.ClickDlgItem(kIdCancel);
        });
    }
    // All three runs ended with Cancel, so the setting keeps the 0 written above and the
    // application flag keeps the true set in the fixture.
    EXPECT_EQ(settings.GetInt("", "SortDirs", 1), 0) << "Cancel changes nothing";
    EXPECT_TRUE(app.m_bSortDirs);
}

TEST_F(PreferencesTest, OkWritesTheSettingsAndChangesTheLocationAtOnce) {
    // The help folder beside the program inside the sandbox, expected when the typed folder is
    // empty.
    const std::string programHelp = sandbox.Path("help/");
    // Cases run in order and share one settings store. In the disk case "/srv/help" becomes the
    // location "/srv/help/" with a slash added, while HelpPath and HardDriveHelp store it as
    // typed. The web case then leaves HardDriveHelp at "/srv/help" from the first case.
    const struct {
        bool fromDisk;
        const char* typed;
        std::string location;
        std::string helpPath;
        std::string hardDrive;
    } cases[] = {
        {true, "/srv/help", "/srv/help/", "/srv/help", "/srv/help"},
        {false, "/ignored", BuiltInWebHelpLocation(), BuiltInWebHelpLocation(), "/srv/help"},
        // An empty folder means the help folder beside the program, now and at the next start.
        {true, "", programHelp, "", ""},
    };
    for (const auto& c : cases) {
        Run([&](P& d) {
            // The sort box is checked only in the web case, so the stored flag changes between
            // consecutive cases.
            d.CheckDlgButton(P::kIdSortDirs, !c.fromDisk);
            d.ClickDlgItem(c.fromDisk ? P::kIdHelpFromDisk : P::kIdHelpFromInternet);
            d.SetDlgItemText(P::kIdHelpFolder, c.typed);
            d.ClickDlgItem(kIdOk);
            EXPECT_TRUE(d.IsEnded());
        });
        EXPECT_EQ(app.m_strHelpLocation, c.location) << c.typed;
        EXPECT_EQ(settings.GetString("HelpInfo", "HelpPath"), c.helpPath) << c.typed;
        EXPECT_EQ(settings.GetString("HelpInfo", "HardDriveHelp"), c.hardDrive) << c.typed;
        EXPECT_EQ(app.m_bSortDirs, !c.fromDisk);
        // The default of -1 makes a missing key fail the check instead of passing as 0 or 1.
        EXPECT_EQ(settings.GetInt("", "SortDirs", -1), c.fromDisk ? 0 : 1);
    }
}

// The versions kept per site: shown from the setting, written on OK; a number out of range keeps
// the dialog open with a message and writes nothing.
TEST_F(PreferencesTest, TheSiteHistoryKeepsTheNumberOfVersionsTyped) {
    ScriptedPrompter prompter;
    Run([&](P& d) {
        EXPECT_EQ(d.GetDlgItemText(P::kIdHistoryVersions), "100");
        // Zero, empty, non-digits, one above the maximum, and 99999999999, which is more than a
        // 32-bit int can hold. Each must bring the same message and leave the dialog open.
        for (const char* typed : {"0", "", "12x", "10001", "99999999999"}) {
            prompter.Expect({&d,
                             "Enter the number of versions the site history keeps per site, "
                             "from 1 to 10000.",
                             "Preferences", MbIcon::Exclamation, MbButtons::Ok},
                            kIdOk);
            d.SetDlgItemText(P::kIdHistoryVersions, typed);
            d.ClickDlgItem(kIdOk);
            EXPECT_FALSE(d.IsEnded()) << typed;
        }
        // Spaces around the number are accepted, and the value is stored as 25.
        d.SetDlgItemText(P::kIdHistoryVersions, " 25 ");
        d.ClickDlgItem(kIdOk);
        EXPECT_TRUE(d.IsEnded());
    });
    // Fails if any of the five expected messages was not shown.
    prompter.Verify();
    EXPECT_EQ(VantorSettings(settings).HistoryVersionsKept(), 25);
    // A second dialog must load the stored 25, not the 100 shown at first.
    Run([&](P& d) {
        EXPECT_EQ(d.GetDlgItemText(P::kIdHistoryVersions), "25");
        d.ClickDlgItem(kIdCancel);
    });
}

}  // namespace
