#include "web/robots_fetch.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/strings.h"

namespace {

// What one request collects through libcurl's callbacks.
struct Transfer {
    std::string body;
    size_t maxBytes = 0;
    bool truncated = false;
    std::string reason;  // of the last status line
    const std::atomic<bool>* cancel = nullptr;
};

size_t OnWrite(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    const size_t bytes = size * count;
    const size_t room = transfer->maxBytes - transfer->body.size();
    if (bytes > room) {
        transfer->body.append(data, room);
        transfer->truncated = true;
        // Ends the transfer: what crawlers read has arrived.
        return 0;
    }
    transfer->body.append(data, bytes);
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    const std::string_view line(data, size * count);
    // "HTTP/1.1 404 Not Found": a redirect or an interim answer has a status line of its own.
    if (line.starts_with("HTTP/")) {
        transfer->reason.clear();
        const size_t code = line.find(' ');
        if (code != std::string_view::npos) {
            const size_t reason = line.find(' ', code + 1);
            if (reason != std::string_view::npos) transfer->reason = Trim(line.substr(reason + 1));
        }
    }
    return size * count;
}

int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(self)->cancel->load() ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

Status Cancelled() {
    return Status::Failure(kFetchCancelled, "The check was cancelled.");
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string Seconds(long seconds) {
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// The failure of a request that libcurl ended, in words the user can act on.
Status FailureOf(CURL* curl, CURLcode code, const char* errorBuffer, const SiteOrigin& origin,
                 const RobotsFetchOptions& options) {
    const std::string said = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    const std::string where = origin.host + " on port " + std::to_string(origin.EffectivePort());
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return Status::Failure(code, "No such host: " + origin.host + ".");
        case CURLE_COULDNT_CONNECT: {
            long osError = 0;
            curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osError);
            if (osError == ECONNREFUSED)
                return Status::Failure(code, "The server " + where + " refused the connection.");
            return Status::Failure(code, "No connection could be made to " + where + ": " + said);
        }
        case CURLE_OPERATION_TIMEDOUT: {
            curl_off_t connected = 0;
            curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
            if (connected == 0)
                return Status::Failure(code, "No connection could be made to " + where +
                                                 " within " +
                                                 Seconds(options.timeouts.connectSeconds) + ".");
            return Status::Failure(code, "The server " + origin.host + " did not answer for " +
                                             Seconds(options.timeouts.stallSeconds) + ".");
        }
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
        case CURLE_ABORTED_BY_CALLBACK:
            return Cancelled();
        default:
            return Status::Failure(
                code, "The robots.txt of " + origin.host + " could not be read: " + said);
    }
}

// What crawlers make of a robots.txt that they cannot have (RFC 9309).
std::string ConsequenceOf(long status) {
    if (status >= 400 && status < 500)
        return " Crawlers take this as a site without robots.txt: they may crawl everything.";
    if (status >= 500) return " Crawlers take this as a site that they may not crawl for now.";
    return {};
}

}  // namespace

std::string HttpStatusText(long status, std::string_view reason) {
    std::string text = std::to_string(status);
    if (!TrimView(reason).empty()) return text + " " + std::string(TrimView(reason));
    static constexpr struct {
        long status;
        const char* reason;
    } kReasons[] = {
        {200, "OK"},
        {204, "No Content"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {410, "Gone"},
        {429, "Too Many Requests"},
        {500, "Internal Server Error"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
    };
    for (const auto& known : kReasons)
        if (known.status == status) return text + " " + known.reason;
    return text;
}

Result<FetchedRobots> FetchRobotsTxt(std::string_view address, const RobotsFetchOptions& options,
                                     const std::atomic<bool>& cancel) {
    const Result<SiteOrigin> origin = ParseSiteAddress(address);
    if (!origin) return Status::Failure(kFetchBadAddress, origin.status().text());
    return FetchRobotsTxt(*origin, options, cancel);
}

Result<FetchedRobots> FetchRobotsTxt(const SiteOrigin& start, const RobotsFetchOptions& options,
                                     const std::atomic<bool>& cancel) {
    const std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    CURL* curl = handle.get();
    if (!curl) return Status::Failure(CURLE_FAILED_INIT, "libcurl cannot start.");
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Transfer transfer;
    transfer.maxBytes = options.maxBytes;
    transfer.cancel = &cancel;
    // Redirects are followed here, not by libcurl, so that each one is checked before it is
    // taken; no other scheme than http and https is ever spoken.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.timeouts.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, options.timeouts.stallSeconds);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Vantor robots.txt check");
    // Compressed answers are read as crawlers read them; the limit counts the unpacked bytes.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");

    FetchedRobots fetched;
    SiteOrigin origin = start;
    std::string url = origin.RobotsUrl();
    for (int redirects = 0;; ++redirects) {
        if (cancel.load()) return Cancelled();
        transfer.body.clear();
        transfer.truncated = false;
        transfer.reason.clear();
        errorBuffer[0] = '\0';
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        const CURLcode code = curl_easy_perform(curl);
        if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && transfer.truncated))
            return FailureOf(curl, code, errorBuffer, origin, options);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        const char* location = nullptr;
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
        if (status >= 300 && status < 400 && location) {
            const std::string target = location;
            if (redirects >= options.maxRedirects)
                return Status::Failure(kFetchTooManyRedirects,
                                       "The site redirects more than " +
                                           std::to_string(options.maxRedirects) +
                                           " times: crawlers give up before the end.");
            const Result<SiteOrigin> next = ParseSiteAddress(target);
            if (!next || !IsSameSite(origin, *next))
                return Status::Failure(kFetchOtherSite, "The site redirects " + url + " to " +
                                                            target +
                                                            ", which is not on the same site: "
                                                            "check that address instead.");
            fetched.redirectedFrom.push_back(url);
            url = target;
            origin = *next;
            continue;
        }
        fetched.url = url;
        fetched.httpStatus = status;
        if (status < 200 || status >= 300)
            return Status::Failure(
                kFetchHttpStatus, "The server answered " + HttpStatusText(status, transfer.reason) +
                                      " for " + url + "." + ConsequenceOf(status));
        const char* type = nullptr;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
        fetched.contentType = type ? type : "";
        if (!fetched.contentType.empty() && !StartsWithNoCase(fetched.contentType, "text/"))
            return Status::Failure(kFetchNotText, "The server sent " + url + " as " +
                                                      fetched.contentType + ", which is not text.");
        if (transfer.body.find('\0') != std::string::npos)
            return Status::Failure(kFetchNotText,
                                   "The file at " + url + " holds NUL bytes: it is not text.");
        fetched.body = std::move(transfer.body);
        fetched.truncated = transfer.truncated;
        return fetched;
    }
}
