// robots.txt writer: whatever the session file holds, every agent with stored rules comes out as
// one group that a crawler reads back with exactly its paths and its kept lines, the lines
// outside every group stay outside, and no value leaves its line.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/strings.h"
#include "rules/robots_parser.h"
#include "rules/robots_writer.h"
#include "rules/session_file.h"

namespace {

struct AgentRules {
    std::string name;
    bool hasList;
    std::vector<std::string> paths;
    std::vector<std::string> kept;  // those a group can hold
};

// A kept line that the writer puts in its agent's group.
bool IsGroupLine(std::string_view line) {
    const std::optional<RobotsField> field = RobotsFieldOfLine(line);
    return field && *field != RobotsField::UserAgent && *field != RobotsField::Disallow &&
           *field != RobotsField::Sitemap && *field != RobotsField::Host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The input is the session file itself: names, keys and values of any kind.
    fuzz::WriteScratch("session.ini", input);
    CSessionFile session(fuzz::ScratchDir() + "session.ini");
    // And a commit of the input's texts, the first being the agent.
    const std::vector<std::string_view> parts = fuzz::SplitAtNul(input);
    if (parts.size() > 1)
        session.StoreList(parts[0], 1, std::vector<std::string>(parts.begin() + 1, parts.end()));

    std::vector<AgentRules> lists;
    session.ForEachStoredList([&](const CSessionFile::StoredRules& rules) {
        AgentRules agent{std::string(rules.name),
                         rules.hasList,
                         std::vector<std::string>(rules.paths.begin(), rules.paths.end()),
                         {}};
        for (const std::string_view line : rules.kept)
            if (IsGroupLine(line)) agent.kept.emplace_back(line);
        lists.push_back(std::move(agent));
    });
    size_t outsideLines = 0;
    for (const std::string& line : session.DocumentLines()) {
        const std::optional<RobotsField> field = RobotsFieldOfLine(line);
        if (field && *field != RobotsField::UserAgent) ++outsideLines;
    }
    const std::string text = CRobotsWriter::BuildRobotsText("# H", session, "\n");
    FUZZ_CHECK(!text.ends_with("\n"));

    const ParsedRobots parsed = ParseRobotsTxt(text);
    const std::vector<RobotsGroup>& groups = parsed.groups;
    // The session file keeps every name and value on its line: no CR reaches the text.
    FUZZ_CHECK(std::count(text.begin(), text.end(), '\r') == 0);
    FUZZ_CHECK(groups.size() == lists.size());
    FUZZ_CHECK(parsed.outside.size() == outsideLines);
    for (size_t i = 0; i < groups.size(); ++i) {
        const RobotsGroup& group = groups[i];
        const AgentRules& agent = lists[i];
        FUZZ_CHECK(group.agents.size() == 1);
        FUZZ_CHECK(group.agents[0].value == agent.name);
        FUZZ_CHECK(group.others.size() == agent.kept.size());
        for (size_t k = 0; k < agent.kept.size(); ++k)
            FUZZ_CHECK(group.others[k].value == agent.kept[k]);
        const bool allows = std::any_of(agent.kept.begin(), agent.kept.end(), [](const auto& l) {
            return RobotsFieldOfLine(l) == RobotsField::Allow;
        });
        if (agent.paths.empty()) {
            // A group without a Disallow or Allow line of its own is kept apart from the next
            // by an empty Disallow, which allows all; the last one needs none.
            const bool needed = agent.hasList || (!allows && i + 1 < groups.size());
            FUZZ_CHECK(group.disallows.size() == (needed ? 1u : 0u));
            if (needed) FUZZ_CHECK(TrimView(group.disallows[0].value).empty());
            continue;
        }
        FUZZ_CHECK(group.disallows.size() == agent.paths.size());
        for (size_t k = 0; k < agent.paths.size(); ++k) {
            FUZZ_CHECK(agent.paths[k].size() < CSessionFile::kValueBuffer);
            FUZZ_CHECK(TrimView(group.disallows[k].value) == agent.paths[k]);
        }
    }
    return 0;
}
