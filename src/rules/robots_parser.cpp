#include "rules/robots_parser.h"

#include <cstring>

#include "platform/strings.h"
#include "platform/text_encoding.h"

namespace {

enum class Field { Other, UserAgent, Disallow, Allow };

// Directive names are matched on their ASCII letters without regard to case, and nothing else:
// crawlers do not fold other characters, so neither may the editor.
bool IsName(std::string_view field, std::string_view lowerName) {
    if (field.size() != lowerName.size()) return false;
    for (size_t i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerName[i]) return false;
    }
    return true;
}

Field FieldOf(std::string_view field) {
    if (IsName(field, "user-agent")) return Field::UserAgent;
    if (IsName(field, "disallow")) return Field::Disallow;
    if (IsName(field, "allow")) return Field::Allow;
    return Field::Other;
}

struct GroupAt {
    size_t first = 0;      // its first agent line
    size_t disallows = 0;  // its first Disallow line
    size_t end = 0;
};

}  // namespace

ParsedRobots ParseRobotsTxt(std::string_view text) {
    ParsedRobots parsed;
    std::vector<GroupAt> at;
    bool inAgentRun = false;  // the last field line was a User-agent line
    int number = 0;
    text = SkipByteOrderMark(text);
    const char* pos = text.data();
    const char* const end = text.data() + text.size();
    // The next LF at or after pos (or end), kept across lines so that a file of lone CRs is
    // not searched to its end for every line.
    const char* lf = nullptr;
    while (pos < end) {
        // A line ends at LF, CR LF or a lone CR (RFC 9309), so no text after a CR stays on its
        // line.
        if (!lf || lf < pos) {
            lf = static_cast<const char*>(std::memchr(pos, '\n', end - pos));
            if (!lf) lf = end;
        }
        const char* eol = lf;
        const char* next = eol + 1;
        if (const void* cr = std::memchr(pos, '\r', eol - pos)) {
            eol = static_cast<const char*>(cr);
            next = eol + 1 < end && eol[1] == '\n' ? eol + 2 : eol + 1;
        }
        const std::string_view line = TrimView(std::string_view(pos, eol - pos));
        pos = next;
        ++number;
        if (line.empty() || line.front() == '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view value = line.substr(colon + 1);
        switch (FieldOf(TrimView(line.substr(0, colon)))) {
            case Field::UserAgent:
                if (!inAgentRun) at.push_back({parsed.lines.size(), 0, 0});
                parsed.lines.push_back({TrimView(value), number});
                at.back().disallows = at.back().end = parsed.lines.size();
                inAgentRun = true;
                break;
            case Field::Disallow:
                if (!at.empty()) {
                    parsed.lines.push_back({value, number});
                    at.back().end = parsed.lines.size();
                }
                inAgentRun = false;
                break;
            case Field::Allow:
                inAgentRun = false;
                break;
            case Field::Other:
                break;
        }
    }
    // The lines are all in place now: the groups can point into them.
    const std::span<const RobotsLine> lines(parsed.lines);
    parsed.groups.reserve(at.size());
    for (const GroupAt& g : at)
        parsed.groups.push_back({lines.subspan(g.first, g.disallows - g.first),
                                 lines.subspan(g.disallows, g.end - g.disallows)});
    return parsed;
}
