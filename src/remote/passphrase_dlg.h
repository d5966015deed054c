#pragma once

#include <string>

#include "remote/host_key_question.h"
#include "ui/dialog.h"

// "Private Key Passphrase": asked before logging on with a private key that has a passphrase. The
// passphrase is used for this logon and never stored.
class CPassphraseDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 174;
    static constexpr int kIdText = 1111;
    static constexpr int kIdPassphrase = 1112;

    explicit CPassphraseDlg(PassphraseQuestion question, QWidget* parent = nullptr);

    // The passphrase typed, after OK.
    std::string m_strPassphrase;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    PassphraseQuestion m_question;
};
