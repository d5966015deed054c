#include "rules/session_file.h"

#include <algorithm>
#include <cassert>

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

// Whether key may name what name names without regard to case: false when its first byte is an
// ASCII character other than the first letter of name in either case. Such a first character
// folds to itself alone, so no folding of the rest can make the two agree; the full comparison
// is left for the keys that pass.
bool MayName(std::string_view key, std::string_view name) {
    if (key.empty() || name.empty()) return key.empty() == name.empty();
    const auto first = static_cast<unsigned char>(key.front());
    const auto wanted = static_cast<unsigned char>(name.front()) | 0x20;
    // Only letters become a letter when bit 0x20 is set.
    return first >= 0x80 || (first | 0x20) == wanted;
}

// Whether key and name are the same without regard to case.
bool IsKey(std::string_view key, std::string_view name) {
    return MayName(key, name) && EqualsNoCase(key, name);
}

// The index of a prefixed key ("Kept3" with the prefix "Kept"), or -1.
long long PrefixedIndex(std::string_view key, std::string_view prefix) {
    if (key.size() <= prefix.size() || !IsKey(key.substr(0, prefix.size()), prefix)) return -1;
    return CSessionFile::PathIndex(key.substr(prefix.size()));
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
    if (const long long kept = PrefixedIndex(line.key, outside ? kOutsidePrefix : kKeptPrefix);
        kept >= 0) {
        m_keptNumbered.emplace_back(kept, line.value);
    } else if (!m_haveListCount && IsKey(line.key, kListCount)) {
        m_listCount = line.value;
        m_haveListCount = true;
    } else if (!m_haveKeptCount && IsKey(line.key, outside ? kOutsideCount : kKeptCount)) {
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
            std::string_view path = TrimView(value);
            if (path.size() > kValueBuffer - 1) path = TrimView(CutView(path, kValueBuffer - 1));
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

CSessionFile::Snapshot CSessionFile::Save(std::span<const std::string> agents) {
    Snapshot snapshot;
    for (const std::string& agent : agents) {
        IniFile::SavedSection saved = m_file.SaveSection(SectionOf(agent));
        const bool seen = std::any_of(
            snapshot.sections.begin(), snapshot.sections.end(),
            [&](const IniFile::SavedSection& s) { return EqualsNoCase(s.name, saved.name); });
        if (!seen) snapshot.sections.push_back(std::move(saved));
    }
    return snapshot;
}

void CSessionFile::Restore(const Snapshot& snapshot) {
    m_file.RestoreSections(snapshot.sections);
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

void CSessionFile::Loader::KeyNames::MakeMore(size_t count) {
    for (size_t i = m_ends.size(); i < count; ++i) {
        m_text += m_prefix;
        m_text += std::to_string(i);
        m_ends.push_back(m_text.size());
    }
}

CSessionFile::Loader::Loader(CSessionFile& session)
    : m_builder(session.m_file), m_numbers(""), m_keptKeys(kKeptPrefix) {}

void CSessionFile::Loader::BuildLines(std::string_view userAgent) {
    const size_t paths = m_pathValues.size();
    const size_t kept = m_keptValues.size();
    m_numbers.Make(paths);
    m_keptKeys.Make(kept);
    m_lines.clear();
    m_lines.push_back({kUserAgent, userAgent});
    for (size_t i = 0; i < paths; ++i) m_lines.push_back({m_numbers[i], m_pathValues[i]});
    // The count key of a list of n lines: the number in the key name of its last line.
    if (paths > 0) m_lines.push_back({kListCount, m_numbers[paths - 1]});
    for (size_t i = 0; i < kept; ++i) m_lines.push_back({m_keptKeys[i], m_keptValues[i]});
    if (kept > 0) m_lines.push_back({kKeptCount, m_keptKeys[kept - 1].substr(kKeptPrefix.size())});
    if (paths > 0 || kept > 0) m_lines.push_back({{}, {}, true});
}

size_t CSessionFile::Loader::Add(size_t agent, std::string_view section, std::string_view userAgent,
                                 const RobotsGroup& group) {
    if (agent != npos) {
        // Named again: the lines wait for Finish, so that a file that names one agent in group
        // after group builds its section once, not once for each group.
        if (m_later.size() <= agent) m_later.resize(agent + 1);
        Later& later = m_later[agent];
        const auto keep = [this](std::vector<Piece>& pieces, std::string_view value) {
            pieces.push_back({m_laterText.size(), value.size()});
            m_laterText += value;
        };
        for (const RobotsLine& path : group.disallows) keep(later.paths, path.value);
        for (const RobotsLine& line : group.others) keep(later.kept, line.value);
        return agent;
    }
    // The lines as BuildLines lists them, written straight from the group.
    const size_t paths = group.disallows.size();
    const size_t kept = group.others.size();
    m_numbers.Make(paths);
    m_keptKeys.Make(kept);
    size_t bytes = kUserAgent.size() + userAgent.size() + m_numbers.Bytes(paths) +
                   m_keptKeys.Bytes(kept) + kListCount.size() + kKeptCount.size() +
                   (paths > 0 ? m_numbers[paths - 1].size() : 0) +
                   (kept > 0 ? m_keptKeys[kept - 1].size() : 0);
    for (const RobotsLine& path : group.disallows) bytes += path.value.size();
    for (const RobotsLine& line : group.others) bytes += line.value.size();
    const size_t count = 1 + paths + (paths > 0) + kept + (kept > 0) + (paths > 0 || kept > 0);
    // The values are lines of the file read, or the agent's name from one, and the name is a
    // section name: none holds a line break.
    assert(!HasLineBreak(userAgent) && !HasLineBreak(section));
    agent = m_builder.AddWritten(
        CutView(section, kMaxAgentLength), count, bytes, true,
        [&](IniFile::Builder::Writer& write) {
            write.Line(kUserAgent, userAgent);
            m_numbers.ForEach(paths, [&](std::string_view key, size_t i) {
                write.Line(key, group.disallows[i].value);
            });
            if (paths > 0) write.Line(kListCount, m_numbers[paths - 1]);
            m_keptKeys.ForEach(kept, [&](std::string_view key, size_t i) {
                write.Line(key, group.others[i].value);
            });
            if (kept > 0) write.Line(kKeptCount, m_keptKeys[kept - 1].substr(kKeptPrefix.size()));
            if (paths > 0 || kept > 0) write.Raw({});
        });
    m_counts.resize(agent + 1);
    m_counts[agent] = {group.disallows.size(), group.others.size()};
    return agent;
}

void CSessionFile::Loader::Finish(std::span<const std::string_view> documentLines) {
    // The agents named again, each section built once more with its later lines after those it
    // had: its paths, then its kept lines, each in file order.
    for (size_t agent = 0; agent < m_later.size(); ++agent) {
        const Later& later = m_later[agent];
        if (later.paths.empty() && later.kept.empty()) continue;
        const Counts& counts = m_counts[agent];
        m_builder.Lines(agent, m_before);
        // UserAgent, the paths, ListCount when there are paths, the kept lines.
        const size_t keptAt = 1 + counts.paths + (counts.paths > 0 ? 1 : 0);
        m_pathValues.clear();
        m_keptValues.clear();
        m_pathValues.reserve(counts.paths + later.paths.size());
        m_keptValues.reserve(counts.kept + later.kept.size());
        m_lines.reserve(m_pathValues.capacity() + m_keptValues.capacity() + 4);
        const std::string_view text = m_laterText;
        for (size_t i = 0; i < counts.paths; ++i) m_pathValues.push_back(m_before[1 + i].value);
        for (const Piece& p : later.paths) m_pathValues.push_back(text.substr(p.at, p.size));
        for (size_t i = 0; i < counts.kept; ++i) m_keptValues.push_back(m_before[keptAt + i].value);
        for (const Piece& p : later.kept) m_keptValues.push_back(text.substr(p.at, p.size));
        BuildLines(m_before.front().value);
        m_builder.Replace(agent, m_lines);
    }
    if (!documentLines.empty()) {
        // The section of the empty name, last: its Sitemap lines may follow every group. An
        // agent with the empty name has its lines there too.
        KeyNames outside(kOutsidePrefix);
        outside.Make(documentLines.size());
        const size_t position = m_builder.Find(kDocumentSection);
        m_lines.clear();
        if (position != npos) m_builder.Lines(position, m_lines);
        for (size_t i = 0; i < documentLines.size(); ++i)
            m_lines.push_back({outside[i], documentLines[i]});
        m_lines.push_back(
            {kOutsideCount, outside[documentLines.size() - 1].substr(kOutsidePrefix.size())});
        m_lines.push_back({{}, {}, true});
        if (position != npos)
            m_builder.Replace(position, m_lines);
        else
            m_builder.Add(kDocumentSection, m_lines);
    }
    m_builder.Finish();
}

void CSessionFile::Reset() {
    m_file.RemoveFile();
}

bool CSessionFile::Flush() {
    return m_file.Path().empty() || m_file.Flush();
}
