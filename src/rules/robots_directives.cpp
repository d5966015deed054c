#include "rules/robots_directives.h"

#include <cstring>

#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "rules/robots_parser.h"

namespace {

RobotsDirective::Kind KindOf(std::string_view name) {
    using Kind = RobotsDirective::Kind;
    switch (RobotsFieldOf(name)) {
        case RobotsField::UserAgent:
            return Kind::UserAgent;
        case RobotsField::Allow:
            return Kind::Allow;
        case RobotsField::Disallow:
            return Kind::Disallow;
        default:
            return Kind::Other;
    }
}

// Letters, "-" and "_" make a product token in RFC 9309; digits count too, since crawlers such as
// 360Spider, MJ12bot and AI2Bot carry them in their names and would otherwise lose them (or share
// one token, "AI", with Ai2Bot-Dolma).
bool IsTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

}  // namespace

void ForEachRobotsLine(std::string_view text,
                       const std::function<void(int, std::string_view, size_t)>& lineFound) {
    ForEachTextLine(text, [&](int number, std::string_view line) {
        lineFound(number, line, static_cast<size_t>(line.data() - text.data()));
    });
}

std::vector<RobotsDirective> ReadRobotsDirectives(std::string_view text) {
    std::vector<RobotsDirective> directives;
    ForEachRobotsLine(text, [&](int number, std::string_view line, size_t) {
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = TrimView(line);
        if (line.empty()) return;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            directives.push_back({RobotsDirective::Kind::NoColon, {}, line, number});
            return;
        }
        const std::string_view name = TrimView(line.substr(0, colon));
        directives.push_back({KindOf(name), name, TrimView(line.substr(colon + 1)), number});
    });
    return directives;
}

std::string_view ProductToken(std::string_view agent) {
    agent = TrimView(agent);
    // "*" counts only on its own: "*bot" names no crawler and is not the group for every one.
    if (!agent.empty() && agent.front() == '*')
        return agent.size() == 1 || agent[1] == ' ' || agent[1] == '\t' ? agent.substr(0, 1)
                                                                        : std::string_view();
    size_t n = 0;
    while (n < agent.size() && IsTokenChar(agent[n])) ++n;
    return agent.substr(0, n);
}
