/*
 * Shows one dialog for two questions: an FTP certificate that failed the check, and an SFTP host
 * key not known yet. Each constructor copies the question's texts and its own caption, label and
 * button wording into members. OnInitDialog puts those texts into the controls of the shared
 * template. OnTrust or OnCancel then fill m_answer before ending the dialog.
 */
#include "remote/certificate_trust_dlg.h"

#include "ui/icons.h"

using namespace ui;

namespace {

using D = CCertificateTrustDlg;

// Cancel is the default button: Enter pressed out of habit does not trust a stranger.
const DialogTemplate kTemplate{
    D::kIdd,
    "Server Certificate",
    300,
    190,
    kDlgCentered,
    {
        {kIdStatic, Ctl::Icon, "", 7, 7, 20, 20, kNone, kIconWarning},
        {D::kIdSummary, Ctl::Label, "", 34, 7, 259, 72},
        {D::kIdDetailsLabel, Ctl::Label, "Certificate &details:", 34, 82, 259, 8},
        {D::kIdDetails, Ctl::Edit, "", 34, 92, 259, 56,
         kMultiline | kReadOnly | kVScroll | kBorder},
        {D::kIdAlways, Ctl::CheckBox, "&Always trust it for this server", 34, 152, 259, 10},
        {D::kIdTrust, Ctl::PushButton, "&Trust this certificate", 137, 167, 100, 16},
        {kIdCancel, Ctl::DefPushButton, "Cancel", 243, 167, 50, 16},
    },
    nullptr,
    kIconVantor,
};

}  // namespace

// Only the Trust button is routed here; Cancel goes to the OnCancel override.
const CommandTable<CCertificateTrustDlg> CCertificateTrustDlg::kCommands = {
    {kIdTrust, Notify::Clicked, &D::OnTrust},
};

CCertificateTrustDlg::CCertificateTrustDlg(const CertificateQuestion& question, QWidget* parent)
    : CDialog(kTemplate, parent),
      m_strCaption("Server Certificate"),
      m_strSummary(question.Summary()),
      m_strDetailsLabel("Certificate &details:"),
      m_strDetails(question.Details()),
      m_strTrust("&Trust this certificate") {
    UseCommandTable(this, kCommands);
}

CCertificateTrustDlg::CCertificateTrustDlg(const HostKeyQuestion& question, QWidget* parent)
    : CDialog(kTemplate, parent),
      m_strCaption("Unknown SFTP Server"),
      m_strSummary(question.Summary()),
      m_strDetailsLabel("Host key &details:"),
      m_strDetails(question.Details()),
      m_strTrust("&Trust this host key") {
    UseCommandTable(this, kCommands);
}

bool CCertificateTrustDlg::OnInitDialog() {
    // Cleared on every showing, so a dialog shown again starts with no answer.
    m_answer = {};
    SetWindowText(m_strCaption);
    SetDlgItemText(kIdSummary, m_strSummary);
    SetDlgItemText(kIdDetailsLabel, m_strDetailsLabel);
    SetDlgItemText(kIdDetails, m_strDetails);
    // The box is named by its label, which says what it shows.
    std::string name;
    // "Certificate &details:" becomes "Certificate details": the accelerator mark and the colon
    // are dropped.
    for (char c : m_strDetailsLabel)
        if (c != '&' && c != ':') name += c;
    GetDlgItem(kIdDetails)->setAccessibleName(QString::fromStdString(name));
    SetDlgItemText(kIdTrust, m_strTrust);
    // The box starts unchecked and focus starts on Cancel, so "always" needs a deliberate click.
    CheckDlgButton(kIdAlways, false);
    SetFocusTo(kIdCancel);
    return true;
}

void CCertificateTrustDlg::OnTrust() {
    m_answer.trust = true;
    // The box is read only here, so always can be true only together with trust.
    m_answer.always = IsDlgButtonChecked(kIdAlways);
    EndDialog(kIdOk);
}

void CCertificateTrustDlg::OnCancel() {
    // Both fields are false, so ending the dialog any way other than Trust means no trust.
    m_answer = {};
    EndDialog(kIdCancel);
}
