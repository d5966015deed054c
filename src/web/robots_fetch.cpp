/*
 * Fetches a site's /robots.txt with libcurl and checks that the answer is usable text.
 * FetchRobotsTxt sets up one handle whose write callback fills a Transfer up to a byte limit. It
 * then loops: each pass fetches the current URL, and a 3xx answer with a target either fails, for
 * too many hops or another site, or moves on to that target. The first answer that is not such a
 * redirect is judged by its status, its content type and any NUL bytes before the body is
 * returned.
 */
#include "web/robots_fetch.h"

#include <curl/curl.h>

#include "platform/strings.h"
#include "web/http_get.h"

namespace {

// What one request collects through libcurl's callbacks.
struct Transfer {
    std::string body;
    // The body never grows past this size.
    size_t maxBytes = 0;
    // Set when the server sent more than maxBytes.
    bool truncated = false;
};

// libcurl passes size * count bytes, and returning fewer ends the transfer with CURLE_WRITE_ERROR,
// which FetchRobotsTxt accepts once truncated is set. E.g. with maxBytes 10, 6 bytes stored and a
// chunk of 8, 4 bytes are kept and 0 is returned.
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

Status Cancelled() {
    return Status::Failure(kFetchCancelled, "The check was cancelled.");
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// What crawlers make of a robots.txt that they cannot have (RFC 9309).
std::string ConsequenceOf(long status) {
    // A 4xx counts as a missing file and a 5xx as a ban on crawling; any other status adds
    // nothing.
    if (status >= 400 && status < 500)
        return " Crawlers take this as a site without robots.txt: they may crawl everything.";
    if (status >= 500) return " Crawlers take this as a site that they may not crawl for now.";
    return {};
}

}  // namespace

// The server's reason wins, trimmed; e.g. (404, "") gives "404 Not Found", (404, " Missing ")
// gives "404 Missing", and (418, "") gives "418".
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
    // An address that does not parse fails with kFetchBadAddress and the parser's own text.
    if (!origin) return Status::Failure(kFetchBadAddress, origin.status().text());
    return FetchRobotsTxt(*origin, options, cancel);
}

Result<FetchedRobots> FetchRobotsTxt(const SiteOrigin& start, const RobotsFetchOptions& options,
                                     const std::atomic<bool>& cancel) {
    // errorBuffer receives libcurl's message; it is cleared before each request so that an earlier
    // message is never reported.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    HttpExchange exchange;
    exchange.cancel = &cancel;
    // One handle serves every hop of a redirect chain.
    const CurlEasy handle =
        NewHttpHandle(options.timeouts, exchange, errorBuffer, "Vantor robots.txt check");
    CURL* curl = handle.get();
    if (!curl) return Status::Failure(CURLE_FAILED_INIT, "libcurl cannot start.");
    Transfer transfer;
    transfer.maxBytes = options.maxBytes;
    // The Transfer reaches the callback through WRITEDATA, so it must outlive every
    // curl_easy_perform below.
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

    FetchedRobots fetched;
    SiteOrigin origin = start;
    std::string url = origin.RobotsUrl();
    // redirects counts the hops taken so far; the cancel check at the top also catches a cancel
    // between hops.
    for (int redirects = 0;; ++redirects) {
        if (cancel.load()) return Cancelled();
        // Each hop starts with an empty body, so a redirect's own body is never returned.
        transfer.body.clear();
        transfer.truncated = false;
        exchange.reason.clear();
        errorBuffer[0] = '\0';
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        const CURLcode code = curl_easy_perform(curl);
        if (code == CURLE_ABORTED_BY_CALLBACK) return Cancelled();
        // A write error caused by the byte limit is not a failure, because the body then holds the
        // first maxBytes.
        if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && transfer.truncated))
            return HttpTransferFailure(curl, code, errorBuffer, origin, options.timeouts,
                                       "The robots.txt of " + origin.host);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        const char* location = nullptr;
        // libcurl reports the target of a redirect here; each hop is checked below before it is
        // taken.
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
        // A 3xx without a target falls through and fails as a status outside 2xx.
        if (status >= 300 && status < 400 && location) {
            const std::string target = location;
            // With maxRedirects 5, five hops are followed and a sixth redirect fails.
            if (redirects >= options.maxRedirects)
                return Status::Failure(kFetchTooManyRedirects,
                                       "The site redirects more than " +
                                           std::to_string(options.maxRedirects) +
                                           " times: crawlers give up before the end.");
            const Result<SiteOrigin> next = ParseSiteAddress(target);
            // IsSameSite keeps the chain on one host and port, and across schemes allows only http
            // on port 80 to https on port 443.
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
        // These are recorded before the checks, but a failure returns only the Status.
        fetched.url = url;
        fetched.httpStatus = status;
        if (status < 200 || status >= 300)
            return Status::Failure(
                kFetchHttpStatus, "The server answered " + HttpStatusText(status, exchange.reason) +
                                      " for " + url + "." + ConsequenceOf(status));
        const char* type = nullptr;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
        fetched.contentType = type ? type : "";
        // A missing content type is accepted; a content type that is given must begin with
        // "text/", in any letter case.
        if (!fetched.contentType.empty() && !StartsWithNoCase(fetched.contentType, "text/"))
            return Status::Failure(kFetchNotText, "The server sent " + url + " as " +
                                                      fetched.contentType + ", which is not text.");
        // NUL bytes mark binary data even when it is served as text.
        if (transfer.body.find('\0') != std::string::npos)
            return Status::Failure(kFetchNotText,
                                   "The file at " + url + " holds NUL bytes: it is not text.");
        fetched.body = std::move(transfer.body);
        fetched.truncated = transfer.truncated;
        return fetched;
    }
}
