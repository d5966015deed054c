#pragma once

#include <string>

#include "remote/certificate_question.h"
#include "remote/host_key_question.h"
#include "ui/dialog.h"

// Asked before logging on to a server that cannot prove who it is: "Server Certificate" for an
// FTP server whose certificate failed the check, "Unknown SFTP Server" for an SFTP server whose
// host key is not known yet. The user trusts it (for this run or always) or cancels the logon.
class CCertificateTrustDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 173;
    static constexpr int kIdSummary = 1101;
    static constexpr int kIdDetails = 1102;
    static constexpr int kIdAlways = 1103;
    static constexpr int kIdTrust = 1104;
    static constexpr int kIdDetailsLabel = 1105;

    explicit CCertificateTrustDlg(const CertificateQuestion& question, QWidget* parent = nullptr);
    explicit CCertificateTrustDlg(const HostKeyQuestion& question, QWidget* parent = nullptr);

    // Filled when the dialog ends.
    CertificateQuestion::Answer m_answer;

protected:
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    void OnTrust();

    std::string m_strCaption;
    std::string m_strSummary;
    std::string m_strDetailsLabel;
    std::string m_strDetails;
    std::string m_strTrust;
    static const ui::CommandTable<CCertificateTrustDlg> kCommands;
};
