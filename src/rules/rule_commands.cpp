#include "rules/rule_commands.h"

#include "platform/strings.h"
#include "rules/rule_store.h"

namespace {

constexpr const char* kAdminGranted = "Admin status granted.  You may now edit all databases.";

std::string WithLeadingSlash(std::string path) {
    if (!path.starts_with('/')) path.insert(path.begin(), '/');
    return path;
}

}  // namespace

CRuleCommands::CRuleCommands(CRuleStore& store, IHost& host) : m_store(store), m_host(host) {}

bool CRuleCommands::RunHiddenCommand(const std::string& text) {
    if (text == "cmd:traceallsteps") {
        m_bProcessReport = true;
        m_host.AppendStatusLine("::Command Recognized.  Now reporting program processes.");
    } else if (text == "zvu:mijocadl") {
        m_host.AppendStatusLine("The current temporary file for Vantor is " +
                                m_store.SessionFile());
    } else if (text == "cmd:ownerlevels" || text == "cmd:grantalldbwrite") {
        m_host.GrantAdmin();
        m_host.AppendStatusLine(kAdminGranted);
    } else if (text == "grt:gekhcnhxep") {
        m_host.AppendStatusLine("You must be joking.  I am a serious program, not a comedian!");
        m_host.AppendStatusLine("However, you may find an easter egg or two.");
    } else if (text.starts_with("cmd:")) {
        m_host.AppendStatusLine(
            "Error:  Unrecognized or Malformed Command.  Valid Vantor Commands Are:");
        m_host.AppendStatusLine("cmd:traceallsteps\t\tzvu:mijocadl");
        m_host.AppendStatusLine("cmd:grantalldbwrite\t\tgrt:gekhcnhxep");
    } else {
        return false;
    }
    return true;
}

void CRuleCommands::Add(const std::string& typed) {
    const std::string text = Trim(typed);
    if (text.empty() || RunHiddenCommand(text)) return;
    if (text == "xtn-snb") m_nEggStep = m_nEggStep == 3 ? 4 : 0;
    m_store.AddPathUnique(WithLeadingSlash(text), -1);
    m_store.CommitAgentList();
    m_host.MarkModified();
    m_host.UpdateControls();
}

void CRuleCommands::AddPathList(std::string text) {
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
        m_store.AddPathUnique(WithLeadingSlash(std::move(line)), -1);
        if (cr == std::string::npos) break;
    }
    m_store.CommitAgentList();
    m_host.MarkModified();
}

int CRuleCommands::FindNoCase(const std::string& text) const {
    const auto& list = m_store.WorkingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (EqualsNoCase(list[i], text)) return static_cast<int>(i);
    return -1;
}

void CRuleCommands::Replace(int position, const std::string& text) {
    m_store.RemovePath(position);
    m_store.AddPathUnique(text, position);
    m_host.MarkModified();
    m_host.UpdateControls();
}

void CRuleCommands::Remove(int position) {
    m_store.RemovePath(position);
    m_host.MarkModified();
    if (m_store.WorkingList().empty()) m_store.ForgetAgent(m_store.CurrentAgent());
}

void CRuleCommands::Clear() {
    m_store.ClearWorkingList();
    m_store.ForgetAgent(m_store.CurrentAgent());
    m_host.MarkModified();
}

void CRuleCommands::OnAboutClosed() {
    if (m_nEggStep == 0) m_nEggStep = 1;
}

void CRuleCommands::OnHelpContents() {
    m_nEggStep = (m_nEggStep == 1 || m_nEggStep == 2) ? m_nEggStep + 1 : 0;
}
