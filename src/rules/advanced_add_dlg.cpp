/*
 * Takes several paths at once in a multi-line edit. On OK the trimmed text is stored in m_strText
 * and the dialog closes. Help opens its page from the location given at construction. The caller
 * reads m_strText after DoModal and treats empty text as Cancel.
 */
#include "rules/advanced_add_dlg.h"

#include "platform/strings.h"
#include "ui/help_launcher.h"
#include "ui/icons.h"

using namespace ui;

namespace {

const DialogTemplate kTemplate{
    CAdvancedAddDlg::kIdd,
    "Advanced Add",
    321,
    167,
    kDlgCentered,
    {
        {kIdStatic, Ctl::Label,
         "Use this dialog to add multiple paths to the current disallow list at once.  Enter "
         "each path you want to add on separate lines.  All paths should be relative from root, "
         "for instance /html/myfiles/.",
         39, 7, 211, 27},
        {kIdStatic, Ctl::Icon, "", 7, 7, 21, 20, kNone, kIconAdvancedAdd},
        {CAdvancedAddDlg::kIdPaths, Ctl::Edit, "", 13, 40, 243, 116,
         kMultiline | kWantReturn | kVScroll | kHScroll | kAutoHScroll},
        {kIdOk, Ctl::DefPushButton, "OK", 264, 7, 50, 14},
        {kIdCancel, Ctl::PushButton, "Cancel", 264, 24, 50, 14},
        {CAdvancedAddDlg::kIdHelp, Ctl::PushButton, "&Help", 264, 43, 50, 14},
    },
    nullptr,
    kIconVantor,
};

}  // namespace

// Only Help needs a row here; OK reaches OnOK as an override.
const CommandTable<CAdvancedAddDlg> CAdvancedAddDlg::kCommands = {
    {kIdHelp, Notify::Clicked, &CAdvancedAddDlg::OnHelp},
};

CAdvancedAddDlg::CAdvancedAddDlg(std::string helpLocation, QWidget* parent)
    : CDialog(kTemplate, parent), m_helpLocation(std::move(helpLocation)) {
    UseCommandTable(this, kCommands);
}

bool CAdvancedAddDlg::OnInitDialog() {
    // Focus starts in the edit so typing can begin at once.
    SetFocusTo(kIdPaths);
    return true;
}

void CAdvancedAddDlg::OnOK() {
    // Only the ends are trimmed: blank lines between paths stay in the text.
    m_strText = Trim(GetDlgItemText(kIdPaths));
    EndDialog(kIdOk);
}

void CAdvancedAddDlg::OnHelp() {
    OpenHelpPage(this, m_helpLocation, "advadddialog.htm");
}
