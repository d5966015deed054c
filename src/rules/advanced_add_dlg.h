#pragma once

#include <string>

#include "ui/dialog.h"

// Takes several paths at once, one per line ("Advanced Add").
class CAdvancedAddDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 162;
    static constexpr int kIdPaths = 1073;
    static constexpr int kIdHelp = 1017;

    // helpLocation: where the Help button finds its page.
    explicit CAdvancedAddDlg(std::string helpLocation, QWidget* parent = nullptr);

    // Out: the lines typed (CR LF between them), without white space at both ends. Empty counts
    // as Cancel for the caller.
    std::string m_strText;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnHelp() override;

    std::string m_helpLocation;
    static const ui::CommandTable<CAdvancedAddDlg> kCommands;
};
