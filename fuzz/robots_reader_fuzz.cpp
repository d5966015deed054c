// robots.txt reader: any bytes load without a crash, and open -> save -> open keeps every
// agent's rules; saving the second time gives the same text, and nothing is asked about again.
#include <map>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "rules/robots_reader.h"
#include "rules/robots_writer.h"
#include "rules/session_file.h"

namespace {

using Rules = std::vector<std::pair<std::string, std::vector<std::string>>>;

Rules StoredRules(CSessionFile& session) {
    Rules rules;
    session.ForEachStoredList([&](std::string_view name,
                                  const std::vector<std::string_view>& paths) {
        rules.emplace_back(std::string(name), std::vector<std::string>(paths.begin(), paths.end()));
    });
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
    return 0;
}
