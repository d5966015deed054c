/*
 * Reads robots.txt text into directives line by line: a comment is cut at "#", the line is
 * trimmed, and the name before the first ":" is mapped through DirectiveKindOf, which also accepts
 * a few misspellings. Lines without ":" go to ReadWithoutColon, which reads two-word lines as
 * directives and leaves every other line a NoColon directive. ProductToken reduces a User-agent
 * value to the part crawlers match. All returned views point into the text given, so that text
 * must outlive them.
 */
#include "rules/robots_directives.h"

#include <cstring>

#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "rules/robots_parser.h"

namespace {

// Letters, "-" and "_" make a product token in RFC 9309; digits count too, since crawlers such as
// 360Spider, MJ12bot and AI2Bot carry them in their names and would otherwise lose them (or share
// one token, "AI", with Ai2Bot-Dolma).
bool IsTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// Only text is folded; lower must already be in lower case.
bool EqualsLowerAscii(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

}  // namespace

RobotsDirective::Kind DirectiveKindOf(std::string_view name, bool& misspelt) {
    using Kind = RobotsDirective::Kind;
    misspelt = false;
    switch (RobotsFieldOf(name)) {
        case RobotsField::UserAgent:
            return Kind::UserAgent;
        case RobotsField::Allow:
            return Kind::Allow;
        case RobotsField::Disallow:
            return Kind::Disallow;
        default:
            break;
    }
    // Each typo is compared with name folded to ASCII lower case, so "UserAgent" matches. "user
    // agent" holds a blank, so it can match only a name taken from before a ":", never the single
    // first word that ReadWithoutColon passes.
    for (const std::string_view typo : {"useragent", "user agent"})
        if (EqualsLowerAscii(name, typo)) return misspelt = true, Kind::UserAgent;
    for (const std::string_view typo : {"dissallow", "dissalow", "disalow", "diasllow", "disallaw"})
        if (EqualsLowerAscii(name, typo)) return misspelt = true, Kind::Disallow;
    return Kind::Other;
}

bool ReadWithoutColon(std::string_view line, RobotsDirective& directive) {
    if (const size_t hash = line.find('#'); hash != std::string_view::npos)
        line = line.substr(0, hash);
    line = TrimView(line);
    // Example: "disallow /x # note" is cut to "disallow /x"; the blank at 8 gives the name
    // "disallow" and the value "/x".
    const size_t blank = line.find_first_of(" \t");
    if (blank == std::string_view::npos) return false;
    const std::string_view name = line.substr(0, blank);
    const std::string_view value = TrimView(line.substr(blank));
    // A single word fails above and a third word fails here: "disallow /a /b" is not read as a
    // directive.
    if (value.find_first_of(" \t") != std::string_view::npos) return false;
    bool misspelt = false;
    const RobotsDirective::Kind kind = DirectiveKindOf(name, misspelt);
    // On every false return the directive is left as the caller made it.
    if (kind == RobotsDirective::Kind::Other) return false;
    directive.kind = kind;
    directive.name = name;
    directive.value = value;
    directive.misspelt = misspelt;
    directive.missingColon = true;
    return true;
}

void ForEachRobotsLine(std::string_view text,
                       const std::function<void(int, std::string_view, size_t)>& lineFound) {
    ForEachTextLine(text, [&](int number, std::string_view line) {
        // The offset is the distance of the line's view from the start of text, so the views that
        // ForEachTextLine passes must lie inside text.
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
        bool misspelt = false;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            // Starts as NoColon with an empty name and the trimmed line as its value;
            // ReadWithoutColon overwrites it only when it recognises the line, so its result is
            // not needed.
            RobotsDirective directive{RobotsDirective::Kind::NoColon, {}, line, number};
            ReadWithoutColon(line, directive);
            directives.push_back(directive);
            return;
        }
        // Only the first ":" splits: "Allow: /a:b" keeps "/a:b" as the value.
        const std::string_view name = TrimView(line.substr(0, colon));
        const RobotsDirective::Kind kind = DirectiveKindOf(name, misspelt);
        // missingColon is false for every line that has a ":".
        directives.push_back(
            {kind, name, TrimView(line.substr(colon + 1)), number, false, misspelt});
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
