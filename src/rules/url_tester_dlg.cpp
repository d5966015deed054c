/*
 * Builds the Test a URL dialog from a fixed template and answers each question from the robots.txt
 * text given to the constructor. When the document's file on disk can be read whole in
 * OnInitDialog, a second matcher asks that file the same question, and it only adds line numbers
 * to the shown texts. Editing either question field clears the result fields. OnTest copies both
 * fields back into m_strAgent and m_strAddress.
 */
#include "rules/url_tester_dlg.h"

#include "platform/atomic_file.h"
#include "platform/strings.h"
#include "ui/icons.h"

using namespace ui;

namespace {

using T = CUrlTesterDlg;

const DialogTemplate kTemplate{
    T::kIdd,
    "Test a URL",
    304,
    114,
    kDlgCentered,
    {
        {kIdStatic, Ctl::Label, "&User agent:", 7, 9, 60, 9},
        {T::kIdAgent, Ctl::Edit, "", 70, 7, 170, 13, kAutoHScroll},
        {kIdStatic, Ctl::Label, "A&ddress or path:", 7, 27, 60, 9},
        {T::kIdAddress, Ctl::Edit, "", 70, 25, 170, 13, kAutoHScroll},
        {T::kIdTest, Ctl::DefPushButton, "&Test", 247, 7, 50, 14},
        {kIdCancel, Ctl::PushButton, "Close", 247, 24, 50, 14},
        {kIdStatic, Ctl::GroupBox, "Result", 7, 44, 290, 63},
        {kIdStatic, Ctl::Label, "&Answer:", 14, 58, 52, 9},
        {T::kIdAnswer, Ctl::Edit, "", 70, 56, 220, 13, kReadOnly | kAutoHScroll},
        {kIdStatic, Ctl::Label, "&Group:", 14, 74, 52, 9},
        {T::kIdGroup, Ctl::Edit, "", 70, 72, 220, 13, kReadOnly | kAutoHScroll},
        {kIdStatic, Ctl::Label, "Deciding &line:", 14, 90, 52, 9},
        {T::kIdRule, Ctl::Edit, "", 70, 88, 220, 13, kReadOnly | kAutoHScroll},
    },
    nullptr,
    kIconVantor,
};

}  // namespace

const CommandTable<CUrlTesterDlg> CUrlTesterDlg::kCommands = {
    {kIdTest, Notify::Clicked, &T::OnTest},
    {kIdAgent, Notify::Change, &T::OnChangeQuestion},
    {kIdAddress, Notify::Change, &T::OnChangeQuestion},
};

CUrlTesterDlg::CUrlTesterDlg(std::string_view robotsText, QWidget* parent)
    : CDialog(kTemplate, parent), m_matcher(robotsText) {
    UseCommandTable(this, kCommands);
}

bool CUrlTesterDlg::OnInitDialog() {
    // Each edit gets its label's text, without the & mark, as its accessible name.
    for (const auto& [id, name] : {std::pair{kIdAgent, "User agent"},
                                   {kIdAddress, "Address or path"},
                                   {kIdAnswer, "Answer"},
                                   {kIdGroup, "Group"},
                                   {kIdRule, "Deciding line"}})
        GetDlgItem(id)->setAccessibleName(QString::fromUtf8(name));
    SetDlgItemText(kIdAgent, m_strAgent);
    SetDlgItemText(kIdAddress, m_strAddress);
    std::string bytes;
    // The file matcher exists only when a path was given and the whole file could be read; without
    // it, OnTest shows the texts with no line numbers.
    if (!m_strDocumentPath.empty() && ReadWholeFile(m_strDocumentPath, bytes)) {
        m_fileMatcher.emplace(bytes);
        // This keeps what follows the last '/', e.g. "/sites/a/robots.txt" gives "robots.txt";
        // with no '/', npos + 1 wraps to 0 and the whole path is kept.
        m_fileName = m_strDocumentPath.substr(m_strDocumentPath.find_last_of('/') + 1);
    }
    OnChangeQuestion();
    // Focus goes to the agent field when no agent was preset, else to the address.
    SetFocusTo(Trim(m_strAgent).empty() ? kIdAgent : kIdAddress);
    return true;
}

void CUrlTesterDlg::OnChangeQuestion() {
    // An answer stays on screen only beside the question it answers.
    for (const int id : {kIdAnswer, kIdGroup, kIdRule}) SetDlgItemText(id, "");
    // A field of blanks counts as empty here, yet OnTest passes the untrimmed texts to the
    // matcher.
    EnableDlgItem(kIdTest, !Trim(GetDlgItemText(kIdAgent)).empty() &&
                               !Trim(GetDlgItemText(kIdAddress)).empty());
}

void CUrlTesterDlg::OnTest() {
    m_strAgent = GetDlgItemText(kIdAgent);
    m_strAddress = GetDlgItemText(kIdAddress);
    const RobotsVerdict verdict = m_matcher.Test(m_strAgent, m_strAddress);
    SetDlgItemText(kIdAnswer, verdict.AnswerText());
    std::string group = verdict.GroupNames();
    std::string rule = verdict.RuleInGroupText();
    if (m_fileMatcher) {
        // The same question asked of the file on disk: where it gives the same rule from the
        // same group, that rule is unchanged, and its line there is the one the user can find.
        const RobotsVerdict inFile = m_fileMatcher->Test(m_strAgent, m_strAddress);
        const std::string of = " of " + m_fileName + ")";
        // A line number is added only when both sources decide by a rule with the same allow
        // sense, path and group agent; if the document disallows /tmp for "*" while the file
        // allows it, no line is shown.
        if (verdict.reason == RobotsVerdict::Reason::Rule &&
            inFile.reason == RobotsVerdict::Reason::Rule &&
            inFile.ruleAllows == verdict.ruleAllows && inFile.rulePath == verdict.rulePath &&
            inFile.ruleGroup.agent == verdict.ruleGroup.agent)
            rule += " (line " + std::to_string(inFile.ruleLine) + of;
        // The group text is rebuilt as "User-agent: name" entries joined by "; ", each given the
        // line of the file's first group of that name; with no groups applied, GroupNames() stays.
        if (!verdict.groups.empty()) {
            group.clear();
            for (const RobotsVerdict::AgentLine& applied : verdict.groups) {
                if (!group.empty()) group += "; ";
                group += "User-agent: " + applied.agent;
                for (const RobotsVerdict::AgentLine& same : inFile.groups)
                    if (same.agent == applied.agent) {
                        group += " (line " + std::to_string(same.line) + of;
                        break;
                    }
            }
        }
    }
    // Text from the file is shown with its control characters escaped.
    SetDlgItemText(kIdGroup, EscapeControls(group));
    SetDlgItemText(kIdRule, EscapeControls(rule));
}
