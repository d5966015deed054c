#pragma once

#include <string>

#include "ui/dialog.h"

// Asks for one relative path to block ("Add Relative Path", also "Modify Path Information"),
// or through its Advanced button for several at once.
class CAddPathDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 133;
    static constexpr int kIdPath = 1015;
    static constexpr int kIdHelp = 1017;
    static constexpr int kIdAdvanced = 1074;

    // helpLocation: where the Help button finds its page.
    explicit CAddPathDlg(std::string helpLocation, QWidget* parent = nullptr);

    // In: shown when the dialog opens. Out: the path as typed, or the Advanced Add text.
    std::string m_strPath;
    // When not empty, the dialog's caption.
    std::string m_strCaption;
    bool m_bHideAdvanced = false;
    // Out: the dialog was closed through Advanced Add (m_strPath then holds several lines).
    bool m_bAdvancedUsed = false;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnChangePath();
    void OnHelp() override;
    void OnAdvanced();

    std::string m_helpLocation;
    static const ui::CommandTable<CAddPathDlg> kCommands;
};
