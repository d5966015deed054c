#include "web/robots_comparison.h"

#include <algorithm>
#include <unordered_set>

#include "rules/robots_directives.h"
#include "rules/robots_parser.h"

namespace {

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A rule line as it is shown: the usual spelling of a known field name, else the name as written.
std::string ShownLine(std::string_view name, std::string_view value) {
    static constexpr const char* kKnown[] = {"User-agent", "Disallow",    "Allow",
                                             "Sitemap",    "Crawl-delay", "Host"};
    std::string shown(name);
    for (const char* known : kKnown)
        if (LowerAscii(known) == LowerAscii(name)) shown = known;
    return value.empty() ? shown + ":" : shown + ": " + std::string(value);
}

// The lines of one agent, or of the site, in file order, each once.
struct LineSet {
    std::vector<std::string> shown;
    std::vector<std::string> keys;
    std::unordered_set<std::string> seen;

    void Add(std::string_view name, std::string_view value) {
        std::string key = LowerAscii(name) + ":" + std::string(value);
        if (!seen.insert(key).second) return;
        keys.push_back(std::move(key));
        shown.push_back(ShownLine(name, value));
    }
    // The shown lines whose keys other lacks.
    std::vector<std::string> Without(const LineSet& other) const {
        std::vector<std::string> lines;
        for (size_t i = 0; i < keys.size(); ++i)
            if (!other.seen.contains(keys[i])) lines.push_back(shown[i]);
        return lines;
    }
};

struct AgentRules {
    std::string name;
    std::string key;
    LineSet lines;
    bool outside = false;
};

// A robots.txt read as crawlers read it: its agents in order of first appearance (the lines
// before the first group under the empty key first), and its site lines.
struct ReadFile {
    std::vector<AgentRules> agents;
    LineSet siteLines;

    AgentRules& AgentOf(std::string_view name) {
        const std::string key = LowerAscii(name);
        for (AgentRules& agent : agents)
            if (agent.key == key && !agent.outside) return agent;
        agents.push_back({std::string(name), key, {}, false});
        return agents.back();
    }
};

ReadFile ReadForComparison(std::string_view text) {
    ReadFile file;
    // No agent's key holds a line end, so this one is never an agent's.
    file.agents.push_back({"", "\n", {}, true});
    // Indices into file.agents of the agents of the group being read; empty before the first.
    std::vector<size_t> group;
    bool inAgentRun = false;
    for (const RobotsDirective& directive : ReadRobotsDirectives(text)) {
        using Kind = RobotsDirective::Kind;
        if (directive.kind == Kind::NoColon) continue;
        if (directive.kind == Kind::UserAgent) {
            if (!inAgentRun) group.clear();
            inAgentRun = true;
            AgentRules& agent = file.AgentOf(directive.value);
            const size_t index = static_cast<size_t>(&agent - file.agents.data());
            if (std::find(group.begin(), group.end(), index) == group.end()) group.push_back(index);
            continue;
        }
        // A rule ends the run of agents; other lines (Crawl-delay) do not, as the editor reads.
        if (directive.kind == Kind::Allow || directive.kind == Kind::Disallow) inAgentRun = false;
        if (IsSiteField(RobotsFieldOf(directive.name))) {
            file.siteLines.Add(directive.name, directive.value);
        } else if (group.empty()) {
            file.agents.front().lines.Add(directive.name, directive.value);
        } else {
            for (const size_t index : group)
                file.agents[index].lines.Add(directive.name, directive.value);
        }
    }
    return file;
}

const AgentRules* Find(const ReadFile& file, const std::string& key) {
    for (const AgentRules& agent : file.agents)
        if (agent.key == key) return &agent;
    return nullptr;
}

void AddSection(std::vector<std::string>& lines, const std::string& title,
                const std::vector<std::string>& onlyLive,
                const std::vector<std::string>& onlyDocument) {
    if (!lines.empty()) lines.emplace_back();
    lines.push_back(title);
    if (!onlyLive.empty()) {
        lines.emplace_back("  Only in the live file:");
        for (const std::string& line : onlyLive) lines.push_back("    " + line);
    }
    if (!onlyDocument.empty()) {
        lines.emplace_back("  Only in your document:");
        for (const std::string& line : onlyDocument) lines.push_back("    " + line);
    }
}

}  // namespace

RobotsComparison CompareRobots(std::string_view live, std::string_view document) {
    const ReadFile liveFile = ReadForComparison(live);
    const ReadFile documentFile = ReadForComparison(document);
    RobotsComparison comparison;
    const LineSet none;
    const auto compare = [&](const AgentRules* inLive, const AgentRules* inDocument) {
        RobotsComparison::Agent agent;
        agent.name = inLive ? inLive->name : inDocument->name;
        agent.outside = inLive ? inLive->outside : inDocument->outside;
        agent.inLive = inLive != nullptr;
        agent.inDocument = inDocument != nullptr;
        const LineSet& liveLines = inLive ? inLive->lines : none;
        const LineSet& documentLines = inDocument ? inDocument->lines : none;
        agent.onlyLive = liveLines.Without(documentLines);
        agent.onlyDocument = documentLines.Without(liveLines);
        // An agent named on one side only differs even when its group has no rules.
        if (agent.inLive != agent.inDocument && !agent.outside) {
            comparison.agents.push_back(std::move(agent));
        } else if (!agent.onlyLive.empty() || !agent.onlyDocument.empty()) {
            comparison.agents.push_back(std::move(agent));
        }
    };
    for (const AgentRules& agent : liveFile.agents) compare(&agent, Find(documentFile, agent.key));
    for (const AgentRules& agent : documentFile.agents)
        if (!Find(liveFile, agent.key)) compare(nullptr, &agent);
    comparison.siteLinesOnlyLive = liveFile.siteLines.Without(documentFile.siteLines);
    comparison.siteLinesOnlyDocument = documentFile.siteLines.Without(liveFile.siteLines);
    return comparison;
}

std::vector<std::string> RobotsComparison::ReportLines() const {
    if (Matches()) return {kMatches};
    std::vector<std::string> lines;
    for (const Agent& agent : agents) {
        std::string title =
            agent.outside ? "Lines before the first User-agent line" : "User-agent: " + agent.name;
        if (!agent.inDocument)
            title += "  (only in the live file)";
        else if (!agent.inLive)
            title += "  (only in your document)";
        AddSection(lines, title, agent.onlyLive, agent.onlyDocument);
    }
    if (!siteLinesOnlyLive.empty() || !siteLinesOnlyDocument.empty())
        AddSection(lines, "Sitemap and Host lines", siteLinesOnlyLive, siteLinesOnlyDocument);
    return lines;
}
