#include "platform/ui_thread.h"

#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// A worker's sent call is served while the UI thread waits for the worker in a local event loop;
// posted calls arrive in order, after the worker has moved on.
TEST(UiThread, SentCallsAreServedWhileTheUiThreadWaitsInALocalLoop) {
    ASSERT_TRUE(IsUiThread());
    std::vector<std::string> seen;
    std::atomic<bool> sentReturned = false;
    QEventLoop loop;
    std::thread worker([&] {
        EXPECT_FALSE(IsUiThread());
        SendToUi([&] {
            EXPECT_TRUE(IsUiThread());
            seen.push_back("sent");
        });
        sentReturned = true;
        for (int i = 0; i < 3; ++i) {
            const std::string text = "posted " + std::to_string(i);
            PostToUi([&seen, text] { seen.push_back(text); });
        }
        PostToUi([&loop] { loop.quit(); });
    });
    loop.exec();
    worker.join();
    EXPECT_TRUE(sentReturned);
    EXPECT_EQ(seen, (std::vector<std::string>{"sent", "posted 0", "posted 1", "posted 2"}));
}

TEST(UiThread, ACallSentOnTheUiThreadRunsAtOnce) {
    bool ran = false;
    SendToUi([&] { ran = true; });
    EXPECT_TRUE(ran);
}

}  // namespace
