#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_file.h"
#include "rules/robots_parser.h"

// The session file of the open document: one INI section per user agent with its stored
// Disallow list and the other lines of its group that a loaded robots.txt gave, and the file's
// lines outside every group in the section of the empty name. Only this class knows the layout of
// a section (Database, ListCount, UserAgent, the numbered paths, the kept lines) and the reading
// rules of its values.
class CSessionFile final {
public:
    // User agents are section names of at most this many characters.
    static constexpr size_t kMaxAgentLength = 599;
    // Values come back cut to this many characters less one.
    static constexpr size_t kValueBuffer = 600;

    // An agent's rules as a loaded robots.txt gives them: the groups that name it, in file
    // order (a group named twice counts twice). Its paths are their Disallow values and its kept
    // lines their other lines (Allow, ...), group after group. The groups must outlive the call.
    struct LoadedAgent {
        std::string_view name;       // the section name: the spelling the databases gave
        std::string_view userAgent;  // as written in the file
        std::span<const RobotsGroup* const> groups;
    };

    // An agent's stored rules as ForEachStoredList gives them. The views are valid during the
    // call only, and only until the session file is used again.
    struct StoredRules {
        std::string_view name;
        bool hasList = false;  // a Disallow list was stored, though its paths may all be empty
        std::span<const std::string_view> paths;  // trimmed and cut, empty ones skipped
        std::span<const std::string_view> kept;   // whole lines, trimmed, in file order
    };

    // path: the session file; empty keeps the rules in memory only.
    explicit CSessionFile(std::string path);
    CSessionFile(const CSessionFile&) = delete;
    CSessionFile& operator=(const CSessionFile&) = delete;

    const std::string& Path() const { return m_file.Path(); }

    // Stores an agent's list (a commit): Database, ListCount, UserAgent, then the paths. Keys of
    // an earlier, longer list stay above ListCount and are never read; kept lines stay.
    void StoreList(std::string_view agent, int database, const std::vector<std::string>& paths);
    // The agent's stored paths in order, empty values skipped; nothing when it has no list.
    std::optional<std::vector<std::string>> ReadList(std::string_view agent);
    // The highest index of the agent's stored list; -1 when it has none.
    int StoredCount(std::string_view agent);
    // What the show-used filter counts: the highest index of the agent's stored list, 0 for an
    // agent whose only rules are kept lines, -1 for an agent without rules.
    int UsedCount(std::string_view agent);
    // The agent's kept lines in file order.
    std::vector<std::string> KeptLines(std::string_view agent);
    // The loaded file's lines outside every group in the order they are saved in: those before
    // the first group, then the Sitemap and Host lines, each in file order.
    std::vector<std::string> DocumentLines();
    // Calls visit(const StoredRules&) for every agent with a stored list or kept lines, in file
    // order.
    template <class Visit>
    void ForEachStoredList(Visit&& visit);
    // Removes the agent's stored list. Its kept lines stay: the user never saw them go.
    void Forget(std::string_view agent);
    // Drops the agent's kept lines, its stored list staying: rules the user chose to replace.
    void DropKeptLines(std::string_view agent);
    // Replaces every section with the agents of a loaded file, in their order, and the file's
    // lines outside every group.
    void ReplaceAll(const std::vector<LoadedAgent>& agents,
                    std::span<const std::string_view> documentLines = {});
    // Forgets every agent and deletes the file (the next flush creates it again).
    void Reset();
    // Writes what changed. False when the file could not be written.
    bool Flush();

    // About the bytes of the session as a file: a guide for sizing text built from it.
    size_t ApproximateSize() { return m_file.ApproximateSize(); }
    // Section names in file order.
    std::vector<std::string> SectionNames() { return m_file.SectionNames(); }
    // The section name under which an agent's list is stored: cut to kMaxAgentLength, line
    // breaks as blanks, trimmed.
    static std::string SectionOf(std::string_view agent);

private:
    // The stored rules of a section into rules (whose spans point into m_paths and m_kept, and
    // they into the file's memory); false when the section has neither a list nor kept lines.
    // outside: the kept lines wanted are the document's lines outside every group.
    bool CollectRules(std::string_view section, StoredRules& rules, bool outside = false);
    // The same from a section's lines: visitLines(lineVisit) calls lineVisit for each line.
    template <class VisitLines>
    bool CollectLines(VisitLines&& visitLines, StoredRules& rules, bool outside);
    // Keeps a line of the section being read: a numbered path, a kept line or a count.
    void NoteLine(const IniFile::Line& line, bool outside);
    // What CollectLines does once the section's lines are noted.
    bool CollectNoted(StoredRules& rules);

    IniFile m_file;
    // The section being read, kept between sections so that a walk over thousands of sections
    // allocates once: its numbered keys, its kept lines' keys and its counts.
    std::vector<std::pair<long long, std::string_view>> m_numbered;
    std::vector<std::pair<long long, std::string_view>> m_keptNumbered;
    std::string_view m_listCount;
    std::string_view m_keptCount;
    bool m_haveListCount = false;
    bool m_haveKeptCount = false;
    std::vector<std::string_view> m_paths;
    std::vector<std::string_view> m_kept;
};

template <class VisitLines>
bool CSessionFile::CollectLines(VisitLines&& visitLines, StoredRules& rules, bool outside) {
    // One pass over the section: its counts, its numbered keys and its kept lines.
    m_numbered.clear();
    m_keptNumbered.clear();
    m_haveListCount = m_haveKeptCount = false;
    m_listCount = m_keptCount = {};
    visitLines([&](const IniFile::Line& line) { NoteLine(line, outside); });
    return CollectNoted(rules);
}

template <class Visit>
void CSessionFile::ForEachStoredList(Visit&& visit) {
    StoredRules rules;
    m_file.ForEachSection([&](std::string_view name, auto&& visitLines) {
        // The empty name is no robot's: it holds the lines outside every group.
        if (name.empty()) return;
        if (CollectLines(visitLines, rules, false)) {
            rules.name = name;
            visit(static_cast<const StoredRules&>(rules));
        }
    });
}
