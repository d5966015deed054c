#include "rules/robots_parser.h"

#include <cstring>

#include "platform/strings.h"
#include "platform/text_encoding.h"

namespace {

bool IsName(std::string_view field, std::string_view lowerName) {
    if (field.size() != lowerName.size()) return false;
    for (size_t i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerName[i]) return false;
    }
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
    if (IsName(field, "user-agent")) return RobotsField::UserAgent;
    if (IsName(field, "disallow")) return RobotsField::Disallow;
    if (IsName(field, "allow")) return RobotsField::Allow;
    if (IsName(field, "sitemap")) return RobotsField::Sitemap;
    if (IsName(field, "host")) return RobotsField::Host;
    return RobotsField::Other;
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
