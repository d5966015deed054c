#include "rules/robots_parser.h"

#include <cstring>

#include "platform/strings.h"

std::vector<RobotsGroup> ParseRobotsTxt(std::string_view text) {
    std::vector<RobotsGroup> groups;
    bool inAgentRun = false;  // the last field line was a User-agent line
    int number = 0;
    const char* pos = text.data();
    const char* const end = text.data() + text.size();
    while (pos < end) {
        const char* eol = static_cast<const char*>(std::memchr(pos, '\n', end - pos));
        if (!eol) eol = end;
        const std::string_view line = TrimView(std::string_view(pos, eol - pos));
        pos = eol + 1;
        ++number;
        if (line.empty() || line.front() == '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view field = TrimView(line.substr(0, colon));
        const std::string_view value = line.substr(colon + 1);
        if (EqualsNoCase(field, "user-agent")) {
            if (!inAgentRun) groups.emplace_back();
            groups.back().agents.push_back({TrimView(value), number});
            inAgentRun = true;
        } else if (EqualsNoCase(field, "disallow")) {
            if (!groups.empty()) groups.back().disallows.push_back({value, number});
            inAgentRun = false;
        } else if (EqualsNoCase(field, "allow")) {
            inAgentRun = false;
        }
    }
    return groups;
}
