#include "rules/session_file.h"

#include <algorithm>

#include "platform/strings.h"

namespace {

constexpr std::string_view kDatabase = "Database";
constexpr std::string_view kListCount = "ListCount";
constexpr std::string_view kUserAgent = "UserAgent";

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

bool CSessionFile::CollectList(std::string_view section,
                               std::vector<std::string_view>& paths) {
    bool found = false;
    const bool collected = CollectLines(
        [&](auto&& lineVisit) { found = m_file.VisitSection(section, lineVisit); }, paths);
    return found && collected;
}

void CSessionFile::NoteLine(const IniFile::Line& line, std::string_view& listCount,
                            bool& haveListCount) {
    if (line.raw) return;
    const long long index = PathIndex(line.key);
    if (index >= 0) {
        m_numbered.emplace_back(index, line.value);
    } else if (!haveListCount && EqualsNoCase(line.key, kListCount)) {
        listCount = line.value;
        haveListCount = true;
    }
}

bool CSessionFile::CollectNumbered(std::string_view listCount,
                                   std::vector<std::string_view>& paths) {
    const int last = IniFile::ParseInt(listCount, -1);
    if (last < 0) return false;
    // Keys are nearly always in order; the first line of a key wins, as a lookup would find it.
    const auto byIndex = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(m_numbered.begin(), m_numbered.end(), byIndex))
        std::stable_sort(m_numbered.begin(), m_numbered.end(), byIndex);
    long long previous = -1;
    for (const auto& [index, value] : m_numbered) {
        if (index > last) break;
        if (index == previous) continue;
        previous = index;
        // Cut, then trim: blanks before the cut must not end the path.
        const std::string_view path = TrimView(CutView(TrimView(value), kValueBuffer - 1));
        if (!path.empty()) paths.push_back(path);
    }
    return true;
}

std::optional<std::vector<std::string>> CSessionFile::ReadList(std::string_view agent) {
    std::vector<std::string_view> views;
    if (!CollectList(SectionOf(agent), views)) return std::nullopt;
    return std::vector<std::string>(views.begin(), views.end());
}

int CSessionFile::StoredCount(std::string_view agent) {
    return m_file.GetInt(SectionOf(agent), kListCount, -1);
}

void CSessionFile::Forget(std::string_view agent) { m_file.DeleteSection(SectionOf(agent)); }

void CSessionFile::ReplaceAll(const std::vector<LoadedAgent>& agents) {
    // The section names and the numbers of the keys, back to back in buffers that are sized
    // first and never move, so the lines can point into them.
    size_t longest = 0;
    size_t nameBytes = 0;
    for (const LoadedAgent& agent : agents) {
        longest = std::max(longest, agent.paths.size());
        nameBytes += std::min(agent.name.size(), kMaxAgentLength);
    }
    std::string numbers;
    std::vector<std::string_view> number;
    number.reserve(longest);
    numbers.reserve(longest * 7);
    for (size_t i = 0; i < longest; ++i) numbers += std::to_string(i);
    for (size_t i = 0, at = 0; i < longest; ++i) {
        const size_t digits = std::to_string(i).size();
        number.emplace_back(numbers.data() + at, digits);
        at += digits;
    }
    std::string names;
    names.reserve(nameBytes);

    // Every section's lines in one array; the sections point into it once it is complete.
    size_t lineCount = 0;
    for (const LoadedAgent& agent : agents) lineCount += agent.paths.size() + 3;
    std::vector<IniFile::Line> lines;
    lines.reserve(lineCount);
    std::vector<std::pair<size_t, size_t>> ranges;  // first line and count of each section
    ranges.reserve(agents.size());
    std::vector<IniFile::SectionLines> sections;
    sections.reserve(agents.size());
    for (const LoadedAgent& agent : agents) {
        const size_t at = names.size();
        names += CutView(agent.name, kMaxAgentLength);
        sections.push_back({std::string_view(names).substr(at), {}});
        const size_t first = lines.size();
        lines.push_back({kUserAgent, agent.userAgent});
        for (size_t i = 0; i < agent.paths.size(); ++i) lines.push_back({number[i], agent.paths[i]});
        if (!agent.paths.empty()) {
            lines.push_back({kListCount, number[agent.paths.size() - 1]});
            lines.push_back({{}, {}, true});
        }
        ranges.emplace_back(first, lines.size() - first);
    }
    for (size_t i = 0; i < sections.size(); ++i)
        sections[i].lines = std::span<const IniFile::Line>(lines).subspan(ranges[i].first, ranges[i].second);
    m_file.ReplaceSections(sections);
}

void CSessionFile::Reset() { m_file.RemoveFile(); }

bool CSessionFile::Flush() { return m_file.Path().empty() || m_file.Flush(); }
