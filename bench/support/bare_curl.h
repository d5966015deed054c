#pragma once

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <string>

// libcurl alone, for the floors the transfer benchmarks measure the program against.
namespace bare_curl {

// Runs the transfer set up on curl: pollMs 0 with curl_easy_perform, otherwise on the multi
// handle, polled every pollMs as the program polls it. The transfer's own result.
inline CURLcode Perform(CURL* curl, CURLM* multi, int pollMs) {
    if (pollMs == 0) return curl_easy_perform(curl);
    CURLcode rc = CURLE_OK;
    curl_multi_add_handle(multi, curl);
    for (int running = 1; running;) {
        curl_multi_perform(multi, &running);
        if (running) curl_multi_poll(multi, nullptr, 0, pollMs, nullptr);
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued))
        if (message->msg == CURLMSG_DONE) rc = message->data.result;
    curl_multi_remove_handle(multi, curl);
    return rc;
}

// CURLOPT_WRITEFUNCTION into a std::string.
inline size_t Append(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// What an upload reads: bytes from the start (set at to 0 before each transfer).
struct Source {
    const std::string* bytes = nullptr;
    size_t at = 0;
};

// CURLOPT_READFUNCTION from a Source.
inline size_t Read(char* buffer, size_t size, size_t count, void* source) {
    auto* s = static_cast<Source*>(source);
    const size_t n = std::min(size * count, s->bytes->size() - s->at);
    std::memcpy(buffer, s->bytes->data() + s->at, n);
    s->at += n;
    return n;
}

}  // namespace bare_curl
