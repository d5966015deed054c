#include "rules/robots_parser.h"

#include <cstdint>
#include <cstring>

#include "platform/strings.h"
#include "platform/text_encoding.h"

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

// Where a group's lines start in each array, and where they end.
struct GroupAt {
    size_t agents = 0, agentsEnd = 0;
    size_t disallows = 0, disallowsEnd = 0;
    size_t others = 0, othersEnd = 0;
};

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
    const size_t colon = line.find(':');
    return colon == std::string_view::npos ? std::string_view() : TrimView(line.substr(0, colon));
}

std::optional<RobotsField> RobotsFieldOfLine(std::string_view line) {
    line = TrimView(line);
    if (line.empty() || line.front() == '#' || line.find(':') == std::string_view::npos)
        return std::nullopt;
    return RobotsFieldOf(RobotsFieldNameOfLine(line));
}

ParsedRobots ParseRobotsTxt(std::string_view text) {
    ParsedRobots parsed;
    // A Disallow line takes at least ten bytes with its line end, so this never grows: the bulk
    // of a large file is never copied to a larger array, and what is reserved and never used is
    // never touched.
    parsed.disallowLines.reserve(text.size() / 10 + 1);
    std::vector<GroupAt> at;
    bool inAgentRun = false;  // the last rule line seen was a User-agent line
    ForEachTextLine(text, [&](int number, std::string_view raw) {
        const std::string_view line = TrimView(raw);
        if (line.empty() || line.front() == '#') return;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) return;
        const RobotsField field = RobotsFieldOf(TrimView(line.substr(0, colon)));
        if (field == RobotsField::UserAgent) {
            if (!inAgentRun) {
                const GroupAt g{parsed.agentLines.size(),    parsed.agentLines.size(),
                                parsed.disallowLines.size(), parsed.disallowLines.size(),
                                parsed.otherLines.size(),    parsed.otherLines.size()};
                at.push_back(g);
            }
            parsed.agentLines.push_back({TrimView(line.substr(colon + 1)), number});
            at.back().agentsEnd = parsed.agentLines.size();
            inAgentRun = true;
            return;
        }
        if (field == RobotsField::Disallow || field == RobotsField::Allow) inAgentRun = false;
        if (at.empty() || IsSiteField(field)) {
            parsed.outside.push_back({line, number});
        } else if (field == RobotsField::Disallow) {
            parsed.disallowLines.push_back({line.substr(colon + 1), number});
            at.back().disallowsEnd = parsed.disallowLines.size();
        } else {
            parsed.otherLines.push_back({line, number});
            at.back().othersEnd = parsed.otherLines.size();
        }
    });
    // The lines are all in place now: the groups can point into them.
    const std::span<const RobotsLine> agents(parsed.agentLines);
    const std::span<const RobotsLine> disallows(parsed.disallowLines);
    const std::span<const RobotsLine> others(parsed.otherLines);
    parsed.groups.reserve(at.size());
    for (const GroupAt& g : at)
        parsed.groups.push_back({agents.subspan(g.agents, g.agentsEnd - g.agents),
                                 disallows.subspan(g.disallows, g.disallowsEnd - g.disallows),
                                 others.subspan(g.others, g.othersEnd - g.others)});
    return parsed;
}
