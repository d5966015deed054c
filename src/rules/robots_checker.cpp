/*
 * Checks robots.txt bytes in two passes. The first runs over raw lines, for bytes that are not
 * UTF-8 and for the line where the read limit falls. The second runs over the directives that
 * ReadRobotsDirectives yields, numbering the user-agent groups as it goes, and finds misspellings,
 * agents with blanks, agents named by more than one group, rules outside any group, rule paths
 * crawlers ignore and unknown directive names. Findings are appended in the order the checks run,
 * then stably sorted by line.
 */
#include "rules/robots_checker.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "platform/text_encoding.h"
#include "rules/robots_directives.h"

namespace {

// Directives that some crawler reads beyond the three that decide access.
bool IsKnownOtherName(std::string_view name) {
    static constexpr std::array<std::string_view, 7> kNames = {
        "sitemap", "crawl-delay", "host", "clean-param", "request-rate", "visit-time", "noindex"};
    // Folds only ASCII letters, so "Crawl-Delay" and "SITEMAP" both count as known.
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return std::find(kNames.begin(), kNames.end(), lower) != kNames.end();
}

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

const char* DirectiveName(RobotsDirective::Kind kind) {
    switch (kind) {
        case RobotsDirective::Kind::UserAgent:
            return "User-agent";
        case RobotsDirective::Kind::Allow:
            return "Allow";
        // CheckSpelling calls this only for UserAgent, Allow and Disallow directives, so the
        // default here stands for Disallow.
        default:
            return "Disallow";
    }
}

// What Google's leniency hides: a line without ":" or a misspelt name, which Google reads as the
// directive and other crawlers skip.
void CheckSpelling(const RobotsDirective& d, std::vector<RobotsFinding>& findings) {
    const std::string meant = DirectiveName(d.kind);
    // The two flags are independent: "useragent Googlebot" with no ":" sets both and gives two
    // findings for one line.
    if (d.missingColon)
        findings.push_back({d.line, "no \":\" after " + Quoted(d.name) + "; Google reads the line as " +
                                        Quoted(meant + ": " + std::string(d.value)) +
                                        ", other crawlers ignore it: add the \":\""});
    if (d.misspelt)
        findings.push_back({d.line, Quoted(d.name) + " is a misspelling of " + Quoted(meant) +
                                        "; Google reads it as " + meant +
                                        ", other crawlers ignore the line"});
}

}  // namespace

std::vector<RobotsFinding> CheckRobotsText(std::string_view bytes) {
    std::vector<RobotsFinding> findings;
    // Set by the line pass; read only when the file exceeds the limit.
    int limitLine = 0;

    ForEachRobotsLine(bytes, [&](int number, std::string_view line, size_t offset) {
        if (!IsValidUtf8(line))
            findings.push_back(
                {number, "bytes that are not UTF-8; crawlers read the file as UTF-8"});
        // The first byte beyond the limit lies in the last line that starts at or before it.
        if (offset <= kRobotsReadLimit) limitLine = number;
    });
    // std::to_string does no grouping: a file of 600000 bytes reads "(600000 bytes)".
    if (bytes.size() > kRobotsReadLimit)
        findings.push_back({limitLine, "the file is larger than 500 KiB (" +
                                           std::to_string(bytes.size()) +
                                           " bytes); crawlers may stop reading here"});

    using Kind = RobotsDirective::Kind;
    bool seenAgent = false;
    // seenAgent stays true after the first User-agent line. inAgentRun holds only while User-agent
    // lines follow one another, so "User-agent: a", "User-agent: b", "Disallow: /" make one group,
    // and the next User-agent line after a rule opens group 2. Other and NoColon lines leave it
    // unchanged.
    bool inAgentRun = false;
    int group = 0;
    struct FirstGroup {
        int group;
        int line;
    };
    // try_emplace keeps the first group and line seen for each token; later sightings only compare
    // against it.
    std::unordered_map<std::string, FirstGroup> firstGroupOf;  // by lower-case product token
    for (const RobotsDirective& d : ReadRobotsDirectives(bytes)) {
        switch (d.kind) {
            case Kind::UserAgent: {
                CheckSpelling(d, findings);
                if (!inAgentRun) ++group;
                seenAgent = inAgentRun = true;
                std::string token(ProductToken(d.value));
                // The value is already trimmed, so a blank here lies inside it: "Googlebot News"
                // is reported with token "Googlebot", while "* x" gives "*" and is not.
                if (d.value.find_first_of(" \t") != std::string_view::npos && !token.empty() &&
                    token != "*")
                    findings.push_back({d.line, "the user agent " + Quoted(d.value) +
                                                    " holds a blank; crawlers match only its "
                                                    "product token " +
                                                    Quoted(token)});
                // A value with no token ("*bot", "/x") still opened or joined a group above, but
                // has nothing to compare across groups.
                if (token.empty()) break;
                for (char& c : token)
                    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
                const auto [first, isNew] =
                    firstGroupOf.try_emplace(token, FirstGroup{group, d.line});
                // The same token twice in one run ("Googlebot" then "googlebot/2.1" on the next
                // line) shares the group and gives nothing; in two separate runs it is reported,
                // naming the first line.
                if (!isNew && first->second.group != group)
                    findings.push_back({d.line, "another group for " + Quoted(d.value) +
                                                    " (the first is at line " +
                                                    std::to_string(first->second.line) +
                                                    "); crawlers merge them into one"});
                break;
            }
            case Kind::Allow:
            case Kind::Disallow:
                CheckSpelling(d, findings);
                // A rule ends the run of User-agent lines, so the next User-agent line starts a
                // new group.
                inAgentRun = false;
                if (!seenAgent) {
                    findings.push_back(
                        {d.line, "a rule before the first User-agent line; crawlers ignore it"});
                } else if (!d.value.empty() && d.value.front() != '/' && d.value.front() != '*') {
                    findings.push_back({d.line, "the path " + Quoted(d.value) +
                                                    " does not begin with \"/\" or \"*\"; "
                                                    "crawlers ignore this rule"});
                }
                break;
            case Kind::Other:
                if (!IsKnownOtherName(d.name))
                    findings.push_back({d.line, Quoted(d.name) +
                                                    " is not a directive that crawlers know; "
                                                    "they ignore the line"});
                break;
            // Only lines that ReadWithoutColon did not take keep this kind; those it read became
            // User-agent, Allow or Disallow directives with missingColon set.
            case Kind::NoColon:
                findings.push_back(
                    {d.line, "no \":\" after the directive's name; crawlers ignore the line"});
                break;
        }
    }
    // Stable, so the findings of one line keep the order their checks ran: the UTF-8 finding comes
    // before any finding about the same line's directive.
    std::stable_sort(
        findings.begin(), findings.end(),
        [](const RobotsFinding& a, const RobotsFinding& b) { return a.line < b.line; });
    return findings;
}
