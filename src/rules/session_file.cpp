#include "rules/session_file.h"

#include <algorithm>
#include <deque>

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
    return CutToLength(agent, kMaxAgentLength);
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
    // One pass over the section: its ListCount and its numbered keys, each key's first line.
    std::string_view listCount;
    bool haveListCount = false;
    std::vector<std::pair<long long, std::string_view>> numbered;
    const bool found = m_file.VisitSection(section, [&](const IniFile::Line& line) {
        if (line.raw) return;
        const long long index = PathIndex(line.key);
        if (index >= 0) {
            numbered.emplace_back(index, line.value);
        } else if (!haveListCount && EqualsNoCase(line.key, kListCount)) {
            listCount = line.value;
            haveListCount = true;
        }
    });
    if (!found) return false;
    const int last = IniFile::ParseInt(listCount, -1);
    if (last < 0) return false;
    // Keys are nearly always in order; the first line of a key wins, as a lookup would find it.
    if (!std::is_sorted(numbered.begin(), numbered.end(),
                        [](const auto& a, const auto& b) { return a.first < b.first; }))
        std::stable_sort(numbered.begin(), numbered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    long long previous = -1;
    for (const auto& [index, value] : numbered) {
        if (index > last) break;
        if (index == previous) continue;
        previous = index;
        const std::string_view path = CutView(TrimView(value), kValueBuffer - 1);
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
    std::vector<IniFile::SectionLines> sections;
    sections.reserve(agents.size());
    // The texts that the lines point to; a deque never moves what it holds.
    std::deque<std::string> texts;
    for (const LoadedAgent& agent : agents) {
        texts.push_back(SectionOf(agent.name));
        IniFile::SectionLines& section = sections.emplace_back();
        section.name = texts.back();
        section.lines.reserve(agent.paths.size() + 3);
        section.lines.push_back({kUserAgent, agent.userAgent});
        for (size_t i = 0; i < agent.paths.size(); ++i) {
            texts.push_back(std::to_string(i));
            section.lines.push_back({texts.back(), agent.paths[i]});
        }
        if (!agent.paths.empty()) {
            texts.push_back(std::to_string(agent.paths.size() - 1));
            section.lines.push_back({kListCount, texts.back()});
            section.lines.push_back({{}, {}, true});
        }
    }
    m_file.ReplaceSections(sections);
}

void CSessionFile::Reset() { m_file.RemoveFile(); }

bool CSessionFile::Flush() { return m_file.Path().empty() || m_file.Flush(); }
