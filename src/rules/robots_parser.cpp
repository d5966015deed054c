#include "rules/robots_parser.h"

#include <cstdint>
#include <cstring>

#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "rules/robots_directives.h"

namespace {

// Up to eight bytes as one word, those past count zero.
uint64_t Word(const char* bytes, size_t count) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, count);
    return word;
}

// Whether a field name is the lower-case name: its ASCII letters match in either case, every
// other byte only itself. The caller has checked the length. Eight bytes at a time: every line
// of a file is asked.
template <size_t N>
bool IsName(std::string_view field, const char (&lowerName)[N]) {
    constexpr size_t kLength = N - 1;
    static_assert(kLength <= 16);
    constexpr size_t kFirst = kLength < 8 ? kLength : 8;
    if (LowerAsciiWord(Word(field.data(), kFirst)) != Word(lowerName, kFirst)) return false;
    if constexpr (kLength > 8)
        return LowerAsciiWord(Word(field.data() + 8, kLength - 8)) ==
               Word(lowerName + 8, kLength - 8);
    return true;
}

// The directive of a line without ":" that Google reads as one ("disallow /x"), with its name and
// value; false for any other line.
bool SplitWithoutColon(std::string_view line, std::string_view& name, std::string_view& value,
                       RobotsField& field) {
    RobotsDirective directive;
    if (!ReadWithoutColon(line, directive)) return false;
    name = directive.name;
    value = directive.value;
    field = directive.kind == RobotsDirective::Kind::UserAgent ? RobotsField::UserAgent
            : directive.kind == RobotsDirective::Kind::Allow   ? RobotsField::Allow
                                                               : RobotsField::Disallow;
    return true;
}

// The field of a line that begins with the name of a rule or User-agent and its ":" with no blank
// between, as nearly every line of a large file does, found without a search for the ":"; colon
// becomes where it stands. Other for any other line, which the caller reads the long way.
RobotsField QuickField(std::string_view line, size_t& colon) {
    const auto is = [&]<size_t N>(const char(&lowerName)[N]) {
        constexpr size_t kLength = N - 1;
        if (line.size() <= kLength || line[kLength] != ':' ||
            !IsName(line.substr(0, kLength), lowerName))
            return false;
        colon = kLength;
        return true;
    };
    if (is("disallow")) return RobotsField::Disallow;
    if (is("user-agent")) return RobotsField::UserAgent;
    if (is("allow")) return RobotsField::Allow;
    return RobotsField::Other;
}

}  // namespace

RobotsField RobotsFieldOf(std::string_view field) {
    // The names differ in length, so the length picks the one name to compare with.
    switch (field.size()) {
        case 10:
            return IsName(field, "user-agent") ? RobotsField::UserAgent : RobotsField::Other;
        case 8:
            return IsName(field, "disallow") ? RobotsField::Disallow : RobotsField::Other;
        case 5:
            return IsName(field, "allow") ? RobotsField::Allow : RobotsField::Other;
        case 7:
            return IsName(field, "sitemap") ? RobotsField::Sitemap : RobotsField::Other;
        case 4:
            return IsName(field, "host") ? RobotsField::Host : RobotsField::Other;
        default:
            return RobotsField::Other;
    }
}

std::string_view RobotsFieldNameOfLine(std::string_view line) {
    line = TrimView(line);
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos) return TrimView(line.substr(0, colon));
    std::string_view name, value;
    RobotsField field = RobotsField::Other;
    return SplitWithoutColon(line, name, value, field) ? name : std::string_view();
}

std::optional<RobotsField> RobotsFieldOfLine(std::string_view line) {
    line = TrimView(line);
    if (line.empty() || line.front() == '#') return std::nullopt;
    if (line.find(':') == std::string_view::npos) {
        std::string_view name, value;
        RobotsField field = RobotsField::Other;
        if (SplitWithoutColon(line, name, value, field)) return field;
        return std::nullopt;
    }
    return RobotsFieldOf(RobotsFieldNameOfLine(line));
}

void RobotsGroupReader::EndGroup() {
    if (!m_inGroup) return;
    m_group(RobotsGroup{m_agents, m_disallows, m_others});
    m_agents.clear();
    m_disallows.clear();
    m_others.clear();
}

void RobotsGroupReader::Line(int number, std::string_view line, RobotsField field, size_t colon) {
    if (line.empty() || line.front() == '#') return;
    // The value as written after the ":", or the second word of a line without one.
    std::string_view value;
    if (field != RobotsField::Other) {
        value = line.substr(colon + 1);
    } else if (colon = line.find(':'); colon == std::string_view::npos) {
        // Google reads "disallow /x" as a rule: so does the editor, which would lose it otherwise.
        std::string_view name;
        if (!SplitWithoutColon(line, name, value, field)) return;
    } else {
        field = RobotsFieldOf(TrimView(line.substr(0, colon)));
        value = line.substr(colon + 1);
    }
    if (field == RobotsField::UserAgent) {
        if (!m_inAgentRun) {
            EndGroup();
            m_inGroup = true;
        }
        m_agents.push_back({TrimView(value), number});
        m_inAgentRun = true;
        return;
    }
    if (field == RobotsField::Disallow || field == RobotsField::Allow) m_inAgentRun = false;
    if (!m_inGroup || IsSiteField(field))
        m_outside({line, number});
    else if (field == RobotsField::Disallow)
        m_disallows.push_back({value, number});
    else
        m_others.push_back({line, number});
}

void RobotsGroupReader::Feed(std::string_view text, bool whole) {
    m_lines.Feed(text, whole, [this](int number, std::string_view raw) {
        const std::string_view line = TrimView(raw);
        size_t colon = 0;
        const RobotsField field = QuickField(line, colon);
        // A rule of the group being read, as most lines are, is kept here; the others take the
        // long way.
        if (field == RobotsField::Disallow && m_inGroup) {
            m_inAgentRun = false;
            m_disallows.push_back({line.substr(colon + 1), number});
            return;
        }
        Line(number, line, field, colon);
    });
    if (!whole) return;
    EndGroup();
    m_inGroup = false;
}

const char* RobotsGroupReader::Needed() const {
    // A group's agents come first in the text: its first agent is its earliest line.
    const char* needed = m_lines.Unread();
    if (needed && !m_agents.empty() && m_agents.front().value.data() < needed)
        needed = m_agents.front().value.data();
    return needed;
}

void RobotsGroupReader::Moved(const char* from, const char* to) {
    m_lines.Moved(from, to);
    for (std::vector<RobotsLine>* lines : {&m_agents, &m_disallows, &m_others})
        for (RobotsLine& line : *lines)
            line.value = std::string_view(to + (line.value.data() - from), line.value.size());
}

ParsedRobots ParseRobotsTxt(std::string_view text) {
    ParsedRobots parsed;
    // A Disallow line takes at least ten bytes with its line end, so this never grows: the bulk
    // of a large file is never copied to a larger array, and what is reserved and never used is
    // never touched.
    parsed.disallowLines.reserve(text.size() / 10 + 1);
    // Where each group's lines start in each array; the groups point into the arrays once all
    // lines are in place.
    struct GroupAt {
        size_t agents, disallows, others;
    };
    std::vector<GroupAt> at;
    RobotsGroupReader(
        [&](const RobotsGroup& group) {
            at.push_back(
                {parsed.agentLines.size(), parsed.disallowLines.size(), parsed.otherLines.size()});
            parsed.agentLines.insert(parsed.agentLines.end(), group.agents.begin(),
                                     group.agents.end());
            parsed.disallowLines.insert(parsed.disallowLines.end(), group.disallows.begin(),
                                        group.disallows.end());
            parsed.otherLines.insert(parsed.otherLines.end(), group.others.begin(),
                                     group.others.end());
        },
        [&](const RobotsLine& line) { parsed.outside.push_back(line); })
        .Feed(text, true);
    at.push_back({parsed.agentLines.size(), parsed.disallowLines.size(), parsed.otherLines.size()});
    const std::span<const RobotsLine> agents(parsed.agentLines);
    const std::span<const RobotsLine> disallows(parsed.disallowLines);
    const std::span<const RobotsLine> others(parsed.otherLines);
    parsed.groups.reserve(at.size() - 1);
    for (size_t g = 0; g + 1 < at.size(); ++g)
        parsed.groups.push_back(
            {agents.subspan(at[g].agents, at[g + 1].agents - at[g].agents),
             disallows.subspan(at[g].disallows, at[g + 1].disallows - at[g].disallows),
             others.subspan(at[g].others, at[g + 1].others - at[g].others)});
    return parsed;
}
