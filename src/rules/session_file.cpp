#include "rules/session_file.h"

#include <algorithm>

#include "platform/strings.h"

namespace {

constexpr std::string_view kDatabase = "Database";
constexpr std::string_view kListCount = "ListCount";
constexpr std::string_view kUserAgent = "UserAgent";
// A kept line is stored as Kept0, Kept1, ... with the highest index in KeptCount: names that no
// other key of a section has.
constexpr std::string_view kKeptPrefix = "Kept";
constexpr std::string_view kKeptCount = "KeptCount";
// The lines outside every group are kept as Outside0, Outside1, ... with the highest index in
// OutsideCount, in the section of the empty name: no robot has it, so the writer never writes it
// as a group, and its keys differ from those of an empty agent's list.
constexpr std::string_view kDocumentSection = "";
constexpr std::string_view kOutsidePrefix = "Outside";
constexpr std::string_view kOutsideCount = "OutsideCount";

// The index of a path key: a decimal number written as WriteInt writes it ("0", "17"), or -1.
long long PathIndex(std::string_view key) {
    if (key.empty() || key.size() > 10 || (key.size() > 1 && key.front() == '0')) return -1;
    long long index = 0;
    for (const char c : key) {
        if (c < '0' || c > '9') return -1;
        index = index * 10 + (c - '0');
    }
    return index;
}

// The index of a prefixed key ("Kept3" with the prefix "Kept"), or -1.
long long PrefixedIndex(std::string_view key, std::string_view prefix) {
    if (key.size() <= prefix.size() || !EqualsNoCase(key.substr(0, prefix.size()), prefix))
        return -1;
    return PathIndex(key.substr(prefix.size()));
}

// The values of keys 0 to last in index order, as a lookup would find them (the first line of a
// key wins), each through take.
template <class Take>
void InIndexOrder(std::vector<std::pair<long long, std::string_view>>& numbered, int last,
                  Take&& take) {
    // Keys are nearly always in order.
    const auto byIndex = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(numbered.begin(), numbered.end(), byIndex))
        std::stable_sort(numbered.begin(), numbered.end(), byIndex);
    long long previous = -1;
    for (const auto& [index, value] : numbered) {
        if (index > last) break;
        if (index == previous) continue;
        previous = index;
        take(value);
    }
}

// Numbered key names ("0", "1", ... or "Kept0", ...) back to back in one buffer that is sized
// first and never moves, so that INI lines can point into it.
class KeyNames final {
public:
    KeyNames(std::string_view prefix, size_t count) {
        m_text.reserve(count * (prefix.size() + 7));
        std::vector<size_t> ends;
        ends.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            m_text += prefix;
            m_text += std::to_string(i);
            ends.push_back(m_text.size());
        }
        m_names.reserve(count);
        for (size_t i = 0, at = 0; i < count; at = ends[i], ++i)
            m_names.emplace_back(m_text.data() + at, ends[i] - at);
    }
    KeyNames(const KeyNames&) = delete;
    KeyNames& operator=(const KeyNames&) = delete;
    std::string_view operator[](size_t i) const { return m_names[i]; }

private:
    std::string m_text;
    std::vector<std::string_view> m_names;
};

}  // namespace

CSessionFile::CSessionFile(std::string path)
    : m_file(std::move(path), IniFile::FlushMode::RewriteTail) {}

std::string CSessionFile::SectionOf(std::string_view agent) {
    // The name exactly as the INI file keeps it (cut, on one line, trimmed), so that agents that
    // share a stored name are known to share its section.
    std::string name = CutToLength(agent, kMaxAgentLength);
    for (char& c : name)
        if (c == '\r' || c == '\n') c = ' ';
    return Trim(name);
}

void CSessionFile::StoreList(std::string_view agent, int database,
                             const std::vector<std::string>& paths) {
    const std::string section = SectionOf(agent);
    m_file.WriteInt(section, kDatabase, database);
    m_file.WriteInt(section, kListCount, static_cast<int>(paths.size()) - 1);
    m_file.WriteString(section, kUserAgent, section);
    for (size_t i = 0; i < paths.size(); ++i)
        m_file.WriteString(section, std::to_string(i), paths[i]);
}

bool CSessionFile::CollectRules(std::string_view section, StoredRules& rules, bool outside) {
    bool found = false;
    const bool collected = CollectLines(
        [&](auto&& lineVisit) { found = m_file.VisitSection(section, lineVisit); }, rules, outside);
    return found && collected;
}

void CSessionFile::NoteLine(const IniFile::Line& line, bool outside) {
    if (line.raw) return;
    const long long index = PathIndex(line.key);
    if (index >= 0) {
        m_numbered.emplace_back(index, line.value);
    } else if (const long long kept =
                   PrefixedIndex(line.key, outside ? kOutsidePrefix : kKeptPrefix);
               kept >= 0) {
        m_keptNumbered.emplace_back(kept, line.value);
    } else if (!m_haveListCount && EqualsNoCase(line.key, kListCount)) {
        m_listCount = line.value;
        m_haveListCount = true;
    } else if (!m_haveKeptCount && EqualsNoCase(line.key, outside ? kOutsideCount : kKeptCount)) {
        m_keptCount = line.value;
        m_haveKeptCount = true;
    }
}

bool CSessionFile::CollectNoted(StoredRules& rules) {
    m_paths.clear();
    m_kept.clear();
    const int last = IniFile::ParseInt(m_listCount, -1);
    rules.hasList = last >= 0;
    if (rules.hasList) {
        InIndexOrder(m_numbered, last, [this](std::string_view value) {
            // Cut, then trim: blanks before the cut must not end the path.
            const std::string_view path = TrimView(CutView(TrimView(value), kValueBuffer - 1));
            if (!path.empty()) m_paths.push_back(path);
        });
    }
    // A kept line is never cut: a shorter Allow pattern would let a crawler read more.
    InIndexOrder(m_keptNumbered, IniFile::ParseInt(m_keptCount, -1),
                 [this](std::string_view value) {
                     const std::string_view line = TrimView(value);
                     if (!line.empty()) m_kept.push_back(line);
                 });
    rules.paths = m_paths;
    rules.kept = m_kept;
    return rules.hasList || !m_kept.empty();
}

std::optional<std::vector<std::string>> CSessionFile::ReadList(std::string_view agent) {
    StoredRules rules;
    if (!CollectRules(SectionOf(agent), rules) || !rules.hasList) return std::nullopt;
    return std::vector<std::string>(rules.paths.begin(), rules.paths.end());
}

int CSessionFile::StoredCount(std::string_view agent) {
    return m_file.GetInt(SectionOf(agent), kListCount, -1);
}

int CSessionFile::UsedCount(std::string_view agent) {
    const std::string section = SectionOf(agent);
    const int count = m_file.GetInt(section, kListCount, -1);
    if (count >= 0) return count;
    StoredRules rules;
    return CollectRules(section, rules) ? 0 : -1;
}

std::vector<std::string> CSessionFile::KeptLines(std::string_view agent) {
    StoredRules rules;
    CollectRules(SectionOf(agent), rules);
    return std::vector<std::string>(rules.kept.begin(), rules.kept.end());
}

std::vector<std::string> CSessionFile::DocumentLines() {
    StoredRules rules;
    CollectRules(kDocumentSection, rules, true);
    return std::vector<std::string>(rules.kept.begin(), rules.kept.end());
}

void CSessionFile::Forget(std::string_view agent) {
    const std::string section = SectionOf(agent);
    if (m_file.GetInt(section, kKeptCount, -1) >= 0 ||
        (section == kDocumentSection && m_file.GetInt(section, kOutsideCount, -1) >= 0))
        m_file.WriteInt(section, kListCount, -1);
    else
        m_file.DeleteSection(section);
}

void CSessionFile::DropKeptLines(std::string_view agent) {
    const std::string section = SectionOf(agent);
    // Kept lines above KeptCount are never read, as the paths above ListCount are not.
    if (m_file.GetInt(section, kKeptCount, -1) >= 0) m_file.WriteInt(section, kKeptCount, -1);
}

void CSessionFile::ReplaceAll(const std::vector<LoadedAgent>& agents,
                              std::span<const std::string_view> documentLines) {
    // An agent's paths and kept lines are read from the parsed file's own arrays, group by
    // group: a large file's lines are not gathered into lists of their own first.
    const auto count = [](const LoadedAgent& agent, auto lines) {
        size_t n = 0;
        for (const RobotsGroup* group : agent.groups) n += (group->*lines).size();
        return n;
    };
    size_t longest = 0;
    size_t longestKept = 0;
    for (const LoadedAgent& agent : agents) {
        longest = std::max(longest, count(agent, &RobotsGroup::disallows));
        longestKept = std::max(longestKept, count(agent, &RobotsGroup::others));
    }
    const KeyNames number("", longest);
    const KeyNames kept(kKeptPrefix, longestKept);
    const KeyNames outside(kOutsidePrefix, documentLines.size());
    // The count key of a list of n lines: the number in the key name of its last line.
    const auto addCount = [](std::vector<IniFile::Line>& lines, const KeyNames& keys,
                             std::string_view prefix, std::string_view countKey, size_t n) {
        if (n > 0) lines.push_back({countKey, keys[n - 1].substr(prefix.size())});
    };
    // The document's own lines come first: they never change while the document is open, and
    // the session file is rewritten from the first section that changed. An empty agent's lines
    // join the same section.
    const size_t documentSections = documentLines.empty() ? 0 : 1;
    m_file.ReplaceSections(documentSections + agents.size(),
                           [&](size_t i, std::vector<IniFile::Line>& lines) -> std::string_view {
                               if (i < documentSections) {
                                   for (size_t k = 0; k < documentLines.size(); ++k)
                                       lines.push_back({outside[k], documentLines[k]});
                                   addCount(lines, outside, kOutsidePrefix, kOutsideCount,
                                            documentLines.size());
                                   lines.push_back({{}, {}, true});
                                   return kDocumentSection;
                               }
                               const LoadedAgent& agent = agents[i - documentSections];
                               lines.push_back({kUserAgent, agent.userAgent});
                               size_t paths = 0;
                               for (const RobotsGroup* group : agent.groups)
                                   for (const RobotsLine& path : group->disallows)
                                       lines.push_back({number[paths++], path.value});
                               addCount(lines, number, {}, kListCount, paths);
                               size_t keptLines = 0;
                               for (const RobotsGroup* group : agent.groups)
                                   for (const RobotsLine& line : group->others)
                                       lines.push_back({kept[keptLines++], line.value});
                               addCount(lines, kept, kKeptPrefix, kKeptCount, keptLines);
                               if (paths > 0 || keptLines > 0) lines.push_back({{}, {}, true});
                               return CutView(agent.name, kMaxAgentLength);
                           });
}

void CSessionFile::Reset() {
    m_file.RemoveFile();
}

bool CSessionFile::Flush() {
    return m_file.Path().empty() || m_file.Flush();
}
