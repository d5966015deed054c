/*
 * Keeps the current agent's disallow list in memory, while the session file holds the stored list
 * of every agent. m_workingList holds the entries in order and m_present counts each text, so
 * AddPathUnique can refuse an exact duplicate without scanning the list. InsertPath, RemovePath,
 * SetPath and ClearWorkingList keep the two in step and tell the observer of each change. When the
 * agent selection changes, the shown list is committed before the next agent's list is loaded.
 */
#include "rules/rule_store.h"

#include <algorithm>

#include "platform/strings.h"
#include "rules/robots_parser.h"

namespace {

}  // namespace

CRuleStore::CRuleStore(IDocumentObserver* observer)
    : m_observer(observer), m_session(std::make_unique<CSessionFile>(std::string())) {}

CRuleStore::~CRuleStore() {
    // An empty path means no session file was created, so there is nothing to delete.
    if (!SessionFile().empty()) m_session->Reset();
}

bool CRuleStore::CreateSessionFile(const TempFolder& folder) {
    // The session file is a private scratch file that grows agent by agent: a commit formats only
    // the sections from the first changed one on, and the new file replaces the old one whole.
    m_session = std::make_unique<CSessionFile>(folder.CreateFile("vnt"));
    return !SessionFile().empty();
}

void CRuleStore::Report(const std::string& line) {
    if (m_observer) m_observer->AppendStatusLine(line);
}

void CRuleStore::CommitAgentList() {
    // An empty working list stores nothing, so the agent's stored list stays as it was; Flush runs
    // either way.
    if (!m_workingList.empty()) {
        Report("::Saving bot settings to " + SessionFile());
        Report("::Section:  " + m_strCurAgent);
        m_session->StoreList(m_strCurAgent, m_nDatabase, m_workingList);
    }
    m_session->Flush();
}

std::string CRuleStore::KeptLinesLine(const std::string& agent,
                                      const std::vector<std::string>& kept) {
    // The kinds of line, each once, so the user knows what is kept without reading them all.
    std::string fields;
    // Field names already listed, compared without regard to case: three kept lines whose fields
    // are Allow, Crawl-delay and allow give "3 kept lines (Allow, Crawl-delay)".
    std::vector<std::string_view> seen;
    for (const std::string& line : kept) {
        const std::string_view field = RobotsFieldNameOfLine(line);
        if (std::any_of(seen.begin(), seen.end(),
                        [&](std::string_view s) { return EqualsNoCase(s, field); }))
            continue;
        seen.push_back(field);
        if (!fields.empty()) fields += ", ";
        fields += field;
    }
    const std::string count = std::to_string(kept.size());
    return agent + " also has " + count + (kept.size() == 1 ? " kept line (" : " kept lines (") +
           fields + "), saved after its Disallow lines.";
}

void CRuleStore::LoadAgentList(const std::string& agent) {
    if (m_observer) {
        // The kept lines are told even when the agent has no stored list.
        const std::vector<std::string> kept = m_session->KeptLines(agent);
        if (!kept.empty()) m_observer->AppendStatusLine(KeptLinesLine(agent, kept));
    }
    std::optional<std::vector<std::string>> paths = m_session->ReadList(agent);
    // With no stored list the working list is left untouched; OnAgentChanged and SetCurrentAgent
    // have already cleared it.
    if (!paths) return;
    Report("::Loading bot settings from " + SessionFile());
    Report("::Section:  " + agent);
    ClearWorkingList();
    // A duplicate within the stored list is refused through PathRefused, just like a typed one.
    for (const std::string& path : *paths) AddPathUnique(path, -1);
}

void CRuleStore::ForgetAgent(const std::string& agent) {
    m_session->Forget(agent);
    m_session->Flush();
}

void CRuleStore::OnAgentChanged(const std::string& selectedAgent, int selectedIndex) {
    Report("::Selection Bot Changed");
    // With no current agent there is no list to commit.
    if (!m_strCurAgent.empty()) CommitAgentList();
    ClearWorkingList();
    m_strCurAgent = selectedAgent;
    m_nCurAgentIndex = selectedIndex;
    LoadAgentList(m_strCurAgent);
}

// Unlike OnAgentChanged, this commits nothing; CRuleEdit::Show calls CommitAgentList before it.
void CRuleStore::SetCurrentAgent(const std::string& agent, int index) {
    m_strCurAgent = agent;
    m_nCurAgentIndex = index;
    ClearWorkingList();
    LoadAgentList(m_strCurAgent);
}

std::string CRuleStore::DuplicateMessage(const std::string& path) {
    return path + " is already in the disallow list.";
}

bool CRuleStore::AddPathUnique(const std::string& path, int position) {
    // The match is exact and case-sensitive.
    if (m_present.contains(path)) {
        if (m_observer) m_observer->PathRefused(path);
        return false;
    }
    const int count = static_cast<int>(m_workingList.size());
    // With 3 entries, position 1 inserts before the second entry, while -1 or 5 appends at index
    // 3.
    InsertPath(position >= 0 && position <= count - 1 ? position : count, path);
    if (m_observer) m_observer->UpdateControls();
    return true;
}

void CRuleStore::InsertPath(int position, const std::string& path) {
    m_workingList.insert(m_workingList.begin() + position, path);
    // A count rather than a set, because SetPath can make two entries equal; an entry leaves
    // m_present only when its count falls to zero.
    ++m_present[path];
    if (m_observer) m_observer->PathInserted(position, path);
}

void CRuleStore::RemovePath(int position) {
    // A position outside the list is ignored, with no observer call.
    if (position < 0 || position >= static_cast<int>(m_workingList.size())) return;
    const auto it = m_present.find(m_workingList[static_cast<size_t>(position)]);
    if (it != m_present.end() && --it->second == 0) m_present.erase(it);
    m_workingList.erase(m_workingList.begin() + position);
    if (m_observer) m_observer->PathRemoved(position);
}

void CRuleStore::SetPath(int position, const std::string& path) {
    if (position < 0 || position >= static_cast<int>(m_workingList.size())) return;
    std::string& entry = m_workingList[static_cast<size_t>(position)];
    const auto it = m_present.find(entry);
    if (it != m_present.end() && --it->second == 0) m_present.erase(it);
    entry = path;
    ++m_present[path];
    if (m_observer) m_observer->PathChanged(position, path);
}

void CRuleStore::ClearWorkingList() {
    m_workingList.clear();
    m_present.clear();
    if (m_observer) m_observer->ListCleared();
}

void CRuleStore::ResetDocument() {
    // Only a session file that has a path is removed; the working list is emptied in either case.
    if (!SessionFile().empty()) m_session->Reset();
    ClearWorkingList();
}
