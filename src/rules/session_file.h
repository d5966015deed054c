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
    // The sections of some agents as they stand, to be put back by Restore: an edit undone.
    struct Snapshot {
        std::vector<IniFile::SavedSection> sections;
        bool operator==(const Snapshot&) const = default;
    };
    // agents: each once, without regard to letter case.
    Snapshot Save(std::span<const std::string> agents);
    // The agents' sections become as saved, in the places they had.
    void Restore(const Snapshot& snapshot);
    // Replaces every section with a robots.txt being read.
    class Loader;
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
    // The index of a path key: a decimal number written as WriteInt writes it ("0", "17"), or -1.
    static long long PathIndex(std::string_view key) {
        if (key.empty() || key.size() > 10 || (key.size() > 1 && key.front() == '0')) return -1;
        long long index = 0;
        for (const char c : key) {
            if (c < '0' || c > '9') return -1;
            index = index * 10 + (c - '0');
        }
        return index;
    }

private:
    // The stored rules of a section into rules (whose spans point into m_paths and m_kept, and
    // they into the file's memory); false when the section has neither a list nor kept lines.
    // outside: the kept lines wanted are the document's lines outside every group.
    bool CollectRules(std::string_view section, StoredRules& rules, bool outside = false);
    // The same from a section's lines: visitLines(lineVisit) calls lineVisit for each line.
    template <class VisitLines>
    bool CollectLines(VisitLines&& visitLines, StoredRules& rules, bool outside);
    // Keeps a line of the section being read that is not a numbered path: a kept line or a
    // count.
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

// Replaces every section of a session file with the agents of a robots.txt being read, group by
// group as the file gives them, and the file's lines outside every group. Each agent's section is
// built, and written, as soon as the group that first names it ends: a large file is never held
// as lists of lines first. Nothing else may use the session file until the load is finished.
class CSessionFile::Loader final {
public:
    explicit Loader(CSessionFile& session);
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    static constexpr size_t npos = IniFile::Builder::npos;

    // The number of the agent whose section is named section (a name of at most
    // kMaxAgentLength characters), or npos when no group has named it yet.
    size_t Find(std::string_view section) {
        return m_builder.Find(CutView(section, kMaxAgentLength));
    }
    // Adds a group's Disallow values (its paths) and its other lines (its kept lines) to an
    // agent's section, after those of the groups before, and returns the agent's number. agent
    // is the number that Add or Find gave, or npos for an agent that no group has named yet: its
    // section is then section, with userAgent as written in the file. A group that names one
    // agent twice gives it its lines twice. The group's text may go once Add returns. The
    // group's values and userAgent come from a text split into lines, and section is a section
    // name as SectionOf makes it: none holds a CR or LF.
    size_t Add(size_t agent, std::string_view section, std::string_view userAgent,
               const RobotsGroup& group);
    // Ends the load with the file's lines outside every group, in the order they are saved in.
    void Finish(std::span<const std::string_view> documentLines);

private:
    // Numbered key names ("0", "1", ... or "Kept0", ...), made as they are first needed.
    class KeyNames final {
    public:
        explicit KeyNames(std::string_view prefix) : m_prefix(prefix) {}
        // Makes the names of keys [0, count); the views that operator[] gave before may move.
        void Make(size_t count) {
            if (count > m_ends.size()) MakeMore(count);
        }
        // The bytes of the names of keys [0, count), once made.
        size_t Bytes(size_t count) const { return count == 0 ? 0 : m_ends[count - 1]; }
        std::string_view operator[](size_t i) const {
            const size_t start = i == 0 ? 0 : m_ends[i - 1];
            return std::string_view(m_text).substr(start, m_ends[i] - start);
        }
        // Calls take(name, i) for the names of keys [0, count), once made, in order.
        template <class Take>
        void ForEach(size_t count, Take&& take) const {
            const char* const text = m_text.data();
            size_t start = 0;
            for (size_t i = 0; i < count; ++i) {
                take(std::string_view(text + start, m_ends[i] - start), i);
                start = m_ends[i];
            }
        }

    private:
        void MakeMore(size_t count);
        std::string_view m_prefix;
        std::string m_text;
        std::vector<size_t> m_ends;
    };
    // How many paths and kept lines an agent's section holds until Finish.
    struct Counts {
        size_t paths = 0;
        size_t kept = 0;
    };
    // Fills m_lines with a section's lines from m_pathValues and m_keptValues: UserAgent, the
    // paths, ListCount, the kept lines, KeptCount.
    void BuildLines(std::string_view userAgent);

    IniFile::Builder m_builder;
    std::vector<Counts> m_counts;  // by agent number
    KeyNames m_numbers;
    KeyNames m_keptKeys;
    std::vector<IniFile::Line> m_lines;          // the section being built
    std::vector<std::string_view> m_pathValues;  // its paths
    std::vector<std::string_view> m_keptValues;  // its kept lines
    std::vector<IniFile::Line> m_before;         // the lines it had, for an agent named again
    // Where a line of m_laterText is.
    struct Piece {
        size_t at = 0;
        size_t size = 0;
    };
    // The lines of the groups that named an agent again, put in its section by Finish: a file
    // that names one agent in group after group builds its section once.
    struct Later {
        std::vector<Piece> paths;
        std::vector<Piece> kept;
    };
    std::vector<Later> m_later;  // by agent number, each in file order
    std::string m_laterText;     // their bytes, back to back
};

template <class VisitLines>
bool CSessionFile::CollectLines(VisitLines&& visitLines, StoredRules& rules, bool outside) {
    // One pass over the section: its counts, its numbered keys and its kept lines.
    m_numbered.clear();
    m_keptNumbered.clear();
    m_haveListCount = m_haveKeptCount = false;
    m_listCount = m_keptCount = {};
    visitLines([&](const IniFile::Line& line) {
        // Numbered paths are nearly every line: they are noted here, the others by NoteLine.
        if (const long long index = line.raw ? -1 : PathIndex(line.key); index >= 0)
            m_numbered.emplace_back(index, line.value);
        else
            NoteLine(line, outside);
    });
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
