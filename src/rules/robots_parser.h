#pragma once

#include <cstring>

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/text_encoding.h"

// One line of a robots.txt that the editor keeps: its value and its line number (from 1).
struct RobotsLine {
    std::string_view value;
    int line = 0;
};

// A group of a robots.txt: the user agents of consecutive User-agent lines, the Disallow lines
// that follow them and the group's other field lines, each in file order.
struct RobotsGroup {
    std::span<const RobotsLine> agents;     // trimmed
    std::span<const RobotsLine> disallows;  // the text after the first ":", as written
    std::span<const RobotsLine> others;     // whole lines, trimmed (Allow, Crawl-delay, ...)
};

// The groups of a robots.txt text, and the lines that belong to none. The values are views into
// the text; each kind of line of all groups is kept in one array, group after group.
struct ParsedRobots {
    std::vector<RobotsLine> agentLines;
    std::vector<RobotsLine> disallowLines;
    std::vector<RobotsLine> otherLines;
    std::vector<RobotsGroup> groups;
    // Whole lines, trimmed: every field line before the first User-agent line, and the Sitemap
    // and Host lines wherever they stand (IsSiteField).
    std::vector<RobotsLine> outside;
};

// The directives that the editor tells apart.
enum class RobotsField { Other, UserAgent, Disallow, Allow, Sitemap, Host };

// Sitemap and Host lines name the site, not a crawler's rules: they belong to no group, wherever
// they stand.
inline bool IsSiteField(RobotsField field) {
    return field == RobotsField::Sitemap || field == RobotsField::Host;
}

// The directive of a field name. Names are matched on their ASCII letters without regard to case,
// and nothing else: crawlers do not fold other characters, so neither may the editor.
RobotsField RobotsFieldOf(std::string_view fieldName);
// The directive of a whole line ("Allow: /x"), trimmed; nothing for a line that the parser skips
// (empty, a comment, no ":").
std::optional<RobotsField> RobotsFieldOfLine(std::string_view line);
// The field name of a whole line, trimmed; empty for a line without ":".
std::string_view RobotsFieldNameOfLine(std::string_view line);

// Reads a robots.txt text. Comments and lines without ":" are skipped. Consecutive User-agent
// lines form one group; a Disallow or Allow line ends the run of agents, so the next User-agent
// line starts a new group (other lines, Crawl-delay among them, do not: RFC 9309). Lines end at
// LF, CR LF or a lone CR; a byte-order mark at the start is skipped.
ParsedRobots ParseRobotsTxt(std::string_view text);

// Reads a robots.txt text as ParseRobotsTxt does, handing each group to group(const RobotsGroup&)
// as soon as it ends and each line outside every group to outside(const RobotsLine&) where it
// stands, all in file order. A group's spans are valid during the call only: a caller that is
// done with a group when it ends reads a large file without holding all its lines.
void ForEachRobotsGroup(std::string_view text,
                        const std::function<void(const RobotsGroup&)>& group,
                        const std::function<void(const RobotsLine&)>& outside);

// Calls lineFound(number, line) for every line of text: number from 1, the line a view into text
// without its end. Lines end at LF, CR LF or a lone CR (RFC 9309), so no text after a CR stays
// on its line; a byte-order mark at the start is not part of line 1. Inline: a large file has
// many lines.
template <class LineFound>
void ForEachTextLine(std::string_view text, LineFound&& lineFound) {
    text = SkipByteOrderMark(text);
    if (text.empty()) return;
    const char* pos = text.data();
    const char* const end = pos + text.size();
    const auto find = [end](const char* from, char c) {
        const void* at = std::memchr(from, c, static_cast<size_t>(end - from));
        return at ? static_cast<const char*>(at) : end;
    };
    // The next LF and the next CR at or after pos (or end). Each is searched for again only once
    // pos has passed it, so no byte is searched twice for either, whatever the line ends are.
    const char* lf = find(pos, '\n');
    const char* cr = find(pos, '\r');
    int number = 0;
    while (pos < end) {
        if (lf < pos) lf = find(pos, '\n');
        if (cr < pos) cr = find(pos, '\r');
        const char* const eol = cr < lf ? cr : lf;
        lineFound(++number, std::string_view(pos, static_cast<size_t>(eol - pos)));
        if (eol == end) break;
        pos = eol == cr && eol + 1 < end && eol[1] == '\n' ? eol + 2 : eol + 1;
    }
}
