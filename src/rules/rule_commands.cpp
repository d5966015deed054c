/*
 * Turns paths typed or pasted in the editor into named edits of the current agent's Disallow list,
 * and runs the command texts typed in the same box. Each change goes through CDocument::Edit with
 * a name, a lambda that calls the rule store, and a pair of old and new path texts. Status lines
 * and admin rights go to the document's observer when one is attached. A step counter is moved by
 * closing About, Help Contents and one typed text, in that order.
 */
#include "rules/rule_commands.h"

#include "platform/strings.h"
#include "rules/document.h"

namespace {

constexpr const char* kAdminGranted = "Admin status granted.  You may now edit all databases.";

// Prefixes '/' unless already there: "docs" becomes "/docs", "/docs" stays, and an empty text
// becomes "/".
std::string WithLeadingSlash(std::string_view path) {
    std::string out;
    out.reserve(path.size() + 1);
    if (!path.starts_with('/')) out += '/';
    out += path;
    return out;
}

}  // namespace

CRuleCommands::CRuleCommands(CDocument& document) : m_document(document) {}

// The admin flag and the status lines belong to the window that shows the document.
void CRuleCommands::Tell(const std::string& line) {
    // Without an observer the line is dropped.
    if (IDocumentObserver* observer = m_document.Observer()) observer->AppendStatusLine(line);
}

// True when text was consumed as a command, so Add adds no path for it; an unknown text starting
// with "cmd:" is consumed too, and the valid commands are listed.
bool CRuleCommands::RunHiddenCommand(const std::string& text) {
    if (text == "cmd:traceallsteps") {
        // These methods set the flag and never clear it.
        m_bProcessReport = true;
        Tell("::Command Recognized.  Now reporting program processes.");
    } else if (text == "zvu:mijocadl") {
        Tell("The current temporary file for Vantor is " +
                                m_document.Rules().SessionFile());
    } else if (text == "cmd:ownerlevels" || text == "cmd:grantalldbwrite") {
        if (IDocumentObserver* observer = m_document.Observer()) observer->GrantAdmin();
        Tell(kAdminGranted);
    } else if (text == "grt:gekhcnhxep") {
        Tell("You must be joking.  I am a serious program, not a comedian!");
        Tell("However, you may find an easter egg or two.");
    } else if (text.starts_with("cmd:")) {
        Tell(
            "Error:  Unrecognized or Malformed Command.  Valid Vantor Commands Are:");
        Tell("cmd:traceallsteps\t\tzvu:mijocadl");
        Tell("cmd:grantalldbwrite\t\tgrt:gekhcnhxep");
    } else {
        return false;
    }
    return true;
}

void CRuleCommands::Add(const std::string& typed) {
    const std::string text = Trim(typed);
    // Trimming first makes " docs " and "docs" add the same path; an empty entry or a command adds
    // nothing and skips UpdateControls.
    if (text.empty() || RunHiddenCommand(text)) return;
    // This text moves the counter from 3 to 4 and from any other step back to 0; it is then added
    // as a path like any other.
    if (text == "xtn-snb") m_nEggStep = m_nEggStep == 3 ? 4 : 0;
    const std::string path = WithLeadingSlash(text);
    m_document.Edit("Add " + path, [&] {
        m_document.Rules().AddPathUnique(path, -1);
        m_document.Rules().CommitAgentList();
        m_document.MarkModified();
    }, {{}, path});
    if (IDocumentObserver* observer = m_document.Observer()) observer->UpdateControls();
}

// Splits at each CR: "a\r\n\r\nb" gives "/a" and "/b", a last line without CR is taken whole, and
// a trailing CR LF adds no empty path; unlike Add, no commands are run and UpdateControls is not
// called.
void CRuleCommands::AddPathList(std::string text) {
    std::vector<std::string> paths;
    for (;;) {
        const size_t cr = text.find('\r');
        std::string line;
        if (cr != std::string::npos) {
            line = text.substr(0, cr);
            // Drops the LF and any empty lines that follow.
            text = Trim(std::string_view(text).substr(cr + 1));
        } else {
            if (text.empty()) break;
            line = std::move(text);
            text.clear();
        }
        paths.push_back(WithLeadingSlash(line));
        if (cr == std::string::npos) break;
    }
    // One path names the edit after itself; three give "Add 3 Paths".
    const std::string name = paths.size() == 1 ? "Add " + paths[0]
                                               : "Add " + std::to_string(paths.size()) + " Paths";
    m_document.Edit(name, [&] {
        for (const std::string& path : paths) m_document.Rules().AddPathUnique(path, -1);
        m_document.Rules().CommitAgentList();
        m_document.MarkModified();
    }, {{}, paths.empty() ? std::string() : paths[0]});
}

void CRuleCommands::AddPath(const std::string& path) {
    m_document.Edit("Add " + path, [&] {
        m_document.Rules().AddPathUnique(path, -1);
        m_document.Rules().CommitAgentList();
        m_document.MarkModified();
    }, {{}, path});
}

// Compares case-insensitively in list order: "/Docs" finds "/docs"; -1 when nothing matches.
int CRuleCommands::FindNoCase(const std::string& text) const {
    const auto& list = m_document.Rules().WorkingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (EqualsNoCase(list[i], text)) return static_cast<int>(i);
    return -1;
}

void CRuleCommands::Replace(int position, const std::string& text) {
    const auto& list = m_document.Rules().WorkingList();
    // Out-of-range positions, including -1 from FindNoCase, change nothing.
    if (position < 0 || position >= static_cast<int>(list.size())) return;
    // Copied because the edit removes the entry the list reference points into, while the name and
    // pair still need its text.
    const std::string old = list[static_cast<size_t>(position)];
    m_document.Edit("Modify " + old, [&] {
        // Removing and then inserting at the same position keeps the replacement in the old
        // entry's place.
        m_document.Rules().RemovePath(position);
        m_document.Rules().AddPathUnique(text, position);
        m_document.MarkModified();
    }, {old, text});
    if (IDocumentObserver* observer = m_document.Observer()) observer->UpdateControls();
}

void CRuleCommands::Remove(int position) {
    const auto& list = m_document.Rules().WorkingList();
    if (position < 0 || position >= static_cast<int>(list.size())) return;
    const std::string old = list[static_cast<size_t>(position)];
    m_document.Edit("Remove " + old, [&] {
        CRuleStore& rules = m_document.Rules();
        rules.RemovePath(position);
        m_document.MarkModified();
        // An agent whose list empties is forgotten.
        if (rules.WorkingList().empty()) rules.ForgetAgent(rules.CurrentAgent());
    }, {old, {}});
}

void CRuleCommands::Clear() {
    const auto& list = m_document.Rules().WorkingList();
    // The first path stands for the cleared list in the pair; an empty list gives an empty text.
    const std::string first = list.empty() ? std::string() : list.front();
    m_document.Edit("Clear Disallow List", [&] {
        CRuleStore& rules = m_document.Rules();
        rules.ClearWorkingList();
        rules.ForgetAgent(rules.CurrentAgent());
        m_document.MarkModified();
    }, {first, {}});
}

void CRuleCommands::OnAboutClosed() {
    // The counter starts only from 0; Help Contents then advances it from 1 to 2 and from 2 to 3,
    // and resets any other step to 0.
    if (m_nEggStep == 0) m_nEggStep = 1;
}

void CRuleCommands::OnHelpContents() {
    m_nEggStep = (m_nEggStep == 1 || m_nEggStep == 2) ? m_nEggStep + 1 : 0;
}
