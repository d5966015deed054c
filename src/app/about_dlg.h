#pragma once

#include "ui/dialog.h"

// Shows the product's edition, version and release date, with links to the maker's home page
// and upgrade information.
class CAboutDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 100;
    static constexpr int kIdHomePage = 1014;
    static constexpr int kIdUpgradeInfo = 1035;

    explicit CAboutDlg(QWidget* parent = nullptr);

private:
    void OnHomePage();
    void OnUpgradeInfo();

    static const ui::CommandTable<CAboutDlg> kCommands;
};
