#pragma once

#include <string>

#include "ui/dialog.h"

// Collects the user's name, company and web site on the first start and writes them, with the
// initial header template, to the settings file.
class CFirstTimeDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 157;
    static constexpr int kIdName = 1044;
    static constexpr int kIdCompany = 1045;
    static constexpr int kIdWebSite = 1046;

    explicit CFirstTimeDlg(std::string settingsFile, QWidget* parent = nullptr);

    std::string m_strName;
    std::string m_strCompany;
    std::string m_strWebSite;

    // The question that Cancel asks.
    static constexpr const char* kExitQuestion =
        "You cannot begin to use Vantor until you fill out this information.  The data provided "
        "on this form is only used to create your initial robot header.  This header template is "
        "required for the software to operate properly.  \n\nDo you want to exit Vantor?\n";

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnChangeName();

    std::string m_settingsFile;
    static const ui::CommandTable<CFirstTimeDlg> kCommands;
};
