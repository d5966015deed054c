#include "rules/robots_reader.h"

#include <deque>
#include <unordered_map>

#include "platform/atomic_file.h"
#include "platform/strings.h"
#include "robotdb/agent_list.h"
#include "robotdb/record_file.h"
#include "rules/robots_parser.h"
#include "rules/session_file.h"

namespace {

// Finds a user agent as CRecordFile::FindByUserAgent does (ignoring case, stopping at the first
// malformed record), without going through the records for every User-agent line of the file.
// What it finds is the agent as the database spells it.
class AgentIndex final {
public:
    explicit AgentIndex(const CRecordFile& db) {
        m_index.reserve(static_cast<size_t>(db.GetUpperBound() + 1));
        for (int i = 0; i <= db.GetUpperBound(); ++i) {
            const std::optional<std::string_view> agent = RobotRecord::UserAgentOf(db.GetLineView(i));
            if (!agent) {
                m_complete = false;  // the search ends here: later records are never found
                return;
            }
            m_index.emplace(std::string(*agent), i);
        }
    }
    // The database's spelling of the agent, or nullptr.
    const std::string* Find(std::string_view agent) const {
        const auto it = m_index.find(TrimView(agent));
        return it == m_index.end() ? nullptr : &it->first;
    }
    const std::string* Appended(const std::string& agent, int index) {
        if (!m_complete) return nullptr;
        return &m_index.emplace(agent, index).first->first;
    }

private:
    std::unordered_map<std::string, int, NoCaseHash, NoCaseEqual> m_index;
    bool m_complete = true;
};

}  // namespace

CRobotsReader::CRobotsReader(std::string programDirectory)
    : m_programDirectory(std::move(programDirectory)) {}

std::string CRobotsReader::UnknownAgentQuestion(const std::string& agent) {
    return "The user agent " + agent +
           " which was found in the robots.txt file you are loading could not be found in any "
           "of your databases.  Would you like to add this user agent to the User Defined bot "
           "database?";
}

std::string CRobotsReader::AddedRobotDescription(const std::string& path) {
    return "This bot was found in " + path + " and was added to this list by Vantor.";
}

CRobotsReader::Outcome CRobotsReader::LoadRobotsFile(const std::string& path,
                                                     CSessionFile& session,
                                                     const AskToAdd& askToAdd) const {
    CRecordFile known;
    CRecordFile popular;
    CRecordFile user;
    known.Load(CAgentList::DatabaseFile(m_programDirectory, CAgentList::kKnownRobots));
    popular.Load(CAgentList::DatabaseFile(m_programDirectory, CAgentList::kPopularEngines));
    user.Load(CAgentList::DatabaseFile(m_programDirectory, CAgentList::kUserDefined));
    const AgentIndex knownIndex(known);
    const AgentIndex popularIndex(popular);
    AgentIndex userIndex(user);

    Outcome outcome;
    std::string text;
    outcome.readable = ReadWholeFile(path, text);

    std::vector<CSessionFile::LoadedAgent> agents;
    std::unordered_map<std::string_view, size_t, NoCaseHash, NoCaseEqual> byName;
    std::deque<std::string> added;  // agents added while the user database index was incomplete
    const ParsedRobots parsed = ParseRobotsTxt(text);
    agents.reserve(parsed.groups.size());
    for (const RobotsGroup& group : parsed.groups) {
        for (const RobotsLine& agentLine : group.agents) {
            const std::string_view agent = agentLine.value;
            // The first database that knows the agent gives its spelling.
            const std::string* name = knownIndex.Find(agent);
            if (!name) name = popularIndex.Find(agent);
            if (!name) name = userIndex.Find(agent);
            if (!name) {
                const std::string spelled(agent);
                if (!askToAdd || !askToAdd(spelled)) continue;  // declined: no rules from here
                RobotRecord record;
                record.Name = spelled;
                record.UserAgent = spelled;
                record.Description = AddedRobotDescription(path);
                user.SetFields(std::move(record));
                ++outcome.robotsAdded;
                name = userIndex.Appended(spelled, user.StoreRecord(-1));
                if (!name) name = &added.emplace_back(spelled);
            }
            // An agent named in several groups keeps one section with all its paths.
            const auto [it, fresh] = byName.emplace(*name, agents.size());
            if (fresh) agents.push_back({*name, agent, {}});
            std::vector<std::string_view>& paths = agents[it->second].paths;
            paths.reserve(paths.size() + group.disallows.size());
            for (const RobotsLine& disallow : group.disallows) paths.push_back(disallow.value);
        }
    }
    session.ReplaceAll(agents);
    // The user-defined database writes itself back here if an agent was added.
    return outcome;
}
