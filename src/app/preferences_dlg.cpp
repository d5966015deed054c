/*
 * Shows a modal preferences dialog built from a fixed template, and moves values between the app's
 * VantorSettings and its controls. OnInitDialog fills the controls from the settings and the
 * current help location. OnOK checks the history count, writes each value back, and updates the
 * app's live copies, m_bSortDirs and m_strHelpLocation, before it closes. Both help-source radio
 * buttons lead to OnHelpSource, which enables the folder box only while the disk option is
 * checked.
 */
#include "app/preferences_dlg.h"

#include <string>

#include "app/app_state.h"
#include "platform/prompter.h"
#include "platform/strings.h"
#include "ui/help_launcher.h"
#include "ui/help_location.h"
#include "ui/icons.h"

using namespace ui;

namespace {

// Control positions and sizes are in the template's dialog units; controls with kIdStatic take no
// commands.
const DialogTemplate kTemplate{
    CPreferencesDlg::kIdd,
    "Preferences",
    285,
    148,
    kDlgCentered,
    {
        {kIdStatic, Ctl::GroupBox, "FTP Options", 7, 7, 212, 60},
        {CPreferencesDlg::kIdSortDirs, Ctl::CheckBox, "Sort directories and documents separately",
         14, 22, 201, 9},
        {kIdStatic, Ctl::Label, "&Site history: versions kept per site", 14, 37, 130, 9},
        {CPreferencesDlg::kIdHistoryVersions, Ctl::Edit, "", 148, 35, 40, 12, kAutoHScroll},
        {CPreferencesDlg::kIdImpactBeforeUpload, Ctl::CheckBox,
         "Check the impact on the site's pages before each &upload", 14, 51, 201, 9},
        {kIdStatic, Ctl::GroupBox, "Help Files Location", 7, 85, 271, 56},
        // The two radio buttons stand together in the table so that they form one group.
        {CPreferencesDlg::kIdHelpFromDisk, Ctl::RadioButton, "&View Documentation off hard drive.",
         13, 98, 188, 11, kGroup},
        {CPreferencesDlg::kIdHelpFromInternet, Ctl::RadioButton, "View Documenation off &Internet",
         13, 126, 192, 13},
        {kIdStatic, Ctl::Label, "Location:", 19, 113, 31, 8},
        {CPreferencesDlg::kIdHelpFolder, Ctl::Edit, "", 54, 111, 198, 12, kAutoHScroll},
        {kIdOk, Ctl::DefPushButton, "OK", 228, 7, 50, 14},
        {kIdCancel, Ctl::PushButton, "Cancel", 228, 24, 50, 14},
        {CPreferencesDlg::kIdHelp, Ctl::PushButton, "&Help", 228, 42, 50, 14},
    },
    nullptr,
    kIconVantor,
};

}  // namespace

// Both radio buttons share one handler, so a click on either one updates the folder box's enabled
// state.
const CommandTable<CPreferencesDlg> CPreferencesDlg::kCommands = {
    {kIdHelpFromDisk, Notify::Clicked, &CPreferencesDlg::OnHelpSource},
    {kIdHelpFromInternet, Notify::Clicked, &CPreferencesDlg::OnHelpSource},
    {kIdHelp, Notify::Clicked, &CPreferencesDlg::OnHelp},
};

CPreferencesDlg::CPreferencesDlg(CAppState& app, QWidget* parent)
    : CDialog(kTemplate, parent), m_app(app) {
    // Without this registration, clicks on the radio buttons and the Help button reach no handler.
    UseCommandTable(this, kCommands);
}

bool CPreferencesDlg::OnInitDialog() {
    // A location that IsWebHelpLocation accepts counts as the help site; any other location is
    // taken as a folder.
    const bool fromDisk = !IsWebHelpLocation(m_app.m_strHelpLocation);
    // While the help site is in use, the folder typed last is kept for a return to it.
    SetDlgItemText(kIdHelpFolder,
                   fromDisk ? m_app.m_strHelpLocation : m_app.Settings().HardDriveHelp());
    // Exactly one of the two radio buttons ends up checked.
    CheckDlgButton(kIdHelpFromDisk, fromDisk);
    CheckDlgButton(kIdHelpFromInternet, !fromDisk);
    // Run once here so the folder box starts enabled or disabled to match the radio button just
    // checked.
    OnHelpSource();
    m_bSortDirs = m_app.Settings().SortDirs() ? 1 : 0;
    CheckDlgButton(kIdSortDirs, m_bSortDirs != 0);
    SetDlgItemText(kIdHistoryVersions, std::to_string(m_app.Settings().HistoryVersionsKept()));
    CheckDlgButton(kIdImpactBeforeUpload, m_app.Settings().ImpactCheckBeforeUpload());
    return true;
}

void CPreferencesDlg::OnHelpSource() {
    EnableDlgItem(kIdHelpFolder, IsDlgButtonChecked(kIdHelpFromDisk));
}

void CPreferencesDlg::OnOK() {
    VantorSettings& settings = m_app.Settings();
    const std::string versions = Trim(GetDlgItemText(kIdHistoryVersions));
    // Only up to six digits are accepted, so std::stoi never sees a sign, a letter or an inner
    // space, and its result fits in an int (at most 999999).
    const bool digitsOnly = !versions.empty() && versions.size() <= 6 &&
                            versions.find_first_not_of("0123456789") == std::string::npos;
    // For example, "12" gives 12, while "1e3", "-4" and "" all give 0.
    const int kept = digitsOnly ? std::stoi(versions) : 0;
    // A rejected text becomes 0, which is below 1, so this one range check catches both bad text
    // and out-of-range numbers; the dialog stays open and nothing is saved.
    if (kept < 1 || kept > VantorSettings::kMaxVersionsKept) {
        ShowMessageBox(this,
                       "Enter the number of versions the site history keeps per site, from 1 to " +
                           std::to_string(VantorSettings::kMaxVersionsKept) + ".",
                       "Preferences", MbIcon::Exclamation, MbButtons::Ok);
        SetFocusTo(kIdHistoryVersions);
        return;
    }
    // Settings are written only after the count passes the check, so a rejected count leaves every
    // setting as it was.
    settings.SetHistoryVersionsKept(kept);
    settings.SetImpactCheckBeforeUpload(IsDlgButtonChecked(kIdImpactBeforeUpload));
    m_bSortDirs = IsDlgButtonChecked(kIdSortDirs) ? 1 : 0;
    settings.SetSortDirs(m_bSortDirs != 0);
    // The app's live copy is what the remote site control passes to SetSortedListings before each
    // logon, listing and reconnect.
    m_app.m_bSortDirs = m_bSortDirs != 0;
    if (IsDlgButtonChecked(kIdHelpFromDisk)) {
        const std::string folder = GetDlgItemText(kIdHelpFolder);
        // The folder is kept as the remembered disk folder, which OnInitDialog shows while the
        // help site is in use, and also as the active help path.
        settings.SetHardDriveHelp(folder);
        settings.SetHelpPath(folder);
        // The location the next start makes of this setting, so that an empty folder means the
        // help folder beside the program now as it will then.
        m_app.m_strHelpLocation = HelpLocationFromSetting(folder, m_app.ProgramDirectory());
    } else {
        // With the help site chosen, the folder box text is not saved, so HardDriveHelp keeps the
        // last folder.
        m_app.m_strHelpLocation = BuiltInWebHelpLocation();
        settings.SetHelpPath(m_app.m_strHelpLocation);
    }
    EndDialog(kIdOk);
}

void CPreferencesDlg::OnHelp() {
    // Uses the app's help location as it stands, not the choice still being edited in this dialog.
    OpenHelpPage(this, m_app.m_strHelpLocation, "help.htm");
}
