#include "rules/robots_reader.h"

#include <deque>
#include <memory_resource>
#include <unordered_map>
#include <unordered_set>

#include "platform/atomic_file.h"
#include "platform/strings.h"
#include "robotdb/agent_list.h"
#include "robotdb/record_file.h"
#include "robotdb/robot_record.h"
#include "rules/robots_parser.h"
#include "rules/session_file.h"

namespace {

// The name under which an agent is looked up. An agent longer than a section name can be is
// known by the section name it gets, which is all that a saved file keeps of it: so a file
// saved from such an agent finds the database's record again and is not asked about.
// storage holds the key when it is not the agent itself.
std::string_view LookupKey(std::string_view agent, std::string& storage) {
    if (agent.size() <= CSessionFile::kMaxAgentLength) return agent;
    storage = CSessionFile::SectionOf(agent);
    return storage;
}

// Finds a user agent as CRecordFile::FindByUserAgent does (ignoring case, stopping at the first
// malformed record), without going through the records for every User-agent line of the file.
// What it finds is the agent as the database spells it. The names are copied once into one
// buffer: an open looks up every agent of the file in three databases of hundreds of records.
class AgentIndex final {
public:
    // forEachRecord(take) calls take(record) for each record of the database in order; the
    // records must stay where they are until the index is built.
    template <class ForEachRecord>
    explicit AgentIndex(ForEachRecord&& forEachRecord) {
        std::vector<std::pair<std::string_view, std::string>> records;  // agent, long key
        size_t bytes = 0;
        forEachRecord([&](std::string_view record) {
            if (!m_complete) return;
            const std::optional<std::string_view> agent = RobotRecord::UserAgentOf(record);
            if (!agent) {
                m_complete = false;  // the search ends here: later records are never found
                return;
            }
            std::string storage;
            if (LookupKey(*agent, storage).data() != agent->data()) bytes += storage.size();
            bytes += agent->size();
            records.emplace_back(*agent, std::move(storage));
        });
        // Reserved first, so the views below never move.
        m_names.reserve(bytes);
        m_index.reserve(records.size());
        for (const auto& [agent, longKey] : records) {
            const std::string_view spelling = Keep(agent);
            m_index.emplace(longKey.empty() ? spelling : Keep(longKey), spelling);
        }
    }
    // The database's spelling of the agent, or nullptr.
    const std::string_view* Find(std::string_view agent) const {
        std::string storage;
        const auto it = m_index.find(LookupKey(TrimView(agent), storage));
        return it == m_index.end() ? nullptr : &it->second;
    }
    const std::string_view* Appended(const std::string& agent) {
        if (!m_complete) return nullptr;
        std::string storage;
        const std::string_view key = LookupKey(agent, storage);
        if (const auto it = m_index.find(key); it != m_index.end()) return &it->second;
        const std::string_view spelling = m_appended.emplace_back(agent);
        const std::string_view kept =
            key.data() == agent.data() ? spelling : m_appended.emplace_back(key);
        return &m_index.emplace(kept, spelling).first->second;
    }

private:
    std::string_view Keep(std::string_view text) {
        const size_t at = m_names.size();
        m_names += text;
        return std::string_view(m_names).substr(at);
    }

    std::string m_names;
    std::deque<std::string> m_appended;  // agents added while reading; a deque never moves them
    // The index's nodes side by side, freed at once.
    std::pmr::monotonic_buffer_resource m_memory;
    // Lookup key -> the agent as the database spells it.
    std::pmr::unordered_map<std::string_view, std::string_view, NoCaseHash, NoCaseEqual> m_index{
        &m_memory};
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

std::string CRobotsReader::RefusedAgentMessage(const std::string& agent) {
    return "The user agent " + agent +
           " cannot be added to the User Defined bot database: it holds characters that a "
           "robot database cannot store.  Its rules are kept in the document.";
}

std::string CRobotsReader::KeptWithoutRecordLine(const std::string& agent) {
    return "The rules of " + agent +
           " are kept in the document; it has no record in your robot databases.";
}

std::string CRobotsReader::DocumentLinesLine(size_t count) {
    return std::to_string(count) +
           (count == 1 ? " line outside the robots' records (Sitemap, Host, ...) is"
                       : " lines outside the robots' records (Sitemap, Host, ...) are") +
           " kept and saved with the document.";
}

std::string CRobotsReader::AddedRobotDescription(const std::string& path) {
    return "This bot was found in " + path + " and was added to this list by Vantor.";
}

CRobotsReader::Outcome CRobotsReader::LoadRobotsFile(const std::string& path, CSessionFile& session,
                                                     const AskToAdd& askToAdd) const {
    // The known robots and the popular engines are only looked up: their records are read in
    // their text, which outlives their indexes' construction. Agents may be added to the
    // user-defined database.
    const auto databaseText = [this](int database) {
        std::string text;
        ReadTextFile(CAgentList::DatabaseFile(m_programDirectory, database), text);
        return text;
    };
    const std::string knownText = databaseText(CAgentList::kKnownRobots);
    const AgentIndex knownIndex(
        [&knownText](auto&& take) { CRecordFile::ForEachRecord(knownText, take); });
    const std::string popularText = databaseText(CAgentList::kPopularEngines);
    const AgentIndex popularIndex(
        [&popularText](auto&& take) { CRecordFile::ForEachRecord(popularText, take); });
    CRecordFile user;
    user.Load(CAgentList::DatabaseFile(m_programDirectory, CAgentList::kUserDefined));
    AgentIndex userIndex([&user](auto&& take) {
        for (int i = 0; i <= user.GetUpperBound(); ++i) take(user.GetLineView(i));
    });

    Outcome outcome;
    std::string text;
    outcome.readable = ReadTextFile(path, text);

    std::vector<CSessionFile::LoadedAgent> agents;
    std::pmr::monotonic_buffer_resource byNameMemory;  // its nodes side by side, freed at once
    std::pmr::unordered_map<std::string_view, size_t, NoCaseHash, NoCaseEqual> byName{
        &byNameMemory};
    // The section names that agents and byName point to when they are not the databases' own.
    std::deque<std::string> sections;
    std::unordered_set<std::string> refused;
    std::unordered_set<std::string, NoCaseHash, NoCaseEqual> declined;
    const ParsedRobots parsed = ParseRobotsTxt(text);
    agents.reserve(parsed.agentLines.size());
    byName.reserve(parsed.agentLines.size());
    // Each User-agent line's agent and group, in file order, and how many groups each agent has.
    std::vector<std::pair<size_t, const RobotsGroup*>> named;
    named.reserve(parsed.agentLines.size());
    std::vector<size_t> groupCount;
    groupCount.reserve(parsed.agentLines.size());
    for (const RobotsGroup& group : parsed.groups) {
        for (const RobotsLine& agentLine : group.agents) {
            const std::string_view agent = agentLine.value;
            // The first database that knows the agent gives its spelling.
            const std::string_view* name = knownIndex.Find(agent);
            if (!name) name = popularIndex.Find(agent);
            if (!name) name = userIndex.Find(agent);
            std::string unknown;
            std::string_view unknownName;
            if (!name) {
                unknown.assign(agent);
                bool stored = false;
                const bool carried = RobotRecord::CanCarry(unknown);
                const bool accepted = carried && askToAdd && askToAdd(unknown);
                if (accepted) {
                    RobotRecord record;
                    record.Name = unknown;
                    record.UserAgent = unknown;
                    record.Description = AddedRobotDescription(path);
                    user.SetFields(std::move(record));
                    stored = user.StoreRecord(-1) >= 0;
                }
                if (stored) {
                    ++outcome.robotsAdded;
                    name = userIndex.Appended(unknown);
                } else if (carried && !accepted) {
                    // Only the database is left as it was: the agent's rules are the file's.
                    if (declined.insert(unknown).second) outcome.declinedAgents.push_back(unknown);
                } else if (refused.insert(unknown).second) {
                    // No record can hold it; its rules stay in the document all the same.
                    outcome.refusedAgents.push_back(unknown);
                }
                if (!name) name = &(unknownName = unknown);
            }
            // Agents that share a section name (one named in several groups, or long ones that
            // agree up to the cut) keep one section with all their paths.
            std::string normalised;
            std::string_view section = *name;
            if (section.size() > CSessionFile::kMaxAgentLength ||
                TrimView(section).size() != section.size() ||
                section.find_first_of("\r\n") != std::string_view::npos) {
                normalised = CSessionFile::SectionOf(section);
                section = normalised;
            }
            auto it = byName.find(section);
            if (it == byName.end()) {
                // A name that is the databases' own spelling outlives the agents; another is
                // kept here.
                const bool ownSpelling = name != &unknownName && normalised.empty();
                const std::string_view sectionName =
                    ownSpelling ? section : std::string_view(sections.emplace_back(section));
                it = byName.emplace(sectionName, agents.size()).first;
                agents.push_back({sectionName, agent, {}});
                groupCount.push_back(0);
            }
            named.emplace_back(it->second, &group);
            ++groupCount[it->second];
        }
    }
    // Each agent's groups side by side in one array, in file order.
    std::vector<const RobotsGroup*> groups(named.size());
    std::vector<size_t> next(agents.size());
    for (size_t i = 0, at = 0; i < agents.size(); at += groupCount[i], ++i) {
        next[i] = at;
        agents[i].groups = std::span(groups).subspan(at, groupCount[i]);
    }
    for (const auto& [agentIndex, group] : named) groups[next[agentIndex]++] = group;
    // An agent declined once and added at a later group has its record after all.
    std::erase_if(outcome.declinedAgents,
                  [&](const std::string& agent) { return userIndex.Find(agent) != nullptr; });
    // The lines outside every group in the order they are saved in: the rules before the first
    // group, then the lines that name the site (CRobotsWriter), each in file order.
    std::vector<std::string_view> outside;
    outside.reserve(parsed.outside.size());
    for (const bool site : {false, true})
        for (const RobotsLine& line : parsed.outside)
            if (IsSiteField(RobotsFieldOfLine(line.value).value_or(RobotsField::Other)) == site)
                outside.push_back(line.value);
    outcome.documentLines = outside.size();
    session.ReplaceAll(agents, outside);
    // The user-defined database writes itself back here if an agent was added.
    return outcome;
}
