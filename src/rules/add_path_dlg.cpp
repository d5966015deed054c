/*
 * Asks for one relative path. The caller sets m_strPath, m_strCaption and m_bHideAdvanced before
 * DoModal and reads m_strPath and m_bAdvancedUsed afterwards. OK copies the edit text into
 * m_strPath. Advanced hides this dialog and runs CAdvancedAddDlg; its non-empty text replaces
 * m_strPath and closes this dialog with OK.
 */
#include "rules/add_path_dlg.h"

#include "platform/strings.h"
#include "rules/advanced_add_dlg.h"
#include "ui/help_launcher.h"
#include "ui/icons.h"

using namespace ui;

namespace {

const DialogTemplate kTemplate{
    CAddPathDlg::kIdd,
    "Add Relative Path",
    288,
    86,
    kDlgCentered,
    {
        {kIdStatic, Ctl::Label,
         "Please enter a relative path to a directory or file that is off limits to Internet "
         "robots.  A relative path is based on the root of your server, for instance, if you "
         "want to block your cgi-bin directory then you would use /cgi-bin.",
         35, 7, 188, 38},
        {kIdStatic, Ctl::Icon, "", 7, 7, 21, 20, kNone, kIconAddPath},
        {CAddPathDlg::kIdPath, Ctl::Edit, "", 7, 66, 218, 13, kAutoHScroll, 0, nullptr,
         "Relative path"},
        {kIdOk, Ctl::DefPushButton, "OK", 231, 7, 50, 14},
        {kIdCancel, Ctl::PushButton, "Cancel", 231, 24, 50, 14},
        {CAddPathDlg::kIdHelp, Ctl::PushButton, "&Help", 231, 41, 50, 14},
        {CAddPathDlg::kIdAdvanced, Ctl::PushButton, "Advanced", 231, 65, 50, 14},
    },
    nullptr,
    kIconVantor,
};

}  // namespace

// Each row binds a control id and notification to a handler. OK is absent here because it reaches
// OnOK as an override of the base dialog.
const CommandTable<CAddPathDlg> CAddPathDlg::kCommands = {
    {kIdPath, Notify::Change, &CAddPathDlg::OnChangePath},
    {kIdHelp, Notify::Clicked, &CAddPathDlg::OnHelp},
    {kIdAdvanced, Notify::Clicked, &CAddPathDlg::OnAdvanced},
};

CAddPathDlg::CAddPathDlg(std::string helpLocation, QWidget* parent)
    : CDialog(kTemplate, parent), m_helpLocation(std::move(helpLocation)) {
    UseCommandTable(this, kCommands);
}

bool CAddPathDlg::OnInitDialog() {
    SetDlgItemText(kIdPath, m_strPath);
    if (!m_strCaption.empty()) SetWindowText(m_strCaption);
    // Called once at start so the OK state matches the initial text: an empty m_strPath leaves OK
    // disabled.
    OnChangePath();
    if (m_bHideAdvanced) ShowDlgItem(kIdAdvanced, false);
    // Reset on every open, so a value from an earlier run of the same object never carries over.
    m_bAdvancedUsed = false;
    SetFocusTo(kIdPath);
    return true;
}

void CAddPathDlg::OnChangePath() {
    // Trimming only decides the button: a path of blanks alone keeps OK disabled.
    EnableDlgItem(kIdOk, !Trim(GetDlgItemText(kIdPath)).empty());
}

void CAddPathDlg::OnOK() {
    // Stored as typed, surrounding blanks included.
    m_strPath = GetDlgItemText(kIdPath);
    EndDialog(kIdOk);
}

void CAddPathDlg::OnHelp() {
    OpenHelpPage(this, m_helpLocation, "adddialog.htm");
}

void CAddPathDlg::OnAdvanced() {
    // Advanced Add takes this dialog's place on the screen while it runs.
    hide();
    CAdvancedAddDlg advanced(m_helpLocation, parentWidget());
    // Cancel, or OK with empty text, falls through to show(), and this dialog comes back
    // unchanged.
    if (advanced.DoModal() == kIdOk && !advanced.m_strText.empty()) {
        m_strPath = advanced.m_strText;
        m_bAdvancedUsed = true;
        // The caller sees a plain OK and tells the Advanced case apart by m_bAdvancedUsed.
        EndDialog(kIdOk);
        return;
    }
    show();
}
