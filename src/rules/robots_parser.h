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
// (empty, a comment, no ":" unless it is two words that Google reads as a directive: "allow /x").
std::optional<RobotsField> RobotsFieldOfLine(std::string_view line);
// The field name of a whole line, trimmed; empty for a line without ":" (but for the first word
// of a two-word line that Google reads as a directive).
std::string_view RobotsFieldNameOfLine(std::string_view line);

// Reads a robots.txt text. Comments and lines without ":" are skipped, but for a line of two
// words whose first is a User-agent, Allow or Disallow name (or a misspelling Google accepts),
// which is read as Google reads it: "disallow /x" as "Disallow: /x". Consecutive User-agent
// lines form one group; a Disallow or Allow line ends the run of agents, so the next User-agent
// line starts a new group (other lines, Crawl-delay among them, do not: RFC 9309). Lines end at
// LF, CR LF or a lone CR; a byte-order mark at the start is skipped.
ParsedRobots ParseRobotsTxt(std::string_view text);

// Splits a text into lines as it arrives, as ForEachTextLine does for a whole one. Feed is given
// the text read so far each time, or the part of it from Unread() on, and whether it is whole; it
// calls lineFound(number, line) for every line that has ended since, and for the last line once
// the text is whole. Text that moves is told with Moved.
class TextLines final {
public:
    template <class LineFound>
    void Feed(std::string_view text, bool whole, LineFound&& lineFound);
    // The first byte not yet handed over in a line; nullptr before the start is known.
    const char* Unread() const { return m_pos; }
    // The text fed from Unread() on has moved from from to to.
    void Moved(const char* from, const char* to) {
        if (!m_started) return;
        for (const char** p : {&m_pos, &m_lf, &m_cr, &m_end}) *p = to + (*p - from);
    }

private:
    // The next LF or CR at or after from, or end.
    static const char* Next(const char* from, const char* end, char c) {
        const void* at = std::memchr(from, c, static_cast<size_t>(end - from));
        return at ? static_cast<const char*>(at) : end;
    }

    bool m_started = false;
    const char* m_pos = nullptr;  // the start of the next line
    // The next LF and the next CR at or after m_pos, or m_end when there is none before it. Each
    // is searched for again only once m_pos has passed it or more text has come, so no byte is
    // searched twice for either, whatever the line ends are.
    const char* m_lf = nullptr;
    const char* m_cr = nullptr;
    const char* m_end = nullptr;  // the end of the text fed so far
    int m_number = 0;
};

// Reads robots.txt groups as ParseRobotsTxt does, from a text that arrives piece by piece: each
// group goes to group(const RobotsGroup&) as soon as it ends, while its lines are still in the
// cache, and each line outside every group to outside(const RobotsLine&) where it stands, all in
// file order. The spans and views handed over point into the text fed, valid during the call.
// Feed is given the text read so far, or the part of it from Needed() on: the text of the group
// being read must stay until it ends, and may move (told with Moved).
class RobotsGroupReader final {
public:
    RobotsGroupReader(std::function<void(const RobotsGroup&)> group,
                      std::function<void(const RobotsLine&)> outside)
        : m_group(std::move(group)), m_outside(std::move(outside)) {}
    // Reads the lines that have ended in the text read so far; once the text is whole, the last
    // line and the last group too.
    void Feed(std::string_view text, bool whole);
    // The first byte of the text fed that is still needed; nullptr for all of it.
    const char* Needed() const;
    // The text fed from Needed() on has moved from from to to.
    void Moved(const char* from, const char* to);

private:
    // A line (trimmed) other than a Disallow line of a group; field and colon as the quick look
    // at its first word found them (Other when it told nothing).
    void Line(int number, std::string_view line, RobotsField field, size_t colon);
    void EndGroup();

    std::function<void(const RobotsGroup&)> m_group;
    std::function<void(const RobotsLine&)> m_outside;
    TextLines m_lines;
    // The lines of the group being read, handed over when it ends.
    std::vector<RobotsLine> m_agents;
    std::vector<RobotsLine> m_disallows;
    std::vector<RobotsLine> m_others;
    bool m_inGroup = false;
    bool m_inAgentRun = false;  // the last rule line seen was a User-agent line
};

template <class LineFound>
void TextLines::Feed(std::string_view text, bool whole, LineFound&& lineFound) {
    if (!m_started) {
        // A byte-order mark is known once three bytes are there.
        if (text.size() < 3 && !whole) return;
        m_started = true;
        m_pos = SkipByteOrderMark(text).data();
        m_lf = m_cr = m_end = m_pos;
    }
    const char* const end = text.data() + text.size();
    if (m_lf == m_end) m_lf = Next(m_end, end, '\n');
    if (m_cr == m_end) m_cr = Next(m_end, end, '\r');
    m_end = end;
    while (m_pos < end) {
        if (m_lf < m_pos) m_lf = Next(m_pos, end, '\n');
        if (m_cr < m_pos) m_cr = Next(m_pos, end, '\r');
        const char* const eol = m_cr < m_lf ? m_cr : m_lf;
        // A line that has not ended yet, or a CR that an LF may follow, waits for more text.
        if (!whole && (eol == end || (eol == m_cr && eol + 1 == end))) return;
        lineFound(++m_number, std::string_view(m_pos, static_cast<size_t>(eol - m_pos)));
        if (eol == end) {
            m_pos = end;
            break;
        }
        m_pos = eol == m_cr && eol + 1 < end && eol[1] == '\n' ? eol + 2 : eol + 1;
    }
    // All is read: what comes next is searched from the end, and nothing points before m_pos.
    if (m_lf < m_pos) m_lf = end;
    if (m_cr < m_pos) m_cr = end;
}

// Calls lineFound(number, line) for every line of text: number from 1, the line a view into text
// without its end. Lines end at LF, CR LF or a lone CR (RFC 9309), so no text after a CR stays
// on its line; a byte-order mark at the start is not part of line 1. Inline: a large file has
// many lines.
template <class LineFound>
void ForEachTextLine(std::string_view text, LineFound&& lineFound) {
    TextLines().Feed(text, true, lineFound);
}
