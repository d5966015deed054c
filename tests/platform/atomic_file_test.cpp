#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <string>

#include "sandbox.h"

namespace {

// A file reads piece by piece to its end, and tells the size it had when opened; a missing file
// or a folder does not open, and a file that tells no size still reads whole.
TEST(ReadableFile, ReadsPiecesToTheEnd) {
    Sandbox sandbox;
    std::string large;
    for (int i = 0; large.size() < 100 * 1024; ++i)
        large += "Disallow: /" + std::to_string(i) + "\n";
    sandbox.WriteFile("large.txt", large);
    ReadableFile file(sandbox.Path("large.txt"));
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Size(), static_cast<int64_t>(large.size()));
    std::string read;
    char piece[4096];
    for (long n; (n = file.Read(piece, sizeof piece)) > 0;)
        read.append(piece, static_cast<size_t>(n));
    EXPECT_EQ(read, large);

    for (const char* name : {"missing.txt", ""})
        EXPECT_FALSE(ReadableFile(sandbox.Path(name)).IsOpen()) << name;
    std::string status;
    ASSERT_TRUE(ReadWholeFile("/proc/self/status", status)) << "procfs tells no size";
    EXPECT_NE(status.find("Name:"), std::string::npos);
}

}  // namespace
