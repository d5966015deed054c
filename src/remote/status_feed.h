#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Carries status lines from any thread to the UI thread in the order they were made, handing
// them over in batches: a listing of thousands of entries costs a few repaints of the status
// area, not one per line.
class CStatusFeed final {
public:
    using Deliver = std::function<void(const std::vector<std::string>&)>;

    // deliver runs on the UI thread with the lines that arrived since the last batch.
    explicit CStatusFeed(Deliver deliver);
    ~CStatusFeed();
    CStatusFeed(const CStatusFeed&) = delete;
    CStatusFeed& operator=(const CStatusFeed&) = delete;

    // From any thread. On the UI thread the line is delivered at once, after every line that
    // came before it.
    void Push(std::string line);
    // Delivers what is waiting (UI thread only).
    void Flush();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};
