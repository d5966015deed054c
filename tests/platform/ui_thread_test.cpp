#include "platform/ui_thread.h"

#include <gtest/gtest.h>
#include <QEventLoop>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Posted calls arrive on the UI thread in order, while the worker that posted them goes on.
TEST(UiThread, PostedCallsArriveInOrderOnTheUiThread) {
    ASSERT_TRUE(IsUiThread());
    std::vector<std::string> seen;
    std::atomic<bool> workerDone = false;
    QEventLoop loop;
    std::thread worker([&] {
        EXPECT_FALSE(IsUiThread());
        for (int i = 0; i < 3; ++i) {
            const std::string text = "posted " + std::to_string(i);
            PostToUi([&seen, text] {
                EXPECT_TRUE(IsUiThread());
                seen.push_back(text);
            });
        }
        PostToUi([&loop] { loop.quit(); });
        workerDone = true;
    });
    loop.exec();
    worker.join();
    EXPECT_TRUE(workerDone);
    EXPECT_EQ(seen, (std::vector<std::string>{"posted 0", "posted 1", "posted 2"}));
}

}  // namespace
