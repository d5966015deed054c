/*
 * Compares the answers of two robots.txt texts for a list of addresses, crawler by crawler. The
 * constructor compiles each crawler's rules from both texts with "*" first, and notes which
 * crawlers' rules came out the same. ForEachRow decides every address for every crawler and passes
 * on only the rows where at least one side disallows. Report counts those rows by crawler and kind
 * of change, keeping the first few with their deciding lines, while WriteCsv writes every row.
 * DefaultImpactAgents and ReadUrlList supply the crawler and address lists.
 */
#include "rules/robots_impact.h"

#include <algorithm>
#include <unordered_map>

#include "platform/strings.h"
#include "rules/robots_directives.h"

namespace {

constexpr std::string_view kAnyCrawler = "*";

// Folds ASCII letters only: "GPTBot/1.0" gives "gptbot".
std::string LowerToken(std::string_view agent) {
    std::string token(ProductToken(agent));
    for (char& c : token)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return token;
}

std::string CountOf(size_t count, const char* what) {
    // Example: CountOf(1, "checked") gives "1 page checked"; CountOf(1500, "checked") gives "1,500
    // pages checked".
    return FormatCount(count) + (count == 1 ? " page " : " pages ") + what;
}

// A field of a CSV row (RFC 4180): quoted when it holds a comma, a quote or a line end, its
// quotes doubled; one that would start a spreadsheet formula behind a "'".
void WriteCsvField(std::ostream& out, std::string_view field) {
    std::string text;
    // A field starting with "=", "+", "-" or "@" gets a leading "'": "=SUM(A1)" becomes
    // "'=SUM(A1)", and "-1" becomes "'-1".
    if (!field.empty() && std::string_view("=+-@").find(field.front()) != std::string_view::npos)
        text += '\'';
    text += field;
    // The test runs after the prefix is added; a"b is written as "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        out << text;
        return;
    }
    out << '"';
    for (const char c : text) {
        if (c == '"') out << '"';
        out << c;
    }
    out << '"';
}

}  // namespace

const char* ImpactChangeName(ImpactChange change) {
    switch (change) {
        case ImpactChange::NewlyDisallowed:
            return "newly-disallowed";
        case ImpactChange::NewlyAllowed:
            return "newly-allowed";
        case ImpactChange::StillDisallowed:
            // Falls through to the shared return, so every value has a name.
            break;
    }
    return "still-disallowed";
}

std::string FormatCount(size_t count) {
    std::string digits = std::to_string(count);
    // Inserting from the end keeps the earlier positions valid: 1234567 becomes "1234,567", then
    // "1,234,567".
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
    return digits;
}

bool ImpactReport::Changes() const {
    // Rows that were disallowed before and after do not count as a change.
    return std::any_of(crawlers.begin(), crawlers.end(), [](const CrawlerImpact& crawler) {
        return crawler.newlyDisallowed.count != 0 || crawler.newlyAllowed.count != 0;
    });
}

std::string ImpactReport::VerdictText() const {
    // Tested first, so an empty address list is never reported as "Nothing changes".
    if (urls == 0) return "No pages were checked.";
    if (!Changes()) {
        return "Nothing changes: every page keeps its answer for every crawler checked (" +
               CountOf(urls, "checked") + ").";
    }
    std::string text;
    for (const CrawlerImpact& crawler : crawlers) {
        // A crawler with only still-disallowed rows is left out. A crawler with both kinds reads,
        // for example, "Googlebot: 3 pages newly blocked, 1 page newly allowed".
        if (crawler.newlyDisallowed.count == 0 && crawler.newlyAllowed.count == 0) continue;
        if (!text.empty()) text += "; ";
        text += crawler.agent == kAnyCrawler ? "Any other crawler (*)" : crawler.agent;
        text += ": ";
        if (crawler.newlyDisallowed.count != 0)
            text += CountOf(crawler.newlyDisallowed.count, "newly blocked");
        if (crawler.newlyDisallowed.count != 0 && crawler.newlyAllowed.count != 0) text += ", ";
        if (crawler.newlyAllowed.count != 0)
            text += CountOf(crawler.newlyAllowed.count, "newly allowed");
    }
    return text;
}

CRobotsImpact::CRobotsImpact(std::string_view oldText, std::string_view newText,
                             const std::vector<std::string>& agents)
    : m_old(oldText), m_new(newText) {
    // "*" is always at index 0. A later agent already in the list by EqualsNoCase, "*" included,
    // is skipped.
    m_agents.emplace_back(kAnyCrawler);
    for (const std::string& agent : agents) {
        const bool known = std::any_of(m_agents.begin(), m_agents.end(), [&](const std::string& a) {
            return EqualsNoCase(a, agent);
        });
        if (!known) m_agents.push_back(agent);
    }
    // Each crawler's groups are found and compiled once for every address.
    for (const std::string& agent : m_agents) {
        // m_oldRules, m_newRules and m_sameRules run parallel to m_agents, one entry per agent
        // index.
        m_oldRules.push_back(m_old.ForAgent(agent));
        m_newRules.push_back(m_new.ForAgent(agent));
        // When this is true, ForEachRow reuses the old decision for the new side instead of
        // deciding again.
        m_sameRules.push_back(m_oldRules.back().SameRules(m_newRules.back()));
    }
}

void CRobotsImpact::ForEachRow(const std::vector<std::string>& urls,
                               const std::function<void(const ImpactRow&)>& found) const {
    // One normalized path for every crawler and both texts, in one buffer for all addresses.
    CRobotsMatcher::Path path;
    ImpactRow row;
    for (size_t u = 0; u < urls.size(); ++u) {
        path.Assign(urls[u]);
        for (size_t a = 0; a < m_agents.size(); ++a) {
            row.before = m_oldRules[a].Decide(path);
            // A crawler whose rules the change left alone gets the same answers.
            row.after = m_sameRules[a] ? row.before : m_newRules[a].Decide(path);
            if (row.before.allowed && row.after.allowed) continue;
            // One row object is reused for every callback, so a caller that keeps a row must copy
            // it.
            row.agent = a;
            row.url = u;
            // Allowed before only gives NewlyDisallowed; allowed after only gives NewlyAllowed;
            // disallowed on both sides gives StillDisallowed.
            row.change = row.before.allowed  ? ImpactChange::NewlyDisallowed
                         : row.after.allowed ? ImpactChange::NewlyAllowed
                                             : ImpactChange::StillDisallowed;
            found(row);
        }
    }
}

std::string CRobotsImpact::OldRuleText(const ImpactRow& row) const {
    // at() throws std::out_of_range for an agent index beyond the list.
    const CRobotsMatcher::Compiled& rules = m_oldRules.at(row.agent);
    return m_oldByText ? rules.Verdict(row.before).RuleInGroupText() : rules.RuleText(row.before);
}

std::string CRobotsImpact::NewRuleText(const ImpactRow& row) const {
    const CRobotsMatcher::Compiled& rules = m_newRules.at(row.agent);
    return m_newByText ? rules.Verdict(row.after).RuleInGroupText() : rules.RuleText(row.after);
}

ImpactReport CRobotsImpact::Report(const std::vector<std::string>& urls, size_t listLimit) const {
    ImpactReport report;
    report.urls = urls.size();
    for (const std::string& agent : m_agents) report.crawlers.push_back({agent, {}, {}, {}});
    // Many addresses share a deciding line: each line's text is made once per crawler and side.
    using Texts = std::unordered_map<int64_t, std::string>;
    std::vector<Texts> oldTexts(m_agents.size()), newTexts(m_agents.size());
    const auto textOf = [](Texts& texts, const CRobotsMatcher::Decision& decision,
                           const auto& make) -> const std::string& {
        // Packs the rule and the reason into one key: rule 5 with reason 2 gives 42. Keys stay
        // distinct only while reason values are below 8.
        const int64_t key = int64_t{decision.rule} * 8 + static_cast<int64_t>(decision.reason);
        auto found = texts.find(key);
        // make runs only on the first miss, so each deciding line's text is built once per crawler
        // and side.
        if (found == texts.end()) found = texts.emplace(key, make()).first;
        return found->second;
    };
    ForEachRow(urls, [&](const ImpactRow& row) {
        CrawlerImpact& crawler = report.crawlers[row.agent];
        ImpactList& list = row.change == ImpactChange::NewlyDisallowed ? crawler.newlyDisallowed
                           : row.change == ImpactChange::NewlyAllowed  ? crawler.newlyAllowed
                                                                       : crawler.stillDisallowed;
        ++list.count;
        // The count keeps rising past listLimit, but only the first listLimit rows are kept; with
        // a listLimit of 0 none are kept.
        if (list.first.size() < listLimit)
            list.first.push_back(
                {urls[row.url],
                 textOf(oldTexts[row.agent], row.before, [&] { return OldRuleText(row); }),
                 textOf(newTexts[row.agent], row.after, [&] { return NewRuleText(row); })});
    });
    return report;
}

void CRobotsImpact::WriteCsv(const std::vector<std::string>& urls, std::ostream& out) const {
    // A header row, then one row per changed or still-disallowed pair; every line ends in CR LF.
    out << "agent,change,url,old deciding line,new deciding line\r\n";
    ForEachRow(urls, [&](const ImpactRow& row) {
        // The agent, change and address are each followed by ",". The two rule texts are built
        // anew for every row here, with no cache as in Report.
        for (const std::string_view field :
             {std::string_view(m_agents[row.agent]), std::string_view(ImpactChangeName(row.change)),
              std::string_view(urls[row.url])}) {
            WriteCsvField(out, field);
            out << ',';
        }
        WriteCsvField(out, OldRuleText(row));
        out << ',';
        WriteCsvField(out, NewRuleText(row));
        out << "\r\n";
    });
}

std::vector<std::string> DefaultImpactAgents(std::string_view newText,
                                             const std::vector<std::string>& aiCrawlers) {
    // "*", Googlebot and Bingbot are always checked; AI crawlers are added to these.
    std::vector<std::string> agents = {std::string(kAnyCrawler), "Googlebot", "Bingbot"};
    std::vector<std::string> named;
    for (const RobotsDirective& d : ReadRobotsDirectives(newText))
        if (d.kind == RobotsDirective::Kind::UserAgent) named.push_back(LowerToken(d.value));
    for (const std::string& crawler : aiCrawlers) {
        const std::string token = LowerToken(crawler);
        if (token.empty() || token == kAnyCrawler) continue;
        // An AI crawler is added only when the new text names its token in a User-agent line:
        // "GPTBot/1.0" needs a group whose token is "gptbot".
        if (std::find(named.begin(), named.end(), token) == named.end()) continue;
        const bool listed = std::any_of(agents.begin(), agents.end(), [&](const std::string& a) {
            return LowerToken(a) == token;
        });
        // The crawler's full name is added, not its token, and only once per token.
        if (!listed) agents.push_back(crawler);
    }
    return agents;
}

std::vector<std::string> ReadUrlList(std::string_view text) {
    std::vector<std::string> urls;
    ForEachRobotsLine(text, [&](int, std::string_view line, size_t) {
        line = TrimView(line);
        // Lines that are blank or start with "#" after trimming are skipped; every other line is
        // taken as an address without further checks.
        if (!line.empty() && line.front() != '#') urls.emplace_back(line);
    });
    return urls;
}
