/*
 * Hands status lines pushed from any thread to the deliver callback on the UI thread in batches.
 * Push appends under a shared mutex; off the UI thread only the first line since the last flush
 * posts a task, whose weak pointer makes it do nothing once the feed is gone, while on the UI
 * thread Push flushes at once.
 */
#include "remote/status_feed.h"

#include <mutex>

#include "platform/ui_thread.h"

struct CStatusFeed::Shared {
    std::mutex mutex;
    std::vector<std::string> pending;
    // A flush is queued for the UI thread; later lines join its batch.
    bool posted = false;
    Deliver deliver;

    void Flush() {
        std::vector<std::string> batch;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Swapping under the lock and delivering outside it lets other threads keep pushing
            // while deliver runs; clearing posted here makes the next push post a new flush.
            batch.swap(pending);
            posted = false;
        }
        if (!batch.empty() && deliver) deliver(batch);
    }
};

CStatusFeed::CStatusFeed(Deliver deliver) : m_shared(std::make_shared<Shared>()) {
    m_shared->deliver = std::move(deliver);
}

CStatusFeed::~CStatusFeed() {
    // A flush still queued finds nobody to deliver to.
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->deliver = nullptr;
}

void CStatusFeed::Push(std::string line) {
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->pending.push_back(std::move(line));
        if (!m_shared->posted && !IsUiThread()) post = m_shared->posted = true;
    }
    if (IsUiThread()) {
        m_shared->Flush();
        return;
    }
    if (post) {
        std::weak_ptr<Shared> weak = m_shared;
        PostToUi([weak] {
            if (std::shared_ptr<Shared> shared = weak.lock()) shared->Flush();
        });
    }
}

void CStatusFeed::Flush() {
    m_shared->Flush();
}
