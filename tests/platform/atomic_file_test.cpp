#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sandbox.h"

namespace {

// What arrives while a file is read in pieces: the bytes read so far each time, and whether
// they were all.
struct Arrivals {
    std::vector<std::pair<std::string, bool>> pieces;
    bool read = false;
    std::string bytes;
};

Arrivals ReadInPieces(const std::string& path) {
    Arrivals arrivals;
    FileBytes bytes;
    arrivals.read = ReadFileInPieces(path, bytes, [&](std::string_view read, bool whole) {
        arrivals.pieces.emplace_back(std::string(read), whole);
    });
    arrivals.bytes = std::string(bytes.View());
    return arrivals;
}

// A large file arrives as ever longer beginnings of itself, which stay where they are, and last
// as a whole; a small, an empty and an unsized one at once; a missing file or a folder not at all.
TEST(ReadFileInPieces, GivesEveryPieceAsItArrivesAndTheWholeLast) {
    Sandbox sandbox;
    std::string large;
    for (int i = 0; large.size() < 300 * 1024; ++i) large += "Disallow: /" + std::to_string(i) + "\n";
    sandbox.WriteFile("large.txt", large);
    FileBytes bytes;
    std::vector<std::string_view> seen;
    ASSERT_TRUE(ReadFileInPieces(sandbox.Path("large.txt"), bytes,
                                 [&](std::string_view read, bool whole) {
                                     if (!seen.empty()) {
                                         EXPECT_EQ(read.data(), seen.back().data());
                                     }
                                     EXPECT_EQ(whole, read.size() == large.size());
                                     seen.push_back(read);
                                 }));
    ASSERT_GE(seen.size(), 3u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i].size(), seen[i - 1].size());
    for (const std::string_view read : seen) EXPECT_EQ(read, std::string_view(large).substr(0, read.size()));
    EXPECT_EQ(bytes.View(), large);

    sandbox.WriteFile("small.txt", "User-agent: *\n");
    sandbox.WriteFile("empty.txt", "");
    const Arrivals small = ReadInPieces(sandbox.Path("small.txt"));
    EXPECT_TRUE(small.read);
    EXPECT_EQ(small.pieces, (std::vector<std::pair<std::string, bool>>{{"User-agent: *\n", true}}));
    const Arrivals empty = ReadInPieces(sandbox.Path("empty.txt"));
    EXPECT_TRUE(empty.read);
    EXPECT_EQ(empty.pieces, (std::vector<std::pair<std::string, bool>>{{"", true}}));
    // procfs tells no size.
    const Arrivals unsized = ReadInPieces("/proc/self/status");
    EXPECT_TRUE(unsized.read);
    ASSERT_EQ(unsized.pieces.size(), 1u);
    EXPECT_TRUE(unsized.pieces[0].second);
    EXPECT_NE(unsized.bytes.find("Name:"), std::string::npos);
    for (const char* missing : {"missing.txt", ""}) {
        const Arrivals none = ReadInPieces(sandbox.Path(missing));
        EXPECT_FALSE(none.read) << missing;
        EXPECT_TRUE(none.pieces.empty());
        EXPECT_TRUE(none.bytes.empty());
    }
}

}  // namespace
