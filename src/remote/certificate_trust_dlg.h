#pragma once

#include "remote/certificate_question.h"
#include "ui/dialog.h"

// "Server Certificate": asked before logging on to a server whose certificate failed the check;
// the user trusts it (for this run or always) or cancels the logon.
class CCertificateTrustDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 173;
    static constexpr int kIdSummary = 1101;
    static constexpr int kIdDetails = 1102;
    static constexpr int kIdAlways = 1103;
    static constexpr int kIdTrust = 1104;

    explicit CCertificateTrustDlg(CertificateQuestion question, QWidget* parent = nullptr);

    const CertificateQuestion& Question() const { return m_question; }
    // Filled when the dialog ends.
    CertificateQuestion::Answer m_answer;

protected:
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    void OnTrust();

    CertificateQuestion m_question;
    static const ui::CommandTable<CCertificateTrustDlg> kCommands;
};
