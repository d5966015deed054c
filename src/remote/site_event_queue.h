#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Carries what a worker tells the window to the UI thread, in the order it was made. Runs of
// status lines are handed over together: a listing of thousands of entries costs a few repaints
// of the status area, not one per line. Nothing waits: the worker queues and goes on.
class CSiteEventQueue final : public std::enable_shared_from_this<CSiteEventQueue> {
public:
    using DeliverLines = std::function<void(const std::vector<std::string>&)>;

    // deliverLines runs on the UI thread with each run of lines.
    explicit CSiteEventQueue(DeliverLines deliverLines);
    CSiteEventQueue(const CSiteEventQueue&) = delete;
    CSiteEventQueue& operator=(const CSiteEventQueue&) = delete;

    // From any thread. On the UI thread the queue is delivered at once, this last.
    void PushLine(std::string line);
    void Push(std::function<void()> event);
    // Delivers what is queued, one item after the other (UI thread only). An item that waits
    // in a modal run lets a delivery started meanwhile go on with the items after it.
    void Deliver();
    // Delivers nothing more: what is queued and what comes later is dropped.
    void Close();

private:
    struct Item {
        std::vector<std::string> lines;
        std::function<void()> event;
    };

    // Queues item (merging runs of lines) and sees that a delivery follows.
    void Queue(Item item);

    DeliverLines m_deliverLines;
    std::mutex m_mutex;
    std::deque<Item> m_items;
    // A delivery is queued for the UI thread; later items join it.
    bool m_bPosted = false;
    bool m_bClosed = false;
};
