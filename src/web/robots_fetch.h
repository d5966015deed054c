#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "remote/ftp_timeouts.h"
#include "web/site_origin.h"

// How the live robots.txt of a site is fetched.
struct RobotsFetchOptions {
    // The FTP side's values: the connection must be made within connectSeconds, and a response
    // that moves no byte for stallSeconds fails (replySeconds is not used: HTTP has no separate
    // reply).
    FtpTimeouts timeouts;
    // Crawlers read the first 500 KiB of a robots.txt and ignore the rest (RFC 9309).
    size_t maxBytes = 500 * 1024;
    // Crawlers follow at least five redirects (RFC 9309) and give up after a few more.
    int maxRedirects = 5;
};

// A robots.txt as the site served it.
struct FetchedRobots {
    std::string body;                         // at most maxBytes
    bool truncated = false;                   // the file was longer: body holds its beginning
    std::string url;                          // where the file was found, after the redirects
    std::vector<std::string> redirectedFrom;  // the addresses that redirected, in order
    long httpStatus = 0;
    std::string contentType;  // empty when the server named none
};

// Why a fetch failed, where libcurl's own code does not say it; other failures carry libcurl's
// code.
enum RobotsFetchError : int {
    kFetchBadAddress = -1,
    kFetchCancelled = -2,
    kFetchHttpStatus = -3,
    kFetchNotText = -4,
    kFetchOtherSite = -5,
    kFetchTooManyRedirects = -6,
};

// Reads /robots.txt of the site at address over HTTPS (HTTP when the address says so), following
// redirects that stay on the same site. Runs on a worker: cancel, set from another thread, stops
// it within about a second. The failure's text says why in the user's words: no such host, a
// refused connection, a time-out, the HTTP status, the certificate, a body that is not text.
Result<FetchedRobots> FetchRobotsTxt(std::string_view address, const RobotsFetchOptions& options,
                                     const std::atomic<bool>& cancel);
Result<FetchedRobots> FetchRobotsTxt(const SiteOrigin& origin, const RobotsFetchOptions& options,
                                     const std::atomic<bool>& cancel);

// "404 Not Found": the status and the server's own reason (or the usual one when it sent none).
std::string HttpStatusText(long status, std::string_view reason);
