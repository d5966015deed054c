/*
 * Sets up libcurl easy handles for reading web addresses and turns libcurl's failures into
 * messages the user can read. NewHttpHandle connects the header and progress callbacks to an
 * HttpExchange owned by the caller. The header callback keeps the reason phrase of the latest
 * status line, and the progress callback ends the transfer once the cancel flag is set. After a
 * failed transfer, HttpTransferFailure uses the handle's error buffer and connection info,
 * together with the timeouts the handle was built with, to choose its wording.
 */
#include "web/http_get.h"

#include <cerrno>

#include "platform/strings.h"

namespace {

// libcurl calls this once for each header line, line ending included. Returning anything other
// than size * count makes libcurl fail the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* exchange = static_cast<HttpExchange*>(self);
    const std::string_view line(data, size * count);
    // "HTTP/1.1 404 Not Found": a redirect or an interim answer has a status line of its own.
    if (line.starts_with("HTTP/")) {
        // Cleared first, so that a status line with no reason phrase leaves it empty instead of
        // keeping the previous one. Example: in "HTTP/1.1 404 Not Found", the first space is at
        // index 8 and the second at 12, so the reason is "Not Found" once trimmed.
        exchange->reason.clear();
        const size_t code = line.find(' ');
        if (code != std::string_view::npos) {
            const size_t reason = line.find(' ', code + 1);
            if (reason != std::string_view::npos) exchange->reason = Trim(line.substr(reason + 1));
        }
    }
    return size * count;
}

// A nonzero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK. cancel is
// dereferenced unchecked, so it must be set before any transfer runs.
int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<HttpExchange*>(self)->cancel->load() ? 1 : 0;
}

}  // namespace

CurlEasy NewHttpHandle(const FtpTimeouts& timeouts, HttpExchange& exchange, char* errorBuffer,
                       const char* userAgent) {
    CurlEasy handle(curl_easy_init());
    CURL* curl = handle.get();
    // A null handle is returned as it is, for the caller to check.
    if (!curl) return handle;
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // NOSIGNAL stops libcurl from using signals for its timeouts, which it needs when transfers
    // run off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &exchange);
    // libcurl calls the progress callback only while NOPROGRESS is 0, so cancelling depends on
    // this line.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeouts.connectSeconds);
    // With a limit of 1 byte per second over stallSeconds, a transfer that moves almost nothing
    // for that long fails with CURLE_OPERATION_TIMEDOUT.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeouts.stallSeconds);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent);
    // Compressed answers are read as crawlers read them; a caller's limit counts unpacked bytes.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    return handle;
}

// Example: 1 gives "1 second" and 0 gives "0 seconds".
std::string SecondsText(long seconds) {
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

Status HttpTransferFailure(CURL* curl, CURLcode code, const char* errorBuffer,
                           const SiteOrigin& origin, const FtpTimeouts& timeouts,
                           std::string_view what) {
    // libcurl's own detailed message when it wrote one, otherwise the generic text for the code.
    const std::string said = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    const std::string where = origin.host + " on port " + std::to_string(origin.EffectivePort());
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return Status::Failure(code, "No such host: " + origin.host + ".");
        case CURLE_COULDNT_CONNECT: {
            long osError = 0;
            curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osError);
            // An ECONNREFUSED from the system tells a refusal apart from a host that could not be
            // reached at all.
            if (osError == ECONNREFUSED)
                return Status::Failure(code, "The server " + where + " refused the connection.");
            return Status::Failure(code, "No connection could be made to " + where + ": " + said);
        }
        case CURLE_OPERATION_TIMEDOUT: {
            curl_off_t connected = 0;
            curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
            // A connect time of zero means no connection was made, so the connect limit ran out.
            // Otherwise the server connected and then stalled past the low-speed limit.
            if (connected == 0)
                return Status::Failure(code, "No connection could be made to " + where +
                                                 " within " +
                                                 SecondsText(timeouts.connectSeconds) + ".");
            return Status::Failure(code, "The server " + origin.host + " did not answer for " +
                                             SecondsText(timeouts.stallSeconds) + ".");
        }
        // Every certificate failure gets the same wording, with libcurl's detail added.
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            return Status::Failure(
                code, "The certificate of " + origin.host + " was not accepted: " + said);
        case CURLE_SSL_CONNECT_ERROR:
            return Status::Failure(code,
                                   "No secure connection could be made to " + where + ": " + said);
        // A cancelled transfer also arrives here, with CURLE_ABORTED_BY_CALLBACK.
        default:
            return Status::Failure(code, std::string(what) + " could not be read: " + said);
    }
}
