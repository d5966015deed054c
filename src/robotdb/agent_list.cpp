#include "robotdb/agent_list.h"

#include "platform/ini_file.h"
#include "platform/program_directory.h"
#include "platform/strings.h"
#include "rules/rule_store.h"

std::string CAgentList::DatabaseFile(int database) {
    switch (database) {
        case kPopularEngines:
            return GetProgramDirectory() + "popularbots.rdb";
        case kUserDefined:
            return GetProgramDirectory() + "userbots.rdb";
        default:
            return GetProgramDirectory() + "robots.rdb";
    }
}

std::vector<CAgentList::Entry> CAgentList::BuildEntries(
    IniFile& session, const std::function<void(const std::string&)>& report) {
    if (m_nDatabase == kNone) m_AgentDatabase.LoadKnownRobots();
    std::vector<Entry> entries;
    const int last = m_AgentDatabase.GetUpperBound();
    entries.reserve(static_cast<size_t>(last + 1));
    for (int record = 0; record <= last; ++record) {
        if (m_AgentDatabase.SelectRecord(record) < 0) continue;
        const std::string name = Trim(m_AgentDatabase.Name);
        const std::string agent = Trim(m_AgentDatabase.UserAgent);
        if (agent.empty()) continue;
        std::string text = name + "  (" + agent + ")";
        if (m_bShowUsedAgentsOnly) {
            // The session file is the store's own in-memory copy, so its values are current.
            const int listCount = session.GetInt(CRuleStore::SectionOf(agent), "ListCount", -1);
            if (listCount < 0) continue;
            if (report) report("::" + std::to_string(listCount) + "--" + text);
        }
        entries.push_back({std::move(text), record});
    }
    return entries;
}

bool CAgentList::SwitchTo(int database) {
    if (m_nDatabase == database) return false;
    if (database == kKnownRobots)
        m_AgentDatabase.LoadKnownRobots();
    else
        m_AgentDatabase.Load(DatabaseFile(database));
    m_nDatabase = database;
    return true;
}

std::string CAgentList::UserAgentOf(int record) {
    if (m_AgentDatabase.SelectRecord(record) < 0) return {};
    return m_AgentDatabase.UserAgent;
}
