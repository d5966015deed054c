#pragma once

#include <optional>
#include <string>

#include "rules/robots_matcher.h"
#include "ui/dialog.h"

// "Test a URL": asks whether a crawler may fetch an address under the document's robots.txt as it
// stands, and shows the answer with the group and the line that decided it, named by its text
// (the document's generated text is nothing the user sees), and by its line in the file on disk
// when that holds the same rule.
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
    // In: the file on disk the document was opened from or saved to; empty for none. A deciding
    // rule that the file holds as it is gets the number of its line there.
    std::string m_strDocumentPath;

protected:
    bool OnInitDialog() override;

private:
    void OnTest();
    void OnChangeQuestion();

    CRobotsMatcher m_matcher;
    // The file on disk, when there is one to give line numbers from.
    std::optional<CRobotsMatcher> m_fileMatcher;
    std::string m_fileName;
    static const ui::CommandTable<CUrlTesterDlg> kCommands;
};
