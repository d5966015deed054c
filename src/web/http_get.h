#pragma once

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "remote/ftp_timeouts.h"
#include "web/site_origin.h"

// What every read of a web address shares: one libcurl easy handle set up alike, the reason of
// the server's status line, the cancel flag, and a failed transfer said in the user's words.

// What the handle's header and progress callbacks keep; it must outlive the handle's transfers.
struct HttpExchange {
    std::string reason;  // of the last status line: "Not Found"
    const std::atomic<bool>* cancel = nullptr;
};

struct CurlEasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

// A handle that speaks http and https only and follows no redirect (the caller checks each one
// before it takes it): the connection must be made within timeouts.connectSeconds, a response
// that moves no byte for timeouts.stallSeconds fails, a set cancel flag ends the transfer within
// about a second (CURLE_ABORTED_BY_CALLBACK), compressed answers (Content-Encoding) arrive
// unpacked. libcurl's own words of a failure go to errorBuffer (CURL_ERROR_SIZE bytes). The
// write callback is the caller's. Null when libcurl cannot start.
CurlEasy NewHttpHandle(const FtpTimeouts& timeouts, HttpExchange& exchange, char* errorBuffer,
                       const char* userAgent);

// "1 second", "20 seconds".
std::string SecondsText(long seconds);

// The failure of a transfer that libcurl ended, in words the user can act on: no such host, a
// refused connection, a time-out, the certificate; any other failure as "<what> could not be
// read: <libcurl's words>". A cancelled transfer is the caller's to word.
Status HttpTransferFailure(CURL* curl, CURLcode code, const char* errorBuffer,
                           const SiteOrigin& origin, const FtpTimeouts& timeouts,
                           std::string_view what);
