/*
 * Shows and edits the six texts of one robot. The caller fills the member strings, directly or
 * through SetFields, before DoModal. OnInitDialog copies them into the edits, and OnOK copies the
 * edits back and ends the dialog only when the robot name and user agent hold more than blanks.
 * After OK, the caller reads the result through the members or Fields.
 */
#include "robotdb/robot_info_dlg.h"

#include "platform/strings.h"
#include "ui/icons.h"

using namespace ui;

namespace {

using D = CRobotInfoDlg;

// The dialog is 323 by 150 dialog units and each row gives id, kind, text, x, y, width and height.
// Description is the one multi-line edit, and kWantReturn lets Enter there add a line break.
const DialogTemplate kTemplate{
    D::kIdd,
    "Robot Information",
    323,
    150,
    kDlgCentered,
    {
        {kIdStatic, Ctl::Label, "Robot Name:", 7, 8, 45, 9},
        {D::kIdName, Ctl::Edit, "", 56, 7, 180, 12, kAutoHScroll},
        {kIdStatic, Ctl::Label, "User-Agent:", 7, 24, 48, 11},
        {D::kIdUserAgent, Ctl::Edit, "", 56, 23, 94, 12, kAutoHScroll},
        {kIdStatic, Ctl::Label, "Purpose:", 7, 41, 45, 9},
        {D::kIdPurpose, Ctl::Edit, "", 56, 40, 94, 12, kAutoHScroll},
        {kIdStatic, Ctl::Label, "Owner:", 157, 41, 27, 9},
        {D::kIdOwner, Ctl::Edit, "", 189, 40, 127, 12, kAutoHScroll},
        {kIdStatic, Ctl::Label, "Description:", 7, 61, 38, 8},
        {D::kIdDescription, Ctl::Edit, "", 56, 63, 260, 62,
         kMultiline | kWantReturn | kVScroll | kBorder},
        {kIdStatic, Ctl::Label, "Web Site:", 7, 131, 45, 9},
        {D::kIdWebSite, Ctl::Edit, "", 56, 130, 260, 12, kAutoHScroll},
        {kIdOk, Ctl::DefPushButton, "OK", 266, 7, 50, 14},
        {kIdCancel, Ctl::PushButton, "Cancel", 266, 24, 50, 14},
    },
    nullptr,
    kIconVantor,
};

}  // namespace

CRobotInfoDlg::CRobotInfoDlg(QWidget* parent) : CDialog(kTemplate, parent) {}

RobotRecord CRobotInfoDlg::Fields() const {
    // The aggregate follows RobotRecord's field order (Owner before WebSite), not the order the
    // members are declared in, so swapping these arguments would store the owner as the web site.
    return RobotRecord{m_strName,        m_strUserAgent, m_strPurpose,
                       m_strDescription, m_strOwner,     m_strWebSite};
}

void CRobotInfoDlg::SetFields(const RobotRecord& fields) {
    // Copies only; nothing reaches the edits until OnInitDialog runs.
    m_strName = fields.Name;
    m_strUserAgent = fields.UserAgent;
    m_strPurpose = fields.Purpose;
    m_strDescription = fields.Description;
    m_strOwner = fields.Owner;
    m_strWebSite = fields.WebSite;
}

bool CRobotInfoDlg::OnInitDialog() {
    // The labels carry no mnemonic, so they name nothing for a screen reader.
    const std::pair<int, const char*> names[] = {
        {kIdName, "Robot Name"}, {kIdUserAgent, "User-Agent"},    {kIdPurpose, "Purpose"},
        {kIdOwner, "Owner"},     {kIdDescription, "Description"}, {kIdWebSite, "Web Site"},
    };
    for (const auto& [id, name] : names) GetDlgItem(id)->setAccessibleName(QString::fromUtf8(name));

    // The member texts go into the edits each time the dialog opens, so members set before DoModal
    // are what the user sees.
    SetDlgItemText(kIdName, m_strName);
    SetDlgItemText(kIdUserAgent, m_strUserAgent);
    SetDlgItemText(kIdPurpose, m_strPurpose);
    SetDlgItemText(kIdDescription, m_strDescription);
    SetDlgItemText(kIdWebSite, m_strWebSite);
    SetDlgItemText(kIdOwner, m_strOwner);
    SetFocusTo(kIdName);
    return true;
}

void CRobotInfoDlg::TakeTexts() {
    // All six members are overwritten even when OK is then refused, so they always hold the last
    // texts read.
    m_strName = GetDlgItemText(kIdName);
    m_strUserAgent = GetDlgItemText(kIdUserAgent);
    m_strPurpose = GetDlgItemText(kIdPurpose);
    m_strDescription = GetDlgItemText(kIdDescription);
    m_strWebSite = GetDlgItemText(kIdWebSite);
    m_strOwner = GetDlgItemText(kIdOwner);
}

void CRobotInfoDlg::OnOK() {
    TakeTexts();
    // Blanks alone name no robot; the texts themselves go back untrimmed.
    if (!Trim(m_strName).empty() && !Trim(m_strUserAgent).empty()) {
        // The dialog ends only here; a refused OK shows the message and leaves the dialog open for
        // correction.
        EndDialog(kIdOk);
        return;
    }
    ShowMessageBox(this, kMissingFieldsMessage, "Vantor", MbIcon::Information, MbButtons::Ok);
}
