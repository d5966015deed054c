/*
 * Hands status lines and events from worker threads to the UI thread in the order they were
 * queued. Queue merges consecutive line items and, off the UI thread, posts at most one delivery
 * while m_bPosted is set. Deliver takes one item at a time under the lock, runs it outside the
 * lock, and clears m_bPosted once the queue is empty. Close drops everything queued and stops all
 * later delivery.
 */
#include "remote/site_event_queue.h"

#include "platform/ui_thread.h"

CSiteEventQueue::CSiteEventQueue(DeliverLines deliverLines)
    : m_deliverLines(std::move(deliverLines)) {}

void CSiteEventQueue::PushLine(std::string line) {
    Item item;
    item.lines.push_back(std::move(line));
    Queue(std::move(item));
}

void CSiteEventQueue::Push(std::function<void()> event) {
    Item item;
    item.event = std::move(event);
    Queue(std::move(item));
}

void CSiteEventQueue::Queue(Item item) {
    const bool onUi = IsUiThread();
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bClosed) return;
        // Lines join the last item only when that item also holds lines, so an event keeps its
        // place between runs.
        if (!item.event && !m_items.empty() && !m_items.back().event) {
            for (std::string& line : item.lines) m_items.back().lines.push_back(std::move(line));
        } else {
            m_items.push_back(std::move(item));
        }
        // The UI thread delivers directly below, so only other threads post.
        if (!onUi && !m_bPosted) post = m_bPosted = true;
    }
    if (onUi) {
        Deliver();
        return;
    }
    if (post) {
        // The weak pointer means a queue destroyed before the posted task runs is never touched.
        std::weak_ptr<CSiteEventQueue> weak = weak_from_this();
        PostToUi([weak] {
            if (std::shared_ptr<CSiteEventQueue> queue = weak.lock()) queue->Deliver();
        });
    }
}

void CSiteEventQueue::Deliver() {
    for (;;) {
        Item item;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_bClosed || m_items.empty()) {
                m_bPosted = false;
                return;
            }
            item = std::move(m_items.front());
            m_items.pop_front();
        }
        // The item runs outside the lock, so it can queue more items or re-enter Deliver without
        // deadlocking.
        if (item.event)
            item.event();
        else if (m_deliverLines)
            m_deliverLines(item.lines);
    }
}

void CSiteEventQueue::Close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bClosed = true;
    m_items.clear();
}
