/*
 * Picks the robot database file for the agent list and turns its records into list entries.
 * BuildEntries reads each record's name and user-agent straight from its line without selecting
 * it, applies the show-used filter through the caller's StoredCount, and leaves the last record
 * selected. SwitchTo reloads only when the number changes, and UserAgentOf selects a record to
 * read its field.
 */
#include "robotdb/agent_list.h"

#include <optional>
#include <string_view>

#include "platform/strings.h"
#include "robotdb/robot_record.h"

CAgentList::CAgentList(std::string programDirectory)
    : m_programDirectory(std::move(programDirectory)) {}

std::string CAgentList::DatabaseFile(const std::string& programDirectory, int database) {
    switch (database) {
        case kPopularEngines:
            return programDirectory + "popularbots.rdb";
        case kUserDefined:
            return programDirectory + "userbots.rdb";
        // Any other number, kNone and kKnownRobots among them, maps to the known robots file.
        default:
            return programDirectory + "robots.rdb";
    }
}

std::string CAgentList::DatabaseFile(int database) const {
    return DatabaseFile(m_programDirectory, database);
}

std::vector<CAgentList::Entry> CAgentList::BuildEntries(
    const StoredCount& storedCount, const std::function<void(const std::string&)>& report) {
    if (m_nDatabase == kNone) m_AgentDatabase.Load(DatabaseFile(kKnownRobots));
    std::vector<Entry> entries;
    const int last = m_AgentDatabase.GetUpperBound();
    entries.reserve(static_cast<size_t>(last + 1));
    for (int record = 0; record <= last; ++record) {
        // Only the first two fields are read: the list shows nothing else of a record.
        const std::string_view line = m_AgentDatabase.GetLineView(record);
        const std::optional<std::string_view> agentField = RobotRecord::UserAgentOf(line);
        if (!agentField) continue;
        const std::string agent = Trim(*agentField);
        if (agent.empty()) continue;
        // With no separator, find gives npos and substr takes the whole line as the name.
        const std::string name = Trim(line.substr(0, line.find(RobotRecord::kSeparator)));
        std::string text = name + "  (" + agent + ")";
        if (m_bShowUsedAgentsOnly) {
            const int listCount = storedCount(agent);
            // A negative count means the agent has no stored list, so no entry is made; a count of
            // 2 reports "::2--Name  (Agent)".
            if (listCount < 0) continue;
            if (report) report("::" + std::to_string(listCount) + "--" + text);
        }
        entries.push_back({std::move(text), record});
    }
    // The field buffer holds the last record, as it would after selecting each in turn.
    if (last >= 0) m_AgentDatabase.SelectRecord(last);
    return entries;
}

bool CAgentList::SwitchTo(int database) {
    if (m_nDatabase == database) return false;
    m_AgentDatabase.Load(DatabaseFile(database));
    m_nDatabase = database;
    return true;
}

std::string CAgentList::UserAgentOf(int record) {
    if (m_AgentDatabase.SelectRecord(record) < 0) return {};
    return m_AgentDatabase.UserAgent;
}
