/*
 * Drives the FTP login dialog through three parts: a fixed control template, a table that routes
 * each control notification to a handler, and a CFtpLoginForm that holds every value and rule.
 * Most handlers follow one pattern. ReadForm copies the controls into the form, the form decides,
 * and ShowForm or ShowProtocol writes the outcome back before EnableFields sets which controls are
 * usable. m_bShowing marks the stretch in which ShowForm itself writes texts, so change
 * notifications caused by that writing are ignored. OK either opens the web-robots page and keeps
 * the dialog open, or stores the chosen site index in the settings and closes with the form's
 * result.
 */
#include "remote/ftp_login_dlg.h"

#include "platform/program_directory.h"
#include "platform/shell.h"
#include "platform/site.h"
#include "settings/vantor_settings.h"
#include "ui/file_dialogs.h"
#include "ui/help_launcher.h"
#include "ui/icons.h"

using namespace ui;

namespace {

using D = CFtpLoginDlg;

// Each row gives a control's id, kind, text, left, top, width and height, then optional styles and
// an icon id; rows with kIdStatic have no entry in the command table.
const DialogTemplate kTemplate{
    D::kIdd,
    "FTP Log-In Information ",
    252,
    250,
    kDlgCentered,
    {
        {kIdStatic, Ctl::Label, "FTP Server:  (URL or IP address)", 7, 8, 174, 11},
        {D::kIdServer, Ctl::ComboDropDown, "", 7, 19, 183, 98, kAutoHScroll},
        {kIdStatic, Ctl::Label, "P&rotocol:", 7, 38, 38, 9},
        {D::kIdProtocol, Ctl::ComboDropList, "", 47, 36, 143, 40},
        {kIdStatic, Ctl::GroupBox, "Security", 7, 54, 238, 111},
        {kIdStatic, Ctl::Icon, "", 10, 63, 20, 20, kNone, D::kIconSecurity},
        {D::kIdRequiresLogin, Ctl::CheckBox, "This server requires me to log in", 36, 66, 121, 11},
        {kIdStatic, Ctl::Label, "User Name:", 47, 78, 77, 9},
        {D::kIdUser, Ctl::Edit, "", 47, 89, 190, 12, kAutoHScroll},
        {kIdStatic, Ctl::Label, "Password:", 47, 103, 77, 9},
        {D::kIdPassword, Ctl::Edit, "", 47, 113, 105, 12, kAutoHScroll | kPassword},
        {D::kIdRemember, Ctl::CheckBox, "Remember Password", 156, 113, 80, 12},
        {kIdStatic, Ctl::Label, "SFTP private &key file (instead of the password):", 47, 128, 190,
         9},
        {D::kIdKeyFile, Ctl::Edit, "", 47, 138, 140, 12, kAutoHScroll},
        {D::kIdBrowseKey, Ctl::PushButton, "&Browse...", 191, 137, 46, 14},
        {D::kIdUseAgent, Ctl::CheckBox, "Log on with the running SSH &agent", 47, 152, 190, 10},
        // The three radio buttons stand together in the table so that they form one group.
        {D::kIdCheckRoots, Ctl::RadioButton, "Check for Common Document Roots", 45, 180, 188, 10,
         kGroup},
        {D::kIdServerDefault, Ctl::RadioButton, "Use directory to which the server defaults", 45,
         194, 188, 10},
        {D::kIdSpecifiedRoot, Ctl::RadioButton, "Use specified root: /", 45, 207, 76, 10},
        {kIdStatic, Ctl::GroupBox, "Document Root", 7, 166, 238, 56},
        {D::kIdRoot, Ctl::Edit, "", 125, 206, 120, 12, kAutoHScroll},
        {D::kIdCreateNew, Ctl::CheckBox, "&Create New Robot Exclusion File", 7, 229, 120, 13},
        {kIdOk, Ctl::DefPushButton, "OK", 195, 7, 50, 14},
        {kIdCancel, Ctl::PushButton, "Cancel", 195, 24, 50, 14},
        {D::kIdHelp, Ctl::PushButton, "&Help", 195, 41, 50, 14},
        {kIdStatic, Ctl::Icon, "", 14, 177, 20, 20, kNone, D::kIconDocumentRoot},
        {D::kIdClearFields, Ctl::PushButton, "&Clear Fields", 195, 229, 50, 14},
        {D::kIdDeleteSite, Ctl::PushButton, "&Delete Site", 142, 229, 50, 14},
    },
    nullptr,
    kIconVantor,
};

// The protocol list's entries, in the order of SiteProtocol.
constexpr const char* kProtocolNames[] = {"FTP (over TLS when the server offers it)", "SFTP (SSH)"};

}  // namespace

// Each row ties a control id and a notification to a handler. The three radio buttons share
// OnRootOption because a new choice only changes whether the root field is enabled. The server and
// key-file Change rows also fire while ShowForm sets texts, which is why their handlers check
// m_bShowing.
const CommandTable<CFtpLoginDlg> CFtpLoginDlg::kCommands = {
    {kIdServer, Notify::SelChange, &CFtpLoginDlg::OnServerSelChange},
    {kIdServer, Notify::Change, &CFtpLoginDlg::OnServerChange},
    {kIdProtocol, Notify::SelChange, &CFtpLoginDlg::OnProtocolChange},
    {kIdKeyFile, Notify::Change, &CFtpLoginDlg::OnKeyFileChange},
    {kIdBrowseKey, Notify::Clicked, &CFtpLoginDlg::OnBrowseKey},
    {kIdUseAgent, Notify::Clicked, &CFtpLoginDlg::OnUseAgent},
    {kIdRequiresLogin, Notify::Clicked, &CFtpLoginDlg::OnRequiresLogin},
    {kIdCheckRoots, Notify::Clicked, &CFtpLoginDlg::OnRootOption},
    {kIdServerDefault, Notify::Clicked, &CFtpLoginDlg::OnRootOption},
    {kIdSpecifiedRoot, Notify::Clicked, &CFtpLoginDlg::OnRootOption},
    {kIdClearFields, Notify::Clicked, &CFtpLoginDlg::OnClearFields},
    {kIdDeleteSite, Notify::Clicked, &CFtpLoginDlg::OnDeleteSite},
    {kIdHelp, Notify::Clicked, &CFtpLoginDlg::OnHelp},
};

// m_form keeps a reference to m_sites, so m_sites must be declared, and therefore constructed,
// before m_form; reordering the members would hand the form a list not yet built.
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
    // The names go in before the form is shown and in SiteProtocol order, so a list position
    // equals the enum value that ShowForm and ReadForm cast to and from.
    for (const char* name : kProtocolNames) ListAddString(kIdProtocol, name);
    // Loads the saved sites and selects the one last confirmed, as kept in the settings.
    m_form.Initialise(m_settings.LoginSelect());
    ShowForm(true);
    return true;
}

void CFtpLoginDlg::ShowForm(bool fillList) {
    // The controls report the texts set here as changes: those reports wait until all is shown.
    m_bShowing = true;
    if (fillList) {
        ListResetContent(kIdServer);
        // Each entry's index is stored as item data because the position ListAddString returns
        // need not be that index; OnServerSelChange reads it back.
        for (size_t i = 0; i < m_form.Entries().size(); ++i) {
            const int position = ListAddString(kIdServer, m_form.Entries()[i]);
            ListSetItemData(kIdServer, position, static_cast<int>(i));
        }
        ListSetCurSel(kIdServer, m_form.SelectedEntry());
    }
    // The server text is set after the selection so that a text matching no entry still shows as
    // typed.
    SetDlgItemText(kIdServer, m_form.server);
    SetDlgItemText(kIdUser, m_form.user);
    SetDlgItemText(kIdPassword, m_form.password);
    SetDlgItemText(kIdRoot, m_form.rootText);
    SetDlgItemText(kIdKeyFile, m_form.keyFile);
    CheckDlgButton(kIdUseAgent, m_form.useAgent);
    ListSetCurSel(kIdProtocol, static_cast<int>(m_form.protocol));
    CheckDlgButton(kIdRequiresLogin, m_form.requiresLogin);
    CheckDlgButton(kIdRemember, m_form.rememberPassword);
    CheckDlgButton(kIdCreateNew, m_form.createNew);
    CheckDlgButton(kIdCheckRoots, m_form.rootOption == SavedSite::kCheckCommonRoots);
    CheckDlgButton(kIdServerDefault, m_form.rootOption == SavedSite::kServerDefault);
    CheckDlgButton(kIdSpecifiedRoot, m_form.rootOption == SavedSite::kSpecifiedRoot);
    // Cleared before EnableFields, which itself reads every control back into the form.
    m_bShowing = false;
    EnableFields();
}

// Any protocol position other than SFTP's, including -1 for none, reads as FTP. With neither of
// the first two radio buttons checked, the root option reads as the specified root.
void CFtpLoginDlg::ReadForm() {
    m_form.server = GetDlgItemText(kIdServer);
    m_form.user = GetDlgItemText(kIdUser);
    m_form.password = GetDlgItemText(kIdPassword);
    m_form.rootText = GetDlgItemText(kIdRoot);
    m_form.keyFile = GetDlgItemText(kIdKeyFile);
    m_form.useAgent = IsDlgButtonChecked(kIdUseAgent);
    m_form.protocol = ListGetCurSel(kIdProtocol) == static_cast<int>(SiteProtocol::kSftp)
                          ? SiteProtocol::kSftp
                          : SiteProtocol::kFtp;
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

// Reads first so the enabling rules judge what is on screen rather than older form values. For
// SFTP, ticking the agent box disables the key file, Browse and the password, and a typed key file
// alone disables the password.
void CFtpLoginDlg::EnableFields() {
    ReadForm();
    EnableDlgItem(kIdRequiresLogin, m_form.RequiresLoginEnabled());
    EnableDlgItem(kIdUser, m_form.LoginFieldsEnabled());
    EnableDlgItem(kIdPassword, m_form.PasswordEnabled());
    EnableDlgItem(kIdRemember, m_form.PasswordEnabled());
    EnableDlgItem(kIdKeyFile, m_form.KeyFileEnabled());
    EnableDlgItem(kIdBrowseKey, m_form.KeyFileEnabled());
    EnableDlgItem(kIdUseAgent, m_form.AgentEnabled());
    EnableDlgItem(kIdRoot, m_form.RootFieldEnabled());
}

void CFtpLoginDlg::OnServerChange() {
    if (m_bShowing) return;
    ReadForm();
    const SiteProtocol before = m_form.protocol;
    m_form.SetServerText(m_form.server);
    if (m_form.protocol != before) ShowProtocol();
}

// SetProtocol ticks the login box for SFTP, and ShowProtocol puts that tick on screen before
// enabling is worked out again.
void CFtpLoginDlg::OnProtocolChange() {
    ReadForm();
    m_form.SetProtocol(m_form.protocol);
    ShowProtocol();
}

void CFtpLoginDlg::ShowProtocol() {
    ListSetCurSel(kIdProtocol, static_cast<int>(m_form.protocol));
    CheckDlgButton(kIdRequiresLogin, m_form.requiresLogin);
    EnableFields();
}

// The key file's text decides whether the SFTP password is usable.
void CFtpLoginDlg::OnKeyFileChange() {
    if (!m_bShowing) EnableFields();
}

void CFtpLoginDlg::OnUseAgent() {
    EnableFields();
}

// An empty key field starts the file dialog in the user's SSH folder; cancelling leaves the field
// as it was.
void CFtpLoginDlg::OnBrowseKey() {
    FileDialogRequest request;
    request.title = "Private Key File";
    request.fileMustExist = true;
    request.filter = "All Files (*.*)|*.*||";
    const std::string current = GetDlgItemText(kIdKeyFile);
    request.initialName = current.empty() ? UserSshFolder() : current;
    const std::optional<std::string> chosen = RunFileDialog(request);
    if (!chosen) return;
    SetDlgItemText(kIdKeyFile, *chosen);
    EnableFields();
}

// Reading first keeps what was typed in fields the site does not set. The item data maps the list
// position back to an entry, and no selection becomes -1, which keeps the fields of the site last
// shown; ShowForm(false) leaves the list itself untouched.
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

// The list and its selection stay as they are; only the fields are emptied.
void CFtpLoginDlg::OnClearFields() {
    m_form.ClearFields();
    ShowForm(false);
}

// The list is refilled because a deletion rebuilds the form's entries and clears the selection;
// when nothing is deleted, the same list is shown again.
void CFtpLoginDlg::OnDeleteSite() {
    ReadForm();
    m_form.DeleteSite();
    ShowForm(true);
}

void CFtpLoginDlg::OnHelp() {
    OpenHelpPage(this, m_helpLocation, "ftplogin.htm");
}

void CFtpLoginDlg::OnOK() {
    // Reads once so the server text can be compared with the selected entry's text.
    ReadForm();
    const int position = ListGetCurSel(kIdServer);
    // Typing over the selected entry's text leaves no entry selected.
    if (position < 0 || ListGetText(kIdServer, position) != m_form.server) m_form.SelectEntry(-1);
    // Read again because SelectEntry(-1) refilled the form from the saved site, while the controls
    // still hold what the user typed. For example, with entry "a.org" selected and "b.org" typed,
    // the texts differ, no entry is selected, loginSelect becomes -1, and the typed user and
    // password still reach Ok.
    ReadForm();
    CFtpLoginForm::Result result = m_form.Ok();
    // The robots page leaves the dialog open and the settings untouched, and Ok has saved nothing.
    if (result.openRobotsPage) {
        ShellOpen(RobotsInfoPage(), {}, this);
        return;
    }
    // Only a real OK stores which site to select next time.
    m_settings.SetLoginSelect(result.loginSelect);
    m_result = std::move(result);
    EndDialog(kIdOk);
}
