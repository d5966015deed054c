/*
 * Shows the passphrase question for a private key. On OK, the masked field's text is copied into
 * m_strPassphrase for the caller to read once the dialog has ended.
 */
#include "remote/passphrase_dlg.h"

#include "ui/icons.h"

using namespace ui;

namespace {

using D = CPassphraseDlg;

const DialogTemplate kTemplate{
    D::kIdd,
    "Private Key Passphrase",
    240,
    88,
    kDlgCentered,
    {
        {kIdStatic, Ctl::Icon, "", 7, 7, 20, 20, kNone, kIconSecurity},
        {D::kIdText, Ctl::Label, "", 34, 7, 199, 32},
        {kIdStatic, Ctl::Label, "&Passphrase:", 34, 44, 60, 9},
        {D::kIdPassphrase, Ctl::Edit, "", 34, 54, 199, 12, kAutoHScroll | kPassword},
        {kIdOk, Ctl::DefPushButton, "OK", 129, 70, 50, 14},
        {kIdCancel, Ctl::PushButton, "Cancel", 183, 70, 50, 14},
    },
    nullptr,
    kIconVantor,
};

}  // namespace

CPassphraseDlg::CPassphraseDlg(PassphraseQuestion question, QWidget* parent)
    : CDialog(kTemplate, parent), m_question(std::move(question)) {}

bool CPassphraseDlg::OnInitDialog() {
    // Cleared on each opening, so a cancelled dialog leaves no text from an earlier OK.
    m_strPassphrase.clear();
    SetDlgItemText(kIdText, m_question.Text());
    SetFocusTo(kIdPassphrase);
    return true;
}

void CPassphraseDlg::OnOK() {
    m_strPassphrase = GetDlgItemText(kIdPassphrase);
    EndDialog(kIdOk);
}
