#pragma once

#include <string>

#include "platform/program_directory.h"
#include "ui/dialog.h"

// quennet's main window: two robot rules, the META tag they give, and the File and Help menus.
class CQuennetDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 101;
    static constexpr int kIdMenu = 104;
    static constexpr int kIdNoIndex = 1000;
    static constexpr int kIdNoFollow = 1001;
    static constexpr int kIdMetaTag = 1002;
    static constexpr int kIdCopy = 1003;
    static constexpr int kIdExit = 2;
    static constexpr int kIdUsingQuennet = 40003;
    static constexpr int kIdAbout = 40004;
    static constexpr int kIdHomePage = 40005;

    // programFolder: where the help pages are looked for (ending in "/").
    explicit CQuennetDlg(std::string programFolder = GetExecutableDirectory(),
                         QWidget* parent = nullptr);

    // Builds the tag from the two boxes; puts it into the edit box, or on the clipboard.
    void UpdateMetaTag(bool copy);

protected:
    bool OnInitDialog() override;
    // Enter has no button to press here.
    void OnOK() override;

private:
    void OnRobotRule();
    void OnCopy();
    void OnExit();
    void OnUsingQuennet();
    // F1: the program's help page.
    void OnHelp() override;
    void OnAbout();
    void OnHomePage();

    std::string m_strProgramFolder;
    static const ui::CommandTable<CQuennetDlg> kCommands;
};
