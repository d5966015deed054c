#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_file.h"

// The session file of the open document: one INI section per user agent with its stored
// Disallow list. Only this class knows the layout of a section (Database, ListCount, UserAgent
// and the numbered paths) and the reading rules of its values.
class CSessionFile final {
public:
    // User agents are section names of at most this many characters.
    static constexpr size_t kMaxAgentLength = 599;
    // Values come back cut to this many characters less one.
    static constexpr size_t kValueBuffer = 600;

    // An agent's rules as a loaded robots.txt gives them; the views must outlive the call.
    struct LoadedAgent {
        std::string_view name;       // the section name: the spelling the databases gave
        std::string_view userAgent;  // as written in the file
        std::vector<std::string_view> paths;
    };

    // path: the session file; empty keeps the rules in memory only.
    explicit CSessionFile(std::string path);
    CSessionFile(const CSessionFile&) = delete;
    CSessionFile& operator=(const CSessionFile&) = delete;

    const std::string& Path() const { return m_file.Path(); }

    // Stores an agent's list (a commit): Database, ListCount, UserAgent, then the paths. Keys of
    // an earlier, longer list stay above ListCount and are never read.
    void StoreList(std::string_view agent, int database, const std::vector<std::string>& paths);
    // The agent's stored paths in order, empty values skipped; nothing when it has no list.
    std::optional<std::vector<std::string>> ReadList(std::string_view agent);
    // The highest index of the agent's stored list; -1 when it has none.
    int StoredCount(std::string_view agent);
    // Calls visit(agent, paths) for every agent with a stored list, in file order. The views
    // are valid during the call only.
    template <class Visit>
    void ForEachStoredList(Visit&& visit);
    // Removes the agent's section.
    void Forget(std::string_view agent);
    // Replaces every section with the agents of a loaded file, in their order.
    void ReplaceAll(const std::vector<LoadedAgent>& agents);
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
    // The stored paths of a section, trimmed and cut, empty ones skipped; false when the
    // section has no list. The views point into the file's memory.
    bool CollectList(std::string_view section, std::vector<std::string_view>& paths);
    // The same from a section's lines: visitLines(lineVisit) calls lineVisit for each line.
    template <class VisitLines>
    bool CollectLines(VisitLines&& visitLines, std::vector<std::string_view>& paths);
    // What CollectLines does once the section's ListCount and numbered keys are known.
    bool CollectNumbered(std::string_view listCount, std::vector<std::string_view>& paths);
    // Keeps the index of a numbered key and its value, or says whether it is the ListCount.
    void NoteLine(const IniFile::Line& line, std::string_view& listCount, bool& haveListCount);

    IniFile m_file;
    // The numbered keys of the section being read, kept between sections so that a walk over
    // thousands of sections allocates once.
    std::vector<std::pair<long long, std::string_view>> m_numbered;
};

template <class VisitLines>
bool CSessionFile::CollectLines(VisitLines&& visitLines, std::vector<std::string_view>& paths) {
    // One pass over the section: its ListCount and its numbered keys, each key's first line.
    std::string_view listCount;
    bool haveListCount = false;
    m_numbered.clear();
    visitLines([&](const IniFile::Line& line) { NoteLine(line, listCount, haveListCount); });
    return CollectNumbered(listCount, paths);
}

template <class Visit>
void CSessionFile::ForEachStoredList(Visit&& visit) {
    std::vector<std::string_view> paths;
    m_file.ForEachSection([&](std::string_view name, auto&& visitLines) {
        if (name.empty()) return;
        paths.clear();
        if (CollectLines(visitLines, paths)) visit(name, paths);
    });
}
