#include "rules/rule_store.h"

#include "platform/prompter.h"
#include "platform/temp_file.h"

namespace {

QObject* OwnerOf(IRuleStoreView* view) { return view ? view->MessageOwner() : nullptr; }

}  // namespace

CRuleStore::CRuleStore(IRuleStoreView* view)
    : m_view(view), m_session(std::make_unique<IniFile>(std::string())) {}

CRuleStore::~CRuleStore() {
    if (!m_strSessionFile.empty()) m_session->RemoveFile();
}

bool CRuleStore::CreateSessionFile() {
    m_strSessionFile = CreateTempFile("vnt");
    // The session file is a private scratch file that grows agent by agent: it is written in
    // place from the first changed section on, so a commit costs what it changed.
    m_session = std::make_unique<IniFile>(m_strSessionFile, IniFile::FlushMode::RewriteTail);
    return !m_strSessionFile.empty();
}

std::string CRuleStore::SectionOf(std::string_view agent) {
    return CutToLength(agent, kMaxAgentLength);
}

void CRuleStore::Report(const std::string& line) {
    if (m_view) m_view->ReportProcessLine(line);
}

void CRuleStore::CommitAgentList() {
    const size_t count = m_workingList.size();
    if (count > 0) {
        Report("::Saving bot settings to " + m_strSessionFile);
        Report("::Section:  " + m_strCurAgent);
        const std::string section = SectionOf(m_strCurAgent);
        m_session->WriteInt(section, "Database", m_nDatabase);
        m_session->WriteInt(section, "ListCount", static_cast<int>(count) - 1);
        m_session->WriteString(section, "UserAgent", section);
        for (size_t i = 0; i < count; ++i)
            m_session->WriteString(section, std::to_string(i), m_workingList[i]);
    }
    if (!m_strSessionFile.empty()) m_session->Flush();
}

void CRuleStore::LoadAgentList(const std::string& agent) {
    const IniFile::Batch batch(*m_session);
    const std::string section = SectionOf(agent);
    const int last = m_session->GetInt(section, "ListCount", -1);
    if (last < 0) return;
    Report("::Loading bot settings from " + m_strSessionFile);
    Report("::Section:  " + agent);
    ClearWorkingList();
    for (int i = 0; i <= last; ++i) {
        const std::string path = m_session->GetString(section, std::to_string(i), {}, kValueBuffer);
        if (!path.empty()) AddPathUnique(path, -1);
    }
}

void CRuleStore::ForgetAgent(const std::string& agent) {
    m_session->DeleteSection(SectionOf(agent));
    if (!m_strSessionFile.empty()) m_session->Flush();
}

void CRuleStore::OnAgentChanged(const std::string& selectedAgent, int selectedIndex) {
    Report("::Selection Bot Changed");
    if (!m_strCurAgent.empty()) CommitAgentList();
    ClearWorkingList();
    m_strCurAgent = selectedAgent;
    m_nCurAgentIndex = selectedIndex;
    LoadAgentList(m_strCurAgent);
}

void CRuleStore::SetCurrentAgent(const std::string& agent, int index) {
    m_strCurAgent = agent;
    m_nCurAgentIndex = index;
    ClearWorkingList();
    LoadAgentList(m_strCurAgent);
}

bool CRuleStore::AddPathUnique(const std::string& path, int position) {
    if (m_present.contains(path)) {
        ShowMessageBox(OwnerOf(m_view), path + " is already in the disallow list.", "Vantor",
                       MbIcon::Information, MbButtons::Ok);
        return false;
    }
    const int count = static_cast<int>(m_workingList.size());
    InsertPath(position >= 0 && position <= count - 1 ? position : count, path);
    if (m_view) m_view->UpdateControls();
    return true;
}

void CRuleStore::InsertPath(int position, const std::string& path) {
    m_workingList.insert(m_workingList.begin() + position, path);
    ++m_present[path];
    if (m_view) m_view->PathInserted(position, path);
}

void CRuleStore::RemovePath(int position) {
    if (position < 0 || position >= static_cast<int>(m_workingList.size())) return;
    const auto it = m_present.find(m_workingList[static_cast<size_t>(position)]);
    if (it != m_present.end() && --it->second == 0) m_present.erase(it);
    m_workingList.erase(m_workingList.begin() + position);
    if (m_view) m_view->PathRemoved(position);
}

void CRuleStore::SetPath(int position, const std::string& path) {
    if (position < 0 || position >= static_cast<int>(m_workingList.size())) return;
    std::string& entry = m_workingList[static_cast<size_t>(position)];
    const auto it = m_present.find(entry);
    if (it != m_present.end() && --it->second == 0) m_present.erase(it);
    entry = path;
    ++m_present[path];
    if (m_view) m_view->PathChanged(position, path);
}

void CRuleStore::ClearWorkingList() {
    m_workingList.clear();
    m_present.clear();
    if (m_view) m_view->ListCleared();
}

void CRuleStore::ResetDocument() {
    if (!m_strSessionFile.empty()) m_session->RemoveFile();
    ClearWorkingList();
}
