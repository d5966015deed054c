#pragma once

#include "ui/dialog.h"

// quennet's About box: name, version and release, and a way to the product's home page.
class CQuennetAboutDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 102;
    static constexpr int kIdHomePage = 1004;

    // mainWindow owns the home page's opening; the box itself has no owner window.
    explicit CQuennetAboutDlg(QObject* mainWindow = nullptr);

private:
    void OnHomePage();

    QObject* m_pMainWindow;
    static const ui::CommandTable<CQuennetAboutDlg> kCommands;
};
