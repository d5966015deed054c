#pragma once

#include <functional>
#include <string_view>
#include <vector>

// One line of a robots.txt as a crawler reads it (RFC 9309): a comment runs from "#" to the end
// of its line, and the name and the value around the first ":" are trimmed. The views point into
// the text that was read.
struct RobotsDirective {
    enum class Kind {
        UserAgent,
        Allow,
        Disallow,
        Other,    // any other name: Sitemap, Crawl-delay, or one no crawler knows
        NoColon,  // text without a ":", which crawlers skip
    };
    Kind kind = Kind::Other;
    std::string_view name;   // empty for NoColon
    std::string_view value;  // for NoColon the whole line without its comment
    int line = 0;            // from 1
    // Read as Google reads a line that forgot its ":": two words, the name and the value
    // ("disallow /x").
    bool missingColon = false;
    // The name is a misspelling that Google reads as the directive ("useragent", "dissallow").
    bool misspelt = false;
};

// The directive of a field name as crawlers read it: the names without regard to case of their
// ASCII letters, and the misspellings that Google accepts for User-agent ("useragent",
// "user agent") and Disallow ("dissallow", "dissalow", "disalow", "diasllow", "disallaw"), told in
// misspelt.
RobotsDirective::Kind DirectiveKindOf(std::string_view name, bool& misspelt);
// A line without ":" as Google reads it: two words, the first the name of User-agent, Allow or
// Disallow (or a misspelling Google accepts), the second the value; a comment after them does not
// count. Fills kind, name, value, misspelt and missingColon of directive; false for any other
// line.
bool ReadWithoutColon(std::string_view line, RobotsDirective& directive);

// Calls lineFound(number, line, offset) for every line of text: number from 1, the line without
// its end, and the offset of its first byte in text. Lines end at LF, CR LF or a lone CR, as the
// editor's own reading splits them; a UTF-8 byte-order mark at the start is not part of line 1.
void ForEachRobotsLine(std::string_view text,
                       const std::function<void(int, std::string_view, size_t)>& lineFound);

// Every line of text that holds more than white space and a comment, in file order. A line
// without ":" that holds exactly two words, the first a directive's name, is read as that
// directive with the second word as its value, as Google reads it.
std::vector<RobotsDirective> ReadRobotsDirectives(std::string_view text);

// The product token of a User-agent value or of a crawler's name: "*" for the value "*", else
// the leading letters, digits, "-" and "_" ("Googlebot/2.1" gives "Googlebot"); empty when there
// are none.
std::string_view ProductToken(std::string_view agent);
