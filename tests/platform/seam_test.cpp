/*
 * Tests the Seam registry, which holds one replaceable implementation per interface. Install swaps
 * the pointer and returns the one it replaced, and ScopedSeam installs for a scope and restores
 * the previous one when it ends. The test program's strict hosts turn shell and clipboard calls
 * made without a recorder into test failures. A message box asked for on a worker thread ends the
 * process in debug builds.
 */
#include "platform/seam.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <thread>

#include "platform/clipboard.h"
#include "platform/prompter.h"
#include "platform/shell.h"
#include "recorders.h"

namespace {

// An interface used only here, so its Seam starts out empty.
class IProbe {
public:
    virtual ~IProbe() = default;
};

class Probe final : public IProbe {};

TEST(Seam, InstallingReturnsTheReplacedOneAndAScopePutsItBack) {
    Probe outer;
    Probe inner;
    EXPECT_EQ(Seam<IProbe>::Get(), nullptr);
    {
        const ScopedSeam<IProbe> first(&outer);
        EXPECT_EQ(first.Previous(), nullptr);
        EXPECT_EQ(Seam<IProbe>::Get(), &outer);
        {
            const ScopedSeam<IProbe> second(&inner);
            EXPECT_EQ(second.Previous(), &outer);
            EXPECT_EQ(Seam<IProbe>::Get(), &inner);
        }
        EXPECT_EQ(Seam<IProbe>::Get(), &outer);
        // Install(nullptr) clears the slot and hands back outer; reinstalling outer returns the
        // empty slot, so the scope can later restore null.
        EXPECT_EQ(Seam<IProbe>::Install(nullptr), &outer);
        EXPECT_EQ(Seam<IProbe>::Install(&outer), nullptr);
    }
    EXPECT_EQ(Seam<IProbe>::Get(), nullptr);
}

// The test program installs strict hosts: a test that forgets its recorder fails instead of
// starting a browser or taking the clipboard.
TEST(Seam, ShellAndClipboardWithoutARecorderFailTheTest) {
    EXPECT_NONFATAL_FAILURE(ShellOpen("https://www.example.org/"), "without a RecordingShell");
    EXPECT_NONFATAL_FAILURE(GetClipboard().SetText("<meta>"), "without a RecordingClipboard");
    // While the recorders live, the same calls succeed and are captured instead of failing.
    RecordingShell shell;
    RecordingClipboard clipboard;
    EXPECT_EQ(ShellOpen("https://www.example.org/"), ShellResult::Ok);
    EXPECT_TRUE(GetClipboard().SetText("<meta>"));
    EXPECT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(clipboard.text, "<meta>");
}

TEST(UiThreadDeathTest, AMessageBoxAskedOnAWorkerThreadStops) {
#ifdef QT_NO_DEBUG
    GTEST_SKIP() << "only debug builds check the thread";
#else
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(
        {
            std::thread worker([] {
                ShowMessageBox(nullptr, "from a worker", "Vantor", MbIcon::Error, MbButtons::Ok);
            });
            worker.join();
        },
        "a message box asked for on a worker thread");
#endif
}

}  // namespace
