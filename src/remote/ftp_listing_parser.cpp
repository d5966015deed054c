/*
 * Turns the bytes of a listing into entries one line at a time, dropping any line that no format
 * accepts. An MLSD line splits at its first blank into facts and name, and only the type fact is
 * read. A LIST line is tried as Unix ls -l, then as DOS; the Unix reader finds the date columns by
 * pattern, not position, and cuts the name from the raw line after them.
 */
#include "remote/ftp_listing_parser.h"

#include <cctype>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!IsDigit(c)) return false;
    return true;
}

bool IsDotName(std::string_view name) {
    return name == "." || name == "..";
}

// Calls fn with every line, without its CR LF or LF.
template <class Fn>
void ForEachLine(std::string_view bytes, Fn fn) {
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        fn(line);
        // Stepping past the LF means a final LF yields no empty last line, while "a\n\nb" passes
        // an empty line between a and b.
        pos = end + 1;
    }
}

// A whitespace-separated word of a line and where it ends.
struct Token {
    std::string_view text;
    size_t end = 0;
};

// Up to 12 words from the front of the line: enough to reach the date of any ls -l layout.
std::vector<Token> LeadingTokens(std::string_view line, size_t count) {
    std::vector<Token> tokens;
    size_t pos = 0;
    while (tokens.size() < count) {
        while (pos < line.size() && IsBlank(line[pos])) ++pos;
        if (pos >= line.size()) break;
        const size_t start = pos;
        while (pos < line.size() && !IsBlank(line[pos])) ++pos;
        // Each token keeps its end offset so that callers can cut the name from the line itself,
        // with its inner blanks intact.
        tokens.push_back({line.substr(start, pos - start), pos});
    }
    return tokens;
}

bool LooksLikeMonth(std::string_view text) {
    // Three to five letters or dots: "Jan" and "Jan." pass, "12" does not.
    if (text.size() < 3 || text.size() > 5) return false;
    for (char c : text)
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != '.') return false;
    return true;
}

bool LooksLikeDay(std::string_view text) {
    return text.size() <= 2 && AllDigits(text);
}

bool LooksLikeTimeOrYear(std::string_view text) {
    if (text.size() == 4 && AllDigits(text)) return true;
    const size_t colon = text.find(':');
    // Either four digits ("2020") or one or two digits, a colon and exactly two digits ("9:05",
    // "14:05"); "14:5" fails.
    return colon != std::string_view::npos && colon >= 1 && colon <= 2 &&
           AllDigits(text.substr(0, colon)) && text.size() - colon - 1 == 2 &&
           AllDigits(text.substr(colon + 1));
}

// The size column, or a device file's "major, minor" (the comma stays on the major).
bool LooksLikeSize(std::string_view text) {
    if (!text.empty() && text.back() == ',') text.remove_suffix(1);
    return AllDigits(text);
}

bool LooksLikeUnixMode(std::string_view text) {
    // A type letter from kTypes, then nine permission characters; anything after the tenth, as in
    // "drwxr-xr-x+", is not checked.
    if (text.size() < 10) return false;
    static constexpr std::string_view kTypes = "-dlbcpsD";
    if (kTypes.find(text[0]) == std::string_view::npos) return false;
    for (size_t i = 1; i < 10; ++i)
        if (std::string_view("rwxsStTl-").find(text[i]) == std::string_view::npos) return false;
    return true;
}

bool ParseUnixLine(std::string_view line, FtpListEntry& entry) {
    const std::vector<Token> tokens = LeadingTokens(line, 12);
    if (tokens.size() < 5 || !LooksLikeUnixMode(tokens[0].text)) return false;
    // The date is the first month-day-time run after a size: the columns before it vary (group
    // or not, names or numeric ids, a device's two numbers).
    for (size_t k = 2; k + 2 < tokens.size(); ++k) {
        if (!LooksLikeSize(tokens[k - 1].text) || !LooksLikeMonth(tokens[k].text) ||
            !LooksLikeDay(tokens[k + 1].text) || !LooksLikeTimeOrYear(tokens[k + 2].text))
            continue;
        // One blank separates the date from the name; any further blanks belong to the name.
        size_t start = tokens[k + 2].end;
        if (start < line.size()) ++start;
        // A line that ends right after the date has no name and is rejected.
        if (start >= line.size()) return false;
        std::string_view name = line.substr(start);
        const char type = tokens[0].text[0];
        entry = FtpListEntry{};
        if (type == 'l') {
            // The name is split at the first " -> ": "lib -> usr/lib" gives lib and usr/lib;
            // without an arrow the whole rest is the name and the target stays empty.
            const size_t arrow = name.find(" -> ");
            if (arrow != std::string_view::npos) {
                entry.linkTarget = std::string(name.substr(arrow + 4));
                name = name.substr(0, arrow);
            }
            entry.isLink = true;
            entry.isDirectory = true;
        } else {
            entry.isDirectory = type == 'd';
        }
        entry.name = std::string(name);
        entry.isDots = IsDotName(name);
        return true;
    }
    return false;
}

// 12-16-20 or 12-16-2020.
bool LooksLikeDosDate(std::string_view text) {
    if (text.size() != 8 && text.size() != 10) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 2 || i == 5;
        if (dash ? text[i] != '-' : !IsDigit(text[i])) return false;
    }
    return true;
}

// 02:00PM, 14:00.
bool LooksLikeDosTime(std::string_view text) {
    // A seven-character time ending in AM or PM loses that suffix, so "02:00PM" is checked as
    // "02:00"; "2:00PM" has six characters and fails.
    if (text.size() == 7 && (text.ends_with("AM") || text.ends_with("PM") || text.ends_with("am") ||
                             text.ends_with("pm")))
        text.remove_suffix(2);
    return text.size() == 5 && IsDigit(text[0]) && IsDigit(text[1]) && text[2] == ':' &&
           IsDigit(text[3]) && IsDigit(text[4]);
}

bool ParseDosLine(std::string_view line, FtpListEntry& entry) {
    const std::vector<Token> tokens = LeadingTokens(line, 3);
    if (tokens.size() < 3 || !LooksLikeDosDate(tokens[0].text) || !LooksLikeDosTime(tokens[1].text))
        return false;
    const bool directory = tokens[2].text == "<DIR>";
    // The third column must be <DIR> or an all-digit size; otherwise the line is not DOS.
    if (!directory && !AllDigits(tokens[2].text)) return false;
    size_t start = tokens[2].end;
    while (start < line.size() && IsBlank(line[start])) ++start;
    if (start >= line.size()) return false;
    entry = FtpListEntry{};
    entry.name = std::string(line.substr(start));
    entry.isDirectory = directory;
    entry.isDots = IsDotName(entry.name);
    return true;
}

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::vector<FtpListEntry> ParseMlsdListing(std::string_view bytes) {
    std::vector<FtpListEntry> entries;
    ForEachLine(bytes, [&](std::string_view line) {
        // The facts end at the first blank; the name is everything after that one blank.
        const size_t blank = line.find(' ');
        // A line without a blank, or with nothing after it, has no name and is dropped.
        if (blank == std::string_view::npos || blank + 1 >= line.size()) return;
        std::string_view facts = line.substr(0, blank);
        FtpListEntry entry;
        entry.name = std::string(line.substr(blank + 1));
        while (!facts.empty()) {
            size_t semicolon = facts.find(';');
            if (semicolon == std::string_view::npos) semicolon = facts.size();
            const std::string_view fact = facts.substr(0, semicolon);
            // When no semicolon is left, the whole remainder is consumed, which ends the loop;
            // otherwise the semicolon is skipped too. A trailing ";", as in "type=dir; docs",
            // leaves facts empty.
            facts.remove_prefix(semicolon == facts.size() ? semicolon : semicolon + 1);
            const size_t equals = fact.find('=');
            if (equals == std::string_view::npos) continue;
            // Facts without "=" and facts other than type are ignored; the fact name matches in
            // any letter case.
            if (!EqualsAsciiNoCase(fact.substr(0, equals), "type")) continue;
            const std::string_view type = fact.substr(equals + 1);
            if (EqualsAsciiNoCase(type, "dir")) {
                entry.isDirectory = true;
            } else if (EqualsAsciiNoCase(type, "cdir") || EqualsAsciiNoCase(type, "pdir")) {
                entry.isDirectory = true;
                entry.isDots = true;
            } else if (type.size() > 8 && EqualsAsciiNoCase(type.substr(0, 8), "OS.unix=")) {
                // OS.unix=slink:target or OS.unix=symlink: a link, offered as a directory.
                const std::string_view kind = type.substr(8);
                // For "type=OS.unix=slink:/usr/lib" the value is everything after the first "=",
                // so kind is "slink:/usr/lib" and the target "/usr/lib"; other OS.unix kinds leave
                // a plain file.
                if (kind.starts_with("slink") || kind.starts_with("symlink") ||
                    kind.starts_with("SLINK")) {
                    entry.isDirectory = true;
                    entry.isLink = true;
                    const size_t colon = kind.find(':');
                    if (colon != std::string_view::npos)
                        entry.linkTarget = std::string(kind.substr(colon + 1));
                }
            }
        }
        if (IsDotName(entry.name)) entry.isDots = true;
        entries.push_back(std::move(entry));
    });
    return entries;
}

std::vector<FtpListEntry> ParseListListing(std::string_view bytes) {
    std::vector<FtpListEntry> entries;
    ForEachLine(bytes, [&](std::string_view line) {
        FtpListEntry entry;
        // The Unix reader is tried first, DOS only when it refuses; lines such as "total 12" pass
        // neither and are left out.
        if (ParseUnixLine(line, entry) || ParseDosLine(line, entry))
            entries.push_back(std::move(entry));
    });
    return entries;
}
