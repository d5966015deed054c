// A save killed at any moment (SIGKILL, as a crash or a power cut would end it) leaves the old
// file or the new one, never a torn one or none. A helper program saves one kind of file in a
// loop; the test kills it at random points, many times, and reads what is left after each kill.
#include <gtest/gtest.h>

#include <QProcess>
#include <chrono>
#include <random>

#include "sandbox.h"

namespace {

class CrashSafetyTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CrashSafetyTest, AKilledSaveLeavesTheOldOrTheNewFile) {
    Sandbox sandbox;
    const std::string path = sandbox.Scratch() + "file";
    std::mt19937 random(std::random_device{}());
    constexpr int kKills = 12;
    int torn = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        QProcess loop;
        loop.start(VANTOR_SAVE_LOOP, {GetParam(), QString::fromStdString(path)});
        ASSERT_TRUE(loop.waitForStarted(20000));
        // Some saves go by, then the kill lands wherever the next one happens to be.
        const int saves = static_cast<int>(random() % 6) + 1;
        int lines = 0;
        bool ready = false;
        std::chrono::microseconds perSave{0};
        while (lines < saves && loop.state() == QProcess::Running) {
            if (!loop.canReadLine() && !loop.waitForReadyRead(60000)) break;
            while (loop.canReadLine()) {
                const QByteArray line = loop.readLine().trimmed();
                if (line.startsWith("ready ")) {
                    ready = true;
                    perSave = std::chrono::microseconds(line.mid(6).toLongLong());
                } else if (ready) {
                    ++lines;
                }
            }
        }
        ASSERT_EQ(loop.state(), QProcess::Running) << loop.readAllStandardError().toStdString();
        // ...and then anywhere in the next save or two, not only at its start: a random part of
        // twice the time a save takes. The time is spun, not waited for: nothing is expected to
        // happen in it.
        const auto killAt = std::chrono::steady_clock::now() +
                            std::min<std::chrono::microseconds>(
                                perSave * 2 * static_cast<long>(random() % 1000) / 1000,
                                std::chrono::seconds(1));
        while (std::chrono::steady_clock::now() < killAt) {
        }
        loop.kill();
        ASSERT_TRUE(loop.waitForFinished(20000));
        const std::string left = ReadBytes(path);
        if (left != ReadBytes(path + ".a") && left != ReadBytes(path + ".b")) ++torn;
    }
    EXPECT_EQ(torn, 0) << GetParam() << ": files neither old nor new after " << kKills
                       << " kills";
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfSave, CrashSafetyTest,
                         ::testing::Values("robots", "database", "sitelist", "ini", "session",
                                           "settings"));

}  // namespace
