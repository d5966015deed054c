#pragma once

#include <string>

#include "remote/ftp_login_form.h"
#include "remote/site_list.h"
#include "ui/dialog.h"

class CPasswordSeal;
class VantorSettings;

// The "FTP Log-In Information " dialog: the server and its protocol (FTP or SFTP), the login
// (a password, or for SFTP a key file or the SSH agent), how the document root is found, and the
// saved sites. Its decisions are CFtpLoginForm's; it moves values between the controls
// and the form.
class CFtpLoginDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 129;
    static constexpr int kIdServer = 1009;
    static constexpr int kIdRequiresLogin = 1010;
    static constexpr int kIdUser = 1011;
    static constexpr int kIdPassword = 1012;
    static constexpr int kIdRemember = 1083;
    static constexpr int kIdCheckRoots = 1089;
    static constexpr int kIdServerDefault = 1085;
    static constexpr int kIdSpecifiedRoot = 1086;
    static constexpr int kIdRoot = 1031;
    static constexpr int kIdCreateNew = 1032;
    static constexpr int kIdHelp = 1017;
    static constexpr int kIdClearFields = 1087;
    static constexpr int kIdDeleteSite = 1088;
    static constexpr int kIdProtocol = 1110;
    static constexpr int kIdKeyFile = 1111;
    static constexpr int kIdBrowseKey = 1112;
    static constexpr int kIdUseAgent = 1113;
    static constexpr int kIconSecurity = 148;
    static constexpr int kIconDocumentRoot = 146;

    // The saved sites are read from the program folder; seal opens and seals their passwords.
    // settings keeps the site picked last; Help opens a page of helpLocation.
    CFtpLoginDlg(const std::string& programDirectory, VantorSettings& settings,
                 std::string helpLocation, const CPasswordSeal& seal, QWidget* parent = nullptr);

    // The results after OK; the caller applies checkCommonRoots.
    CFtpLoginForm::Result m_result;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnServerSelChange();
    void OnServerChange();
    void OnProtocolChange();
    void OnKeyFileChange();
    void OnBrowseKey();
    void OnUseAgent();
    void OnRequiresLogin();
    void OnRootOption();
    void OnClearFields();
    void OnDeleteSite();
    void OnHelp() override;

    // The form's values into the controls, with the list of saved sites when fillList is set.
    void ShowForm(bool fillList);
    // The controls' values into the form.
    void ReadForm();
    void EnableFields();
    // The protocol list and the login box after the protocol changed.
    void ShowProtocol();

    VantorSettings& m_settings;
    std::string m_helpLocation;
    CSiteList m_sites;
    CFtpLoginForm m_form;
    bool m_bShowing = false;
    static const ui::CommandTable<CFtpLoginDlg> kCommands;
};
