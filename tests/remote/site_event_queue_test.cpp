#include "remote/site_event_queue.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEventLoop>

#include <thread>

namespace {

// What a worker queues reaches the UI thread in the order made, the lines in runs: the lines
// queued while the UI thread is busy cost one delivery, and an event between lines splits their
// run.
TEST(SiteEventQueue, DeliversInOrderWithLinesInRuns) {
    std::vector<std::string> seen;
    int runs = 0;
    auto queue = std::make_shared<CSiteEventQueue>([&](const std::vector<std::string>& lines) {
        ++runs;
        for (const std::string& line : lines) seen.push_back(line);
    });
    bool done = false;
    std::thread worker([&] {
        for (int i = 0; i < 5000; ++i) queue->PushLine("line " + std::to_string(i));
        queue->Push([&] { seen.push_back("event"); });
        queue->PushLine("after");
        queue->Push([&] { done = true; });
    });
    worker.join();
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_EQ(seen.size(), 5002u);
    EXPECT_EQ(seen[0], "line 0");
    EXPECT_EQ(seen[4999], "line 4999");
    EXPECT_EQ(seen[5000], "event");
    EXPECT_EQ(seen[5001], "after");
    EXPECT_EQ(runs, 2) << "lines are handed over in runs";

    // A line from the UI thread comes at once, after everything queued before it; once closed,
    // nothing more is delivered.
    queue->PushLine("from the UI");
    EXPECT_EQ(seen.back(), "from the UI");
    queue->Close();
    queue->PushLine("too late");
    queue->Deliver();
    EXPECT_EQ(seen.back(), "from the UI");
}

}  // namespace
