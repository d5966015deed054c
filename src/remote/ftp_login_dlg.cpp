#include "remote/ftp_login_dlg.h"

#include "platform/shell.h"
#include "platform/site.h"
#include "settings/vantor_settings.h"
#include "ui/help_launcher.h"
#include "ui/icons.h"

using namespace ui;

namespace {

using D = CFtpLoginDlg;

const DialogTemplate kTemplate{
    D::kIdd,
    "FTP Log-In Information ",
    252,
    218,
    kDlgCentered,
    {
        {kIdStatic, Ctl::Label, "FTP Server:  (URL or IP address)", 7, 8, 174, 11},
        {D::kIdServer, Ctl::ComboDropDown, "", 7, 19, 183, 98, kAutoHScroll},
        {kIdStatic, Ctl::GroupBox, "Security", 7, 54, 238, 79},
        {kIdStatic, Ctl::Icon, "", 10, 63, 20, 20, kNone, D::kIconSecurity},
        {D::kIdRequiresLogin, Ctl::CheckBox, "This server requires me to log in", 36, 66, 121, 11},
        {kIdStatic, Ctl::Label, "User Name:", 47, 78, 77, 9},
        {D::kIdUser, Ctl::Edit, "", 47, 89, 190, 12, kAutoHScroll},
        {kIdStatic, Ctl::Label, "Password:", 47, 103, 77, 9},
        {D::kIdPassword, Ctl::Edit, "", 47, 113, 105, 12, kAutoHScroll | kPassword},
        {D::kIdRemember, Ctl::CheckBox, "Remember Password", 156, 113, 80, 12},
        // The three radio buttons stand together in the table so that they form one group.
        {D::kIdCheckRoots, Ctl::RadioButton, "Check for Common Document Roots", 45, 148, 188, 10,
         kGroup},
        {D::kIdServerDefault, Ctl::RadioButton, "Use directory to which the server defaults", 45,
         162, 188, 10},
        {D::kIdSpecifiedRoot, Ctl::RadioButton, "Use specified root: /", 45, 175, 76, 10},
        {kIdStatic, Ctl::GroupBox, "Document Root", 7, 134, 238, 56},
        {D::kIdRoot, Ctl::Edit, "", 125, 174, 120, 12, kAutoHScroll},
        {D::kIdCreateNew, Ctl::CheckBox, "&Create New Robot Exclusion File", 7, 197, 120, 13},
        {kIdOk, Ctl::DefPushButton, "OK", 195, 7, 50, 14},
        {kIdCancel, Ctl::PushButton, "Cancel", 195, 24, 50, 14},
        {D::kIdHelp, Ctl::PushButton, "&Help", 195, 41, 50, 14},
        {kIdStatic, Ctl::Icon, "", 14, 145, 20, 20, kNone, D::kIconDocumentRoot},
        {D::kIdClearFields, Ctl::PushButton, "&Clear Fields", 195, 197, 50, 14},
        {D::kIdDeleteSite, Ctl::PushButton, "&Delete Site", 142, 197, 50, 14},
    },
    nullptr,
    kIconVantor,
};

}  // namespace

const CommandTable<CFtpLoginDlg> CFtpLoginDlg::kCommands = {
    {kIdServer, Notify::SelChange, &CFtpLoginDlg::OnServerSelChange},
    {kIdRequiresLogin, Notify::Clicked, &CFtpLoginDlg::OnRequiresLogin},
    {kIdCheckRoots, Notify::Clicked, &CFtpLoginDlg::OnRootOption},
    {kIdServerDefault, Notify::Clicked, &CFtpLoginDlg::OnRootOption},
    {kIdSpecifiedRoot, Notify::Clicked, &CFtpLoginDlg::OnRootOption},
    {kIdClearFields, Notify::Clicked, &CFtpLoginDlg::OnClearFields},
    {kIdDeleteSite, Notify::Clicked, &CFtpLoginDlg::OnDeleteSite},
    {kIdHelp, Notify::Clicked, &CFtpLoginDlg::OnHelp},
};

CFtpLoginDlg::CFtpLoginDlg(const std::string& programDirectory, VantorSettings& settings,
                           std::string helpLocation, const CPasswordSeal& seal, QWidget* parent)
    : CDialog(kTemplate, parent),
      m_settings(settings),
      m_helpLocation(std::move(helpLocation)),
      m_sites(programDirectory, seal),
      m_form(m_sites) {
    UseCommandTable(this, kCommands);
}

bool CFtpLoginDlg::OnInitDialog() {
    m_form.Initialise(m_settings.LoginSelect());
    ShowForm(true);
    return true;
}

void CFtpLoginDlg::ShowForm(bool fillList) {
    if (fillList) {
        ListResetContent(kIdServer);
        for (size_t i = 0; i < m_form.Entries().size(); ++i) {
            const int position = ListAddString(kIdServer, m_form.Entries()[i]);
            ListSetItemData(kIdServer, position, static_cast<int>(i));
        }
        ListSetCurSel(kIdServer, m_form.SelectedEntry());
    }
    SetDlgItemText(kIdServer, m_form.server);
    SetDlgItemText(kIdUser, m_form.user);
    SetDlgItemText(kIdPassword, m_form.password);
    SetDlgItemText(kIdRoot, m_form.rootText);
    CheckDlgButton(kIdRequiresLogin, m_form.requiresLogin);
    CheckDlgButton(kIdRemember, m_form.rememberPassword);
    CheckDlgButton(kIdCreateNew, m_form.createNew);
    CheckDlgButton(kIdCheckRoots, m_form.rootOption == SavedSite::kCheckCommonRoots);
    CheckDlgButton(kIdServerDefault, m_form.rootOption == SavedSite::kServerDefault);
    CheckDlgButton(kIdSpecifiedRoot, m_form.rootOption == SavedSite::kSpecifiedRoot);
    EnableFields();
}

void CFtpLoginDlg::ReadForm() {
    m_form.server = GetDlgItemText(kIdServer);
    m_form.user = GetDlgItemText(kIdUser);
    m_form.password = GetDlgItemText(kIdPassword);
    m_form.rootText = GetDlgItemText(kIdRoot);
    m_form.requiresLogin = IsDlgButtonChecked(kIdRequiresLogin);
    m_form.rememberPassword = IsDlgButtonChecked(kIdRemember);
    m_form.createNew = IsDlgButtonChecked(kIdCreateNew);
    if (IsDlgButtonChecked(kIdCheckRoots))
        m_form.rootOption = SavedSite::kCheckCommonRoots;
    else if (IsDlgButtonChecked(kIdServerDefault))
        m_form.rootOption = SavedSite::kServerDefault;
    else
        m_form.rootOption = SavedSite::kSpecifiedRoot;
}

void CFtpLoginDlg::EnableFields() {
    const bool login = IsDlgButtonChecked(kIdRequiresLogin);
    EnableDlgItem(kIdUser, login);
    EnableDlgItem(kIdPassword, login);
    EnableDlgItem(kIdRemember, login);
    EnableDlgItem(kIdRoot, IsDlgButtonChecked(kIdSpecifiedRoot));
}

void CFtpLoginDlg::OnServerSelChange() {
    ReadForm();
    const int position = ListGetCurSel(kIdServer);
    const int entry = position >= 0 ? ListGetItemData(kIdServer, position) : -1;
    // The "Create New" box keeps its state whatever site is picked.
    m_form.SelectEntry(entry);
    ShowForm(false);
}

void CFtpLoginDlg::OnRequiresLogin() {
    EnableFields();
}

void CFtpLoginDlg::OnRootOption() {
    EnableFields();
}

void CFtpLoginDlg::OnClearFields() {
    m_form.ClearFields();
    ShowForm(false);
}

void CFtpLoginDlg::OnDeleteSite() {
    ReadForm();
    m_form.DeleteSite();
    ShowForm(true);
}

void CFtpLoginDlg::OnHelp() {
    OpenHelpPage(this, m_helpLocation, "ftplogin.htm");
}

void CFtpLoginDlg::OnOK() {
    ReadForm();
    const int position = ListGetCurSel(kIdServer);
    // Typing over the selected entry's text leaves no entry selected.
    if (position < 0 || ListGetText(kIdServer, position) != m_form.server) m_form.SelectEntry(-1);
    ReadForm();
    CFtpLoginForm::Result result = m_form.Ok();
    if (result.openRobotsPage) {
        ShellOpen(RobotsInfoPage(), {}, this);
        return;
    }
    m_settings.SetLoginSelect(result.loginSelect);
    m_result = std::move(result);
    EndDialog(kIdOk);
}
