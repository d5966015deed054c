/*
 * Runs the first-start form. When the dialog opens, the public members fill the three fields. OK
 * stays enabled only while the name passes UserInfo::IsNameAcceptable. On OK the fields are copied
 * back into the members and saved to the settings file given at construction, and then the dialog
 * closes. Cancel never closes outright: it asks whether to quit and ends with kIdCancel only on
 * Yes.
 */
#include "app/first_time_dlg.h"

#include "app/user_info.h"
#include "platform/prompter.h"

using namespace ui;

namespace {

const DialogTemplate kTemplate{
    CFirstTimeDlg::kIdd,
    "Vantor - First Time User Information",
    258,
    119,
    kDlgCentered,
    {
        {kIdStatic, Ctl::Label,
         "Since this is your first time running Vantor, please take a moment to fill in the "
         "following information about yourself.  This information will be used to customize your "
         "copy of Vantor as well as create the initial header used for your files.",
         7, 7, 191, 43},
        {kIdStatic, Ctl::Label, "Name:", 7, 56, 34, 10},
        {CFirstTimeDlg::kIdName, Ctl::Edit, "", 44, 55, 200, 13, kAutoHScroll},
        {kIdStatic, Ctl::Label, "Company:", 7, 75, 34, 10},
        {CFirstTimeDlg::kIdCompany, Ctl::Edit, "", 44, 74, 200, 13, kAutoHScroll},
        {kIdStatic, Ctl::Label, "Web Site:", 7, 96, 34, 10},
        {CFirstTimeDlg::kIdWebSite, Ctl::Edit, "", 44, 94, 200, 13, kAutoHScroll},
        {kIdOk, Ctl::DefPushButton, "OK", 201, 7, 50, 14},
        {kIdCancel, Ctl::PushButton, "Cancel", 201, 24, 50, 14},
    },
    nullptr,
    128,
};

}  // namespace

// Only the name field is watched, since the name alone decides whether OK is enabled.
const CommandTable<CFirstTimeDlg> CFirstTimeDlg::kCommands = {
    {kIdName, Notify::Change, &CFirstTimeDlg::OnChangeName},
};

CFirstTimeDlg::CFirstTimeDlg(std::string settingsFile, QWidget* parent)
    : CDialog(kTemplate, parent), m_settingsFile(std::move(settingsFile)) {
    UseCommandTable(this, kCommands);
}

bool CFirstTimeDlg::OnInitDialog() {
    SetDlgItemText(kIdName, m_strName);
    SetDlgItemText(kIdCompany, m_strCompany);
    SetDlgItemText(kIdWebSite, m_strWebSite);
    // Called directly so OK's state fits the preset name from the start, without waiting for the
    // user to edit the field.
    OnChangeName();
    return true;
}

void CFirstTimeDlg::OnChangeName() {
    EnableDlgItem(kIdOk, UserInfo::IsNameAcceptable(GetDlgItemText(kIdName)));
}

void CFirstTimeDlg::OnOK() {
    m_strName = GetDlgItemText(kIdName);
    m_strCompany = GetDlgItemText(kIdCompany);
    m_strWebSite = GetDlgItemText(kIdWebSite);
    // The members are updated before saving, so a caller reading them after the dialog closes sees
    // what was saved.
    UserInfo{m_strName, m_strCompany, m_strWebSite}.Save(m_settingsFile);
    EndDialog(kIdOk);
}

void CFirstTimeDlg::OnCancel() {
    // No is the default answer, so a stray Enter in the question keeps the form open.
    if (ShowMessageBox(this, kExitQuestion, "Vantor", MbIcon::Information, MbButtons::YesNo,
                       kIdNo) == kIdYes)
        EndDialog(kIdCancel);
}
