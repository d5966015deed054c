// robots.txt reader: any bytes load without a crash, and open -> save -> open keeps every
// agent's rules, its kept lines and the lines outside every group; saving the second time gives
// the same text, and nothing is asked about again.
#include <map>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "rules/robots_reader.h"
#include "rules/robots_writer.h"
#include "rules/session_file.h"

namespace {

struct AgentRules {
    std::string name;
    // An agent with kept lines and no Disallow line may come back with an empty Disallow, which
    // keeps its group apart from the next and means nothing more: its list counts only when it
    // is all the agent has.
    bool onlyAnEmptyList;
    std::vector<std::string> paths;
    std::vector<std::string> kept;
    bool operator==(const AgentRules&) const = default;
};

struct Rules {
    std::vector<AgentRules> agents;
    std::vector<std::string> outside;
    bool operator==(const Rules&) const = default;
};

Rules StoredRules(CSessionFile& session) {
    Rules rules;
    session.ForEachStoredList([&](const CSessionFile::StoredRules& stored) {
        rules.agents.push_back({std::string(stored.name), stored.hasList && stored.kept.empty(),
                                std::vector<std::string>(stored.paths.begin(), stored.paths.end()),
                                std::vector<std::string>(stored.kept.begin(), stored.kept.end())});
    });
    rules.outside = session.DocumentLines();
    return rules;
}

void PrepareDatabases() {
    // A few known agents, so that the databases' spelling is used; no user-defined ones yet.
    static const bool written = [] {
        fuzz::WriteScratch("robots.rdb",
                           "Googlebot\xFFGooglebot\xFF\xFF\xFF\xFF\r\n"
                           "Every robot\xFF*\xFF\xFF\xFF\xFF\r\n");
        fuzz::WriteScratch("popularbots.rdb", "GPTBot\xFFGPTBot\xFF\xFF\xFF\xFF\r\n");
        return true;
    }();
    (void)written;
    fuzz::RemoveScratch("userbots.rdb");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepareDatabases();
    const std::string input = fuzz::WriteScratch(
        "robots.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    const CRobotsReader reader(fuzz::ScratchDir());

    fuzz::RemoveScratch("session1.ini");
    CSessionFile first(fuzz::ScratchDir() + "session1.ini");
    reader.LoadRobotsFile(input, first, [](const std::string&) { return true; });
    const Rules opened = StoredRules(first);
    // The session file read from the disk holds what was written to it.
    CSessionFile reread(first.Path());
    FUZZ_CHECK(StoredRules(reread) == opened);

    const std::string saved = CRobotsWriter::BuildRobotsText("# H", first, "\n");
    const std::string savedPath = fuzz::WriteScratch("saved.txt", CRobotsWriter::ToFileText(saved));

    fuzz::RemoveScratch("session2.ini");
    CSessionFile second(fuzz::ScratchDir() + "session2.ini");
    bool asked = false;
    reader.LoadRobotsFile(savedPath, second, [&](const std::string&) { return asked = true; });
    FUZZ_CHECK(!asked);
    FUZZ_CHECK(StoredRules(second) == opened);
    FUZZ_CHECK(CRobotsWriter::BuildRobotsText("# H", second, "\n") == saved);

    // Declining every unknown agent keeps the same rules, under the same names: an agent that no
    // database knows is spelled as the file spells it either way.
    fuzz::WriteScratch("userbots.rdb", "");
    fuzz::RemoveScratch("session3.ini");
    CSessionFile declined(fuzz::ScratchDir() + "session3.ini");
    reader.LoadRobotsFile(input, declined, [](const std::string&) { return false; });
    FUZZ_CHECK(StoredRules(declined) == opened);
    return 0;
}
