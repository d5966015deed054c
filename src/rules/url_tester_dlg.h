#pragma once

#include <string>

#include "rules/robots_matcher.h"
#include "ui/dialog.h"

// "Test a URL": asks whether a crawler may fetch an address under the document's robots.txt as it
// stands, and shows the answer with the group and the line that decided it.
class CUrlTesterDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 170;
    static constexpr int kIdAgent = 1101;
    static constexpr int kIdAddress = 1102;
    static constexpr int kIdTest = 1103;
    static constexpr int kIdAnswer = 1104;
    static constexpr int kIdGroup = 1105;
    static constexpr int kIdRule = 1106;

    // robotsText: the robots.txt that the answers follow.
    explicit CUrlTesterDlg(std::string_view robotsText, QWidget* parent = nullptr);

    // In: the crawler shown when the dialog opens (the agent list's current agent).
    std::string m_strAgent;
    // In: the address shown when the dialog opens.
    std::string m_strAddress;

protected:
    bool OnInitDialog() override;

private:
    void OnTest();
    void OnChangeQuestion();

    CRobotsMatcher m_matcher;
    static const ui::CommandTable<CUrlTesterDlg> kCommands;
};
