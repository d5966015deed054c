// robots.txt writer: whatever the session file holds, every agent with a stored list comes out
// as one group that a crawler reads back with exactly its paths, and no value leaves its line.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/strings.h"
#include "rules/robots_parser.h"
#include "rules/robots_writer.h"
#include "rules/session_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The input is the session file itself: names, keys and values of any kind.
    fuzz::WriteScratch("session.ini", input);
    CSessionFile session(fuzz::ScratchDir() + "session.ini");
    // And a commit of the input's texts, the first being the agent.
    const std::vector<std::string_view> parts = fuzz::SplitAtNul(input);
    if (parts.size() > 1)
        session.StoreList(parts[0], 1, std::vector<std::string>(parts.begin() + 1, parts.end()));

    std::vector<std::pair<std::string, std::vector<std::string>>> lists;
    session.ForEachStoredList([&](std::string_view name,
                                  const std::vector<std::string_view>& paths) {
        lists.emplace_back(std::string(name), std::vector<std::string>(paths.begin(), paths.end()));
    });
    const std::string text = CRobotsWriter::BuildRobotsText("# H", session, "\n");
    FUZZ_CHECK(!text.ends_with("\n"));

    const ParsedRobots parsed = ParseRobotsTxt(text);
    const std::vector<RobotsGroup>& groups = parsed.groups;
    // The session file keeps every name and value on its line: no CR reaches the text.
    FUZZ_CHECK(std::count(text.begin(), text.end(), '\r') == 0);
    FUZZ_CHECK(groups.size() == lists.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        const RobotsGroup& group = groups[i];
        FUZZ_CHECK(group.agents.size() == 1);
        const std::string& name = lists[i].first;
        FUZZ_CHECK(group.agents[0].value == name);
        const std::vector<std::string>& paths = lists[i].second;
        if (paths.empty()) {
            // An empty Disallow keeps the agent's group apart: allow all.
            FUZZ_CHECK(group.disallows.size() == 1 && TrimView(group.disallows[0].value).empty());
            continue;
        }
        FUZZ_CHECK(group.disallows.size() == paths.size());
        for (size_t k = 0; k < paths.size(); ++k) {
            FUZZ_CHECK(paths[k].size() < CSessionFile::kValueBuffer);
            FUZZ_CHECK(TrimView(group.disallows[k].value) == paths[k]);
        }
    }
    return 0;
}
