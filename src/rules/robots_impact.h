#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "rules/robots_matcher.h"

// What a change of a site's robots.txt does to its addresses: for each crawler, the addresses
// that the new text newly disallows or newly allows, and those that stay disallowed, each with
// the line that decides in the old text and in the new one.

enum class ImpactChange {
    NewlyDisallowed,
    NewlyAllowed,
    StillDisallowed,
};
// "newly-disallowed", "newly-allowed", "still-disallowed": the words of the command line and the
// report file.
const char* ImpactChangeName(ImpactChange change);

// One address of one crawler whose answer changes or stays disallowed.
struct ImpactRow {
    size_t agent = 0;  // into the crawlers of the check
    size_t url = 0;    // into the addresses asked about
    ImpactChange change = ImpactChange::StillDisallowed;
    CRobotsMatcher::Decision before;  // under the old text
    CRobotsMatcher::Decision after;   // under the new text
};

// An address in a crawler's list, with the deciding lines as RobotsVerdict::RuleText gives them
// ("line 9: Disallow: /private/", "no rule matches: allowed").
struct ImpactEntry {
    std::string url;
    std::string oldRule;
    std::string newRule;
};

// The addresses of one kind of change: all of them counted, the first ones listed.
struct ImpactList {
    size_t count = 0;
    std::vector<ImpactEntry> first;
};

struct CrawlerImpact {
    std::string agent;
    ImpactList newlyDisallowed;
    ImpactList newlyAllowed;
    ImpactList stillDisallowed;
};

struct ImpactReport {
    // How many addresses a list holds at most; its count goes on.
    static constexpr size_t kListLimit = 10000;

    size_t urls = 0;  // how many addresses were asked about
    std::vector<CrawlerImpact> crawlers;

    // Whether an address changes its answer for any crawler.
    bool Changes() const;
    // One line for the user: "Googlebot: 1,204 pages newly blocked; GPTBot: 3 pages newly
    // allowed", or that nothing changes.
    std::string VerdictText() const;
};

// The old and the new text, read once, asked about any number of address lists.
class CRobotsImpact final {
public:
    // agents: the crawlers to ask for, in the order of the report; "*" (any crawler that no group
    // names) is asked for first when it is missing. Names that differ only in case are one.
    CRobotsImpact(std::string_view oldText, std::string_view newText,
                  const std::vector<std::string>& agents);

    const std::vector<std::string>& Agents() const { return m_agents; }

    // Names the deciding lines of a side by their text and group ("Disallow: /drafts/ in the
    // group of User-agent: *") rather than their number: for rules the user does not see as they
    // are read, such as the document's generated text.
    void NameLinesByText(bool oldSide, bool newSide) {
        m_oldByText = oldSide;
        m_newByText = newSide;
    }

    // Calls found for every address whose answer changes or stays disallowed, the addresses in
    // their order and, for each, the crawlers in theirs. Each address is read once for all.
    void ForEachRow(const std::vector<std::string>& urls,
                    const std::function<void(const ImpactRow&)>& found) const;
    // The deciding line of a row's crawler under the old or the new text, as
    // RobotsVerdict::RuleText gives it.
    std::string OldRuleText(const ImpactRow& row) const;
    std::string NewRuleText(const ImpactRow& row) const;

    // The counts per crawler, with lists cut at listLimit addresses each.
    ImpactReport Report(const std::vector<std::string>& urls,
                        size_t listLimit = ImpactReport::kListLimit) const;
    // The full report as CSV (RFC 4180, CR LF line ends): a header, then one row per address
    // and crawler that changes or stays disallowed: agent, change, URL, old deciding line, new
    // deciding line. A field that a spreadsheet would read as a formula (it begins with "=",
    // "+", "-" or "@") is written with a "'" before it.
    void WriteCsv(const std::vector<std::string>& urls, std::ostream& out) const;

private:
    CRobotsMatcher m_old;
    CRobotsMatcher m_new;
    std::vector<std::string> m_agents;
    std::vector<CRobotsMatcher::Compiled> m_oldRules;
    std::vector<CRobotsMatcher::Compiled> m_newRules;
    std::vector<bool> m_sameRules;
    bool m_oldByText = false;
    bool m_newByText = false;
};

// The crawlers a check asks for when the user names none: "*", Googlebot, Bingbot, and each AI
// crawler of the list given (the shipped list's tokens) that a User-agent line of the new text
// names by its product token, without regard to case, in the list's order.
std::vector<std::string> DefaultImpactAgents(std::string_view newText,
                                             const std::vector<std::string>& aiCrawlers);

// The addresses of a plain list: one a line (LF, CR LF or CR), white space around it removed,
// empty lines and lines beginning with "#" left out.
std::vector<std::string> ReadUrlList(std::string_view text);

// 1204 as "1,204".
std::string FormatCount(size_t count);
