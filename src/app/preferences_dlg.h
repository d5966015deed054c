#pragma once

#include "ui/dialog.h"

class CAppState;

// The user's preferences: whether the remote tree sorts directories and documents separately,
// how many versions the site history keeps per site, and where help pages come from (a folder or
// the help site).
class CPreferencesDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 165;
    static constexpr int kIdSortDirs = 1081;
    static constexpr int kIdHelpFromDisk = 1059;
    static constexpr int kIdHelpFromInternet = 1060;
    static constexpr int kIdHelpFolder = 1061;
    static constexpr int kIdHelp = 1035;
    static constexpr int kIdHistoryVersions = 1082;
    static constexpr int kIdImpactBeforeUpload = 1083;

    explicit CPreferencesDlg(CAppState& app, QWidget* parent = nullptr);

    // The check box 1081: 1 sorts directories and documents separately.
    int m_bSortDirs = 1;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnHelpSource();
    void OnHelp() override;

    CAppState& m_app;
    static const ui::CommandTable<CPreferencesDlg> kCommands;
};
