#include "platform/held_temp_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "sandbox.h"

namespace {

namespace fs = std::filesystem;

// Makes a file look as old as one left by a run that ended a while ago.
void Age(const std::string& path) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(5));
}

TEST(HeldTempFile, IsPrivateAndGoesWithItsOwner) {
    Sandbox sandbox;
    std::string path;
    {
        HeldTempFile held(sandbox.Temp(), "kvt");
        path = held.Path();
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(FileMode(path), 0600u);
        Age(path);
        EXPECT_EQ(RemoveAbandonedTempFiles(sandbox.Temp(), "kvt"), 0) << "it is in use";
        EXPECT_TRUE(fs::exists(path));
    }
    EXPECT_FALSE(fs::exists(path));
}

// Only this user's old, unheld regular files of the prefix go; links, other names, young files
// and files in use stay.
TEST(HeldTempFile, OnlyAbandonedFilesAreRemoved) {
    Sandbox sandbox;
    const std::string folder = sandbox.Temp().Path();
    const std::string abandoned = folder + "kvtAAAAAA.tmp";
    const std::string young = folder + "kvtBBBBBB.tmp";
    const std::string other = folder + "vntCCCCCC.tmp";
    const std::string target = sandbox.Scratch() + "target";
    const std::string link = folder + "kvtDDDDDD.tmp";
    for (const std::string& path : {abandoned, young, other, target}) WriteBytes(path, "x");
    fs::create_symlink(target, link);
    for (const std::string& path : {abandoned, other, target}) Age(path);
    HeldTempFile held(sandbox.Temp(), "kvt");
    Age(held.Path());

    EXPECT_EQ(RemoveAbandonedTempFiles(sandbox.Temp(), "kvt"), 1);
    EXPECT_FALSE(fs::exists(abandoned));
    for (const std::string& path : {young, other, target, held.Path()})
        EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::is_symlink(link));
}

// The hard way: a process that holds its file is killed with SIGKILL; the file it leaves is
// abandoned once the process is gone, and not before.
TEST(HeldTempFile, AFileLeftByAKilledProcessIsRemovedOnceItIsGone) {
    Sandbox sandbox;
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HeldTempFile held(sandbox.Temp(), "kvt");
        const std::string& path = held.Path();
        if (::write(toParent[1], path.data(), path.size()) < 0) ::_exit(2);
        ::close(toParent[1]);
        char c;
        // Waits for the parent, which kills it meanwhile.
        if (::read(toChild[0], &c, 1) < 0) ::_exit(3);
        ::_exit(0);
    }
    ::close(toParent[1]);
    ::close(toChild[0]);
    char buffer[4096];
    const ssize_t length = ::read(toParent[0], buffer, sizeof buffer);
    ::close(toParent[0]);
    ASSERT_GT(length, 0);
    const std::string path(buffer, static_cast<size_t>(length));
    Age(path);
    EXPECT_EQ(RemoveAbandonedTempFiles(sandbox.Temp(), "kvt"), 0) << "its process still runs";

    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(toChild[1]);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(fs::exists(path)) << "a killed process deletes nothing";
    EXPECT_EQ(RemoveAbandonedTempFiles(sandbox.Temp(), "kvt"), 1);
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
