#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// Lets the given time pass on the calling thread. Only for the tests of time-outs, where time
// passing is itself what is checked (a user who answers a question after the server's reply
// time-out); every other test waits on a condition.
inline void LetTimePass(std::chrono::milliseconds duration) {
    std::mutex mutex;
    std::condition_variable never;
    std::unique_lock<std::mutex> lock(mutex);
    const auto until = std::chrono::steady_clock::now() + duration;
    while (never.wait_until(lock, until) != std::cv_status::timeout) {
    }
}
