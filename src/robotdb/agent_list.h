#pragma once

#include <functional>
#include <string>
#include <vector>

#include "robotdb/record_file.h"

// The robot database that fills the main window's agent list, and which of its records the list
// shows: the database in use, the show-used filter and the user agent behind each entry.
class CAgentList final {
public:
    // Database numbers: none chosen yet, known robots, popular search engines, user defined.
    enum : int { kNone = 0, kKnownRobots = 1, kPopularEngines = 2, kUserDefined = 3 };

    struct Entry {
        std::string text;  // Name + "  (" + UserAgent + ")"
        int record;        // the record's index in the database: the entry's item data
    };

    // programDirectory: the folder of the robot databases, ending in "/".
    explicit CAgentList(std::string programDirectory);
    CAgentList(const CAgentList&) = delete;
    CAgentList& operator=(const CAgentList&) = delete;

    // The highest index of an agent's stored list in the open document; below 0 when it has none.
    using StoredCount = std::function<int(const std::string& agent)>;

    // The entries of the list in database order. With no database chosen yet the known robots
    // are loaded first. With the show-used filter on, only user agents with a stored list are
    // listed, each reported as "::" + its highest index + "--" + text.
    std::vector<Entry> BuildEntries(const StoredCount& storedCount,
                                    const std::function<void(const std::string&)>& report);

    // Loads the database's file unless it is the one in use; false when nothing changed.
    bool SwitchTo(int database);
    // The file of a database in the program folder (0 counts as the known robots).
    std::string DatabaseFile(int database) const;
    static std::string DatabaseFile(const std::string& programDirectory, int database);

    // The user agent of a record as stored (untrimmed); empty for -1 or an index outside.
    std::string UserAgentOf(int record);

    CRecordFile& Database() { return m_AgentDatabase; }
    int DatabaseNumber() const { return m_nDatabase; }
    void SetDatabaseNumber(int database) { m_nDatabase = database; }
    bool ShowUsedOnly() const { return m_bShowUsedAgentsOnly; }
    void SetShowUsedOnly(bool on) { m_bShowUsedAgentsOnly = on; }

private:
    std::string m_programDirectory;
    CRecordFile m_AgentDatabase;
    int m_nDatabase = kNone;
    bool m_bShowUsedAgentsOnly = false;
};
