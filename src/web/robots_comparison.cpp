/*
 * Compares two robots.txt texts by their rules rather than their text, and turns the differences
 * into report lines. ReadForComparison reads each text into a ReadFile, which holds the lines
 * before any User-agent line, one LineSet per group, each agent with the groups that name it, and
 * the site lines. CompareRobots walks the live file's agents and then the agents found only in the
 * document. Agents whose group positions match on both sides share one Section, and every name and
 * line added passes through a Budget that caps the total. ReportLines prints the sections in that
 * order, then the site lines, then a note when the budget cut anything.
 */
#include "web/robots_comparison.h"

#include <cctype>
#include <unordered_map>
#include <unordered_set>

#include "rules/robots_directives.h"
#include "rules/robots_parser.h"

namespace {

// Folds only ASCII A to Z and leaves bytes of other scripts as written, so keys compare byte for
// byte.
std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A rule line as it is shown: the usual spelling of a known field name, else the name as written.
std::string ShownLine(std::string_view name, std::string_view value) {
    // The match ignores case, so "disallow" and "DISALLOW" are both shown as "Disallow", while an
    // unknown name such as "Noindex" stays as written; an empty value gives "Disallow:" with no
    // trailing space.
    static constexpr const char* kKnown[] = {"User-agent", "Disallow",    "Allow",
                                             "Sitemap",    "Crawl-delay", "Host"};
    std::string shown(name);
    for (const char* known : kKnown)
        if (LowerAscii(known) == LowerAscii(name)) shown = known;
    return value.empty() ? shown + ":" : shown + ": " + std::string(value);
}

// Lines in file order, each once.
struct LineSet {
    // Runs parallel to keys: shown[i] is the display form of keys[i].
    std::vector<std::string> shown;
    std::vector<std::string> keys;
    // Every key added so far; it lets AddKey drop a repeat and lets Without test membership
    // without a scan.
    std::unordered_set<std::string> seen;

    void Add(std::string_view name, std::string_view value) {
        // The key folds the name's case but keeps the value as written, so "disallow: /X" and
        // "Disallow: /X" are one line, while "/x" and "/X" are two.
        AddKey(LowerAscii(name) + ":" + std::string(value), [&] { return ShownLine(name, value); });
    }
    // makeShown runs only for a new key, so a repeated line builds no display string.
    template <class Shown>
    void AddKey(std::string key, Shown&& makeShown) {
        // A key that is already present keeps its first place, so the order is the order of first
        // appearance.
        if (!seen.insert(key).second) return;
        keys.push_back(std::move(key));
        shown.push_back(makeShown());
    }
    // The shown lines whose keys other lacks.
    std::vector<std::string> Without(const LineSet& other) const {
        // Keeps this set's order; e.g. this = {disallow:/a, allow:/b} and other = {allow:/b} give
        // ["Disallow: /a"].
        std::vector<std::string> lines;
        for (size_t i = 0; i < keys.size(); ++i)
            if (!other.seen.contains(keys[i])) lines.push_back(shown[i]);
        return lines;
    }
};

// A robots.txt read as crawlers read it. The rules are kept once per group, not once per agent,
// so that a group of many agents costs no more than its lines.
struct ReadFile {
    struct Agent {
        std::string name;
        std::vector<size_t> groups;  // every group that names the agent, in file order
    };
    // Lines that come before any User-agent line.
    LineSet outside;
    // One LineSet for each run of consecutive User-agent lines together with the lines that follow
    // it.
    std::vector<LineSet> groups;
    std::vector<Agent> agents;                           // in order of first appearance
    std::unordered_map<std::string, size_t> agentIndex;  // by the agent's key
    // Lines whose field IsSiteField accepts, taken from anywhere in the file and kept apart from
    // every group.
    LineSet siteLines;

    // key must already be folded with LowerAscii, as agentIndex keys are; the result is null when
    // the file names no such agent.
    const Agent* Find(const std::string& key) const {
        const auto found = agentIndex.find(key);
        return found == agentIndex.end() ? nullptr : &agents[found->second];
    }
    // The rules of an agent: its one group's, or those of all its groups together (made in
    // scratch).
    const LineSet& RulesOf(const Agent* agent, LineSet& scratch) const {
        // A missing agent compares as an empty rule set, so every rule on the other side shows as
        // found only there.
        static const LineSet kNone;
        if (!agent) return kNone;
        // With one group, its own LineSet is returned and nothing is copied.
        if (agent->groups.size() == 1) return groups[agent->groups.front()];
        // With several groups, their lines are merged in group order and a line found in two
        // groups counts once. scratch is overwritten on each call, so the returned reference holds
        // only until the next call that uses the same scratch.
        scratch = {};
        for (const size_t group : agent->groups)
            for (size_t i = 0; i < groups[group].keys.size(); ++i)
                scratch.AddKey(groups[group].keys[i], [&] { return groups[group].shown[i]; });
        return scratch;
    }
};

// inAgentRun stays true across consecutive User-agent lines, so "User-agent: a", "User-agent: b",
// "Disallow: /" yields one group that names both a and b.
ReadFile ReadForComparison(std::string_view text) {
    ReadFile file;
    bool inAgentRun = false;
    for (const RobotsDirective& directive : ReadRobotsDirectives(text)) {
        using Kind = RobotsDirective::Kind;
        // A line without a colon carries no rule and is left out.
        if (directive.kind == Kind::NoColon) continue;
        if (directive.kind == Kind::UserAgent) {
            // The first User-agent line after a rule opens a new group, whose index is
            // groups.size() - 1 below.
            if (!inAgentRun) file.groups.emplace_back();
            inAgentRun = true;
            const auto [at, added] =
                file.agentIndex.try_emplace(LowerAscii(directive.value), file.agents.size());
            if (added) file.agents.push_back({std::string(directive.value), {}});
            std::vector<size_t>& groups = file.agents[at->second].groups;
            // An agent named twice in one run gets that group once; an agent named again in a
            // later group gets both indices, in file order.
            if (groups.empty() || groups.back() != file.groups.size() - 1)
                groups.push_back(file.groups.size() - 1);
            continue;
        }
        // A rule ends the run of agents; other lines (Crawl-delay) do not, as the editor reads.
        if (directive.kind == Kind::Allow || directive.kind == Kind::Disallow) inAgentRun = false;
        // Site fields never join a group, even inside one; other lines before the first User-agent
        // line go to outside.
        if (IsSiteField(RobotsFieldOf(directive.name)))
            file.siteLines.Add(directive.name, directive.value);
        else if (file.groups.empty())
            file.outside.Add(directive.name, directive.value);
        else
            file.groups.back().Add(directive.name, directive.value);
    }
    return file;
}

// Which groups of each file name an agent: agents alike in this differ alike.
std::string SignatureOf(const ReadFile::Agent* live, const ReadFile::Agent* document) {
    // e.g. an agent in live groups 0 and 2 and document group 1 gives "0,2,|1,|", and one absent
    // from the document gives "0,2,||". Agents with equal signatures have equal rule sets on each
    // side, so their differences are equal too.
    std::string signature;
    for (const ReadFile::Agent* agent : {live, document}) {
        if (agent)
            for (const size_t group : agent->groups) signature += std::to_string(group) + ",";
        signature += "|";
    }
    return signature;
}

// Keeps at most kMaxLines names and lines in all; what does not fit is left out and noted.
class Budget {
public:
    // m_left counts the names and lines still allowed; cut is kept in the comparison so that the
    // report can note it.
    explicit Budget(RobotsComparison& comparison) : m_comparison(comparison) {}
    bool Spent() const { return m_comparison.cut; }
    // Keeps only the first m_left lines; e.g. with 3 left and 5 lines, 3 stay, cut is set and
    // m_left becomes 0.
    void Take(std::vector<std::string>& lines) {
        if (lines.size() > m_left) {
            lines.resize(m_left);
            m_comparison.cut = true;
        }
        m_left -= lines.size();
    }
    bool TakeOne() {
        // Asking when nothing is left sets cut even if no list was trimmed; once cut is set, every
        // later TakeOne refuses.
        if (m_left == 0) m_comparison.cut = true;
        if (Spent()) return false;
        --m_left;
        return true;
    }

private:
    RobotsComparison& m_comparison;
    size_t m_left = RobotsComparison::kMaxLines;
};

// A blank line separates sections. Titles come first, then each side's lines, indented under that
// side's heading; a side with no lines gets no heading.
void AddSection(std::vector<std::string>& lines, const std::vector<std::string>& titles,
                const std::vector<std::string>& onlyLive,
                const std::vector<std::string>& onlyDocument, std::string_view other) {
    if (!lines.empty()) lines.emplace_back();
    lines.insert(lines.end(), titles.begin(), titles.end());
    if (!onlyLive.empty()) {
        lines.push_back("  Only in " + std::string(other) + ":");
        for (const std::string& line : onlyLive) lines.push_back("    " + line);
    }
    if (!onlyDocument.empty()) {
        lines.emplace_back("  Only in your document:");
        for (const std::string& line : onlyDocument) lines.push_back("    " + line);
    }
}

}  // namespace

// Sections come in this order: the lines outside any group, the live agents in order of first
// appearance, the agents only in the document, and last the site lines; each step stops once the
// budget is spent.
RobotsComparison CompareRobots(std::string_view live, std::string_view document) {
    const ReadFile liveFile = ReadForComparison(live);
    const ReadFile documentFile = ReadForComparison(document);
    RobotsComparison comparison;
    Budget budget(comparison);

    RobotsComparison::Section outside;
    // With both flags true, the section belongs to neither side alone.
    outside.outside = outside.inLive = outside.inDocument = true;
    outside.onlyLive = liveFile.outside.Without(documentFile.outside);
    outside.onlyDocument = documentFile.outside.Without(liveFile.outside);
    // Pushed only when it differs, since any section makes Matches false.
    if (!outside.onlyLive.empty() || !outside.onlyDocument.empty()) {
        budget.Take(outside.onlyLive);
        budget.Take(outside.onlyDocument);
        comparison.sections.push_back(std::move(outside));
    }

    // The section of each signature already compared; kSame for agents that do not differ.
    constexpr size_t kSame = static_cast<size_t>(-1);
    std::unordered_map<std::string, size_t> sectionOf;
    LineSet liveScratch, documentScratch;
    // The first agent with a signature is compared, and its section index, or kSame, is recorded.
    // A later agent with that signature only adds its name to that section, or adds nothing when
    // the entry is kSame.
    const auto compare = [&](const ReadFile::Agent* inLive, const ReadFile::Agent* inDocument) {
        // At least one side is non-null: the loops pass either a live agent or an agent found only
        // in the document.
        const std::string& name = inLive ? inLive->name : inDocument->name;
        const auto [at, added] = sectionOf.try_emplace(SignatureOf(inLive, inDocument), kSame);
        if (!added) {
            // Each extra name costs one unit of the budget.
            if (at->second != kSame && budget.TakeOne())
                comparison.sections[at->second].agents.push_back(name);
            return;
        }
        const LineSet& liveRules = liveFile.RulesOf(inLive, liveScratch);
        const LineSet& documentRules = documentFile.RulesOf(inDocument, documentScratch);
        RobotsComparison::Section section;
        section.inLive = inLive != nullptr;
        section.inDocument = inDocument != nullptr;
        section.onlyLive = liveRules.Without(documentRules);
        section.onlyDocument = documentRules.Without(liveRules);
        // An agent named on one side only differs even when its group has no rules.
        if (section.inLive == section.inDocument && section.onlyLive.empty() &&
            section.onlyDocument.empty())
            return;
        // The name costs one unit. When it does not fit, the section is dropped and cut is set,
        // which ends both loops.
        if (!budget.TakeOne()) return;
        section.agents.push_back(name);
        budget.Take(section.onlyLive);
        budget.Take(section.onlyDocument);
        // Recorded only here, so a signature whose agents do not differ keeps kSame.
        at->second = comparison.sections.size();
        comparison.sections.push_back(std::move(section));
    };
    for (const ReadFile::Agent& agent : liveFile.agents) {
        if (budget.Spent()) break;
        // The document is searched with the folded name, so agents match without regard to case.
        compare(&agent, documentFile.Find(LowerAscii(agent.name)));
    }
    for (const ReadFile::Agent& agent : documentFile.agents) {
        if (budget.Spent()) break;
        // Agents that the live file also names were already compared in the first loop.
        if (!liveFile.Find(LowerAscii(agent.name))) compare(nullptr, &agent);
    }
    // Site lines are compared only while budget remains.
    if (!budget.Spent()) {
        comparison.siteLinesOnlyLive = liveFile.siteLines.Without(documentFile.siteLines);
        comparison.siteLinesOnlyDocument = documentFile.siteLines.Without(liveFile.siteLines);
        budget.Take(comparison.siteLinesOnlyLive);
        budget.Take(comparison.siteLinesOnlyDocument);
    }
    return comparison;
}

std::vector<std::string> RobotsComparison::ReportLines(std::string_view other) const {
    // With no difference the report is one sentence: kMatches for the default name, otherwise
    // other with its first letter raised, e.g. "this version" gives "This version matches your
    // document.".
    if (Matches()) {
        if (other == "the live file") return {kMatches};
        std::string line = std::string(other) + " matches your document.";
        line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
        return {line};
    }
    std::vector<std::string> lines;
    for (const Section& section : sections) {
        std::vector<std::string> titles;
        // The outside section names no agent, so this is its only title.
        if (section.outside) titles.emplace_back("Lines before the first User-agent line");
        for (const std::string& agent : section.agents) {
            titles.push_back("User-agent: " + agent);
            // The agents of one section share a signature, so they share which sides name them.
            if (!section.inDocument)
                titles.back() += "  (only in " + std::string(other) + ")";
            else if (!section.inLive)
                titles.back() += "  (only in your document)";
        }
        AddSection(lines, titles, section.onlyLive, section.onlyDocument, other);
    }
    if (!siteLinesOnlyLive.empty() || !siteLinesOnlyDocument.empty())
        AddSection(lines, {"Sitemap and Host lines"}, siteLinesOnlyLive, siteLinesOnlyDocument,
                   other);
    if (cut) {
        lines.emplace_back();
        // The limit counts names and lines together, as Budget does.
        lines.push_back("More differences follow: only the first " + std::to_string(kMaxLines) +
                        " agents and lines are listed.");
    }
    return lines;
}
