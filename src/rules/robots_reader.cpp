#include "rules/robots_reader.h"

#include <unordered_map>

#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "platform/program_directory.h"
#include "platform/prompter.h"
#include "platform/strings.h"
#include "robotdb/record_file.h"
#include "rules/rule_store.h"

namespace {

// A section of the session being built: the spelling of its first User-agent line and every
// path that any group gave it, in file order.
struct Section {
    std::string name;
    std::string userAgent;
    std::vector<std::string> paths;
};

// Finds a user agent as CRecordFile::FindByUserAgent does (ignoring case, stopping at the first
// malformed record), without going through the records for every User-agent line of the file.
class AgentIndex final {
public:
    explicit AgentIndex(const CRecordFile& db) {
        for (int i = 0; i <= db.GetUpperBound(); ++i) {
            const std::string line = db.GetLine(i);
            const size_t first = line.find(CRecordFile::kSeparator);
            const size_t second = first == std::string::npos
                                      ? std::string::npos
                                      : line.find(CRecordFile::kSeparator, first + 1);
            if (second == std::string::npos) {
                m_complete = false;  // the search ends here: later records are never found
                return;
            }
            m_index.emplace(line.substr(first + 1, second - first - 1), i);
        }
    }
    int Find(std::string_view agent) const {
        const auto it = m_index.find(TrimView(agent));
        return it == m_index.end() ? -1 : it->second;
    }
    void Appended(const std::string& agent, int index) {
        if (m_complete) m_index.emplace(agent, index);
    }

private:
    std::unordered_map<std::string, int, NoCaseHash, NoCaseEqual> m_index;
    bool m_complete = true;
};

}  // namespace

CRobotsReader::CRobotsReader(std::string programDirectory)
    : m_programDirectory(std::move(programDirectory)) {}

CRobotsReader::CRobotsReader() : CRobotsReader(GetProgramDirectory()) {}

std::string CRobotsReader::UnknownAgentQuestion(const std::string& agent) {
    return "The user agent " + agent +
           " which was found in the robots.txt file you are loading could not be found in any "
           "of your databases.  Would you like to add this user agent to the User Defined bot "
           "database?";
}

std::string CRobotsReader::AddedRobotDescription(const std::string& path) {
    return "This bot was found in " + path + " and was added to this list by Vantor.";
}

std::vector<CRobotsReader::Group> CRobotsReader::ParseGroups(std::string_view text) {
    std::vector<Group> groups;
    bool inAgentRun = false;  // the last field line was a User-agent line
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = TrimView(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view field = TrimView(line.substr(0, colon));
        const std::string_view value = line.substr(colon + 1);
        if (EqualsNoCase(field, "user-agent")) {
            if (!inAgentRun) groups.emplace_back();
            groups.back().agents.emplace_back(TrimView(value));
            inAgentRun = true;
        } else if (EqualsNoCase(field, "disallow")) {
            // Disallow lines before the first User-agent line belong to no one.
            if (!groups.empty()) groups.back().paths.emplace_back(value);
            inAgentRun = false;
        } else if (EqualsNoCase(field, "allow")) {
            inAgentRun = false;
        }
    }
    return groups;
}

bool CRobotsReader::LoadRobotsFile(const std::string& path, IniFile& session,
                                   QObject* owner) const {
    CRecordFile known;
    CRecordFile popular;
    CRecordFile user;
    known.Load(m_programDirectory + "robots.rdb");
    popular.Load(m_programDirectory + "popularbots.rdb");
    user.Load(m_programDirectory + "userbots.rdb");

    AgentIndex knownIndex(known);
    AgentIndex popularIndex(popular);
    AgentIndex userIndex(user);
    const std::pair<CRecordFile*, const AgentIndex*> databases[] = {
        {&known, &knownIndex}, {&popular, &popularIndex}, {&user, &userIndex}};

    std::string text;
    const bool readable = ReadWholeFile(path, text);

    std::vector<Section> sections;
    std::unordered_map<std::string, size_t, NoCaseHash, NoCaseEqual> byName;
    for (const Group& group : ParseGroups(text)) {
        for (const std::string& agent : group.agents) {
            // The first database that knows the agent gives its spelling.
            std::string name;
            bool found = false;
            for (const auto& [db, index_] : databases) {
                const int index = index_->Find(agent);
                if (index < 0) continue;
                db->SelectRecord(index);
                name = db->UserAgent;
                found = true;
                break;
            }
            if (!found) {
                if (ShowMessageBox(owner, UnknownAgentQuestion(agent), "Unknown Robot Found",
                                   MbIcon::Question, MbButtons::YesNo, kIdYes) != kIdYes)
                    continue;  // declined: this agent keeps no rules from this group
                user.Name = agent;
                user.UserAgent = agent;
                user.Purpose.clear();
                user.Description = AddedRobotDescription(path);
                user.Owner.clear();
                user.WebSite.clear();
                userIndex.Appended(agent, user.StoreRecord(-1));
                name = agent;
            }
            // An agent named in several groups keeps one section with all its paths.
            const auto [it, added] = byName.emplace(name, sections.size());
            if (added) sections.push_back({name, agent, {}});
            Section& section = sections[it->second];
            section.paths.insert(section.paths.end(), group.paths.begin(), group.paths.end());
        }
    }

    std::string ini;
    for (const Section& section : sections) {
        ini += "[" + CRuleStore::SectionOf(section.name) + "]\r\nUserAgent=" + section.userAgent + "\r\n";
        for (size_t i = 0; i < section.paths.size(); ++i)
            ini += std::to_string(i) + "=" + section.paths[i] + "\r\n";
        if (!section.paths.empty())
            ini += "ListCount=" + std::to_string(section.paths.size() - 1) + "\r\n\r\n";
    }
    session.ReplaceContents(ini);
    // The user-defined database writes itself back here if an agent was added.
    return readable;
}
