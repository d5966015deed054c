/*
 * Reads sitemaps, from typed addresses or from a local file, and gathers the page addresses they
 * list for one site. A CSitemapRun holds the whole run. Run takes Work items off a queue, checks
 * each against the site's origin and fetches it in Fetch over one reused libcurl handle, then puts
 * the sitemaps an index lists at the front of the queue, so reading goes depth first. Bytes reach
 * a FileRead's parser through OnWrite or ReadFile's loop and Consume; TakeEntries sends index
 * children to the FileRead and page addresses to AddUrl, which filters, deduplicates and caps
 * them. Conclude turns each file's limits and faults into notes and errors, and TakeResult adds
 * the run-wide summaries.
 */
#include "web/sitemap_reader.h"

#include <curl/curl.h>

#include <deque>
#include <string_view>
#include <unordered_set>

#include "platform/atomic_file.h"
#include "platform/strings.h"
#include "web/http_get.h"
#include "web/robots_fetch.h"
#include "web/sitemap_parser.h"

namespace {

// How often the progress is told while a file is read, in addresses.
constexpr size_t kProgressStep = 1000;
// Sitemaps refused for lying off the site are named one by one up to this many; the rest are
// counted.
constexpr size_t kRefusalsNamed = 5;
// How much of an address a note quotes.
constexpr size_t kQuotedBytes = 200;
// How much of a local file ReadFile reads and hands to the parser at a time.
constexpr size_t kFileChunk = 64 * 1024;
// The set of the addresses found starts with room for this many.
constexpr size_t kUrlBuckets = 64 * 1024;

// Case-insensitive; a text shorter than the prefix is false without any comparison.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// "1,000,000".
std::string CountText(uint64_t count) {
    // A comma goes before each digit whose count of digits left, itself included, is a multiple of
    // three: "1234567" gets one before the 2 (six left) and one before the 5 (three left), giving
    // "1,234,567".
    const std::string digits = std::to_string(count);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

// Only exactly 1 takes the singular, so 0 reads "0 URLs".
std::string Counted(uint64_t count, std::string_view one, std::string_view many) {
    return CountText(count) + " " + std::string(count == 1 ? one : many);
}

// "50 MiB", "64 KiB", "1,000 bytes".
std::string SizeText(uint64_t bytes) {
    // A unit is used only for an exact multiple: 3,145,728 gives "3 MiB", 1,049,600 gives "1,025
    // KiB", 1,536 gives "1,536 bytes".
    constexpr uint64_t kKiB = 1024;
    constexpr uint64_t kMiB = 1024 * kKiB;
    if (bytes >= kMiB && bytes % kMiB == 0) return CountText(bytes / kMiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return CountText(bytes / kKiB) + " KiB";
    return Counted(bytes, "byte", "bytes");
}

// An address holds no blank and no control character (C0, DEL, C1 in UTF-8): such a one is
// broken, and would otherwise reach a terminal or a field raw.
bool IsCleanAddress(std::string_view address) {
    for (size_t i = 0; i < address.size(); ++i) {
        const auto byte = static_cast<unsigned char>(address[i]);
        if (byte <= 0x20 || byte == 0x7F) return false;
        // C1 controls U+0080 to U+009F are encoded in UTF-8 as 0xC2 followed by 0x80 to 0x9F. The
        // bound check keeps a lone final 0xC2 from reading past the end. Other bytes from 0x80 up
        // pass, so UTF-8 hosts and paths are kept.
        if (byte == 0xC2 && i + 1 < address.size()) {
            const auto next = static_cast<unsigned char>(address[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return false;
        }
    }
    return true;
}

// The origin of an absolute http or https address; nothing for anything else.
std::optional<SiteOrigin> OriginOf(std::string_view address) {
    if (!StartsWithNoCase(address, "http://") && !StartsWithNoCase(address, "https://"))
        return std::nullopt;
    if (!IsCleanAddress(address)) return std::nullopt;
    Result<SiteOrigin> origin = ParseSiteAddress(address);
    if (!origin) return std::nullopt;
    return std::move(*origin);
}

// A fully qualified host written with a final dot, such as "example.com.", matches the one without
// it.
std::string_view WithoutFinalDot(std::string_view host) {
    return host.ends_with('.') ? host.substr(0, host.size() - 1) : host;
}

// The same scheme, host and port: what one robots.txt governs.
bool SameOrigin(const SiteOrigin& a, const SiteOrigin& b) {
    return a.scheme == b.scheme && WithoutFinalDot(a.host) == WithoutFinalDot(b.host) &&
           a.EffectivePort() == b.EffectivePort();
}

std::string Quoted(std::string_view text) {
    return CutToLength(text, kQuotedBytes);
}

// An address waiting to be read and how deep it was found: 0 for one typed, 1 or more for one an
// index lists.
struct Work {
    std::string address;
    int depth = 0;
};

class CSitemapRun;

// One file as it is read.
struct FileRead {
    FileRead(CSitemapRun& run, std::string source, int depth, const SitemapReadOptions& options)
        : run(run),
          source(std::move(source)),
          depth(depth),
          parser(options.maxUrlsPerFile, options.maxFileBytes) {}

    CSitemapRun& run;
    std::string source;
    int depth;
    CSitemapParser parser;
    std::vector<std::string> children;  // the sitemaps an index lists
    // Set by Fetch so that OnWrite can ask the response status; it stays null for a local file.
    CURL* curl = nullptr;
    // Cleared before each attempt, so OnWrite reads the status once for each response, redirects
    // included.
    bool statusKnown = false;
    bool bodyWanted = false;
    bool stopped = false;   // reading ended before the file did
    bool tooDeep = false;   // an index deeper than indexes are followed
};

// Declared ahead so CSitemapRun can befriend it and Fetch can install it as the write callback.
size_t OnWrite(char* data, size_t size, size_t count, void* self);

class CSitemapRun final {
public:
    // A site given in the options fixes the site at once; otherwise the first valid sitemap or
    // page address fixes it, in Run or AddUrl.
    CSitemapRun(const SitemapReadOptions& options, const std::atomic<bool>& cancel,
                const SitemapProgressFn& progress)
        : m_options(options), m_cancel(cancel), m_progress(progress) {
        if (options.site) SetSite(*options.site);
    }

    void ReadAddresses(const std::vector<std::string>& addresses) {
        std::deque<Work> work;
        for (const std::string& address : addresses) {
            std::string typed = Trim(address);
            // As the user types a site: without a scheme, https.
            if (!typed.empty() && typed.find("://") == std::string::npos)
                typed = "https://" + typed;
            work.push_back({std::move(typed), 0});
        }
        Run(std::move(work));
    }

    // The local file counts toward maxFiles like a fetched one. Its own origin is never checked;
    // only the addresses and sitemaps it lists are.
    void ReadFile(const std::string& path) {
        FileRead file(*this, path, 0, m_options);
        ++m_result.filesRead;
        ReadableFile local(path);
        if (!local.IsOpen()) {
            Error(path, "The file could not be opened.");
            return;
        }
        std::string buffer(kFileChunk, '\0');
        for (;;) {
            // Cancelling is seen between chunks. It returns without Conclude, so the file's limits
            // go unreported and its children unread.
            if (m_cancel.load()) {
                m_result.cancelled = true;
                return;
            }
            const long read = local.Read(buffer.data(), buffer.size());
            // file.stopped keeps Conclude from calling Finish on a file known to be incomplete.
            if (read < 0) {
                Error(path, "The file could not be read.");
                file.stopped = true;
                break;
            }
            if (read == 0) break;
            if (!Consume(file, std::string_view(buffer.data(), static_cast<size_t>(read)))) {
                file.stopped = true;
                break;
            }
        }
        Conclude(file);
        std::deque<Work> work;
        // The sitemaps a local index lists go through Run at depth 1, where their origin, repeats
        // and the file limit are checked.
        for (std::string& child : file.children) work.push_back({std::move(child), 1});
        Run(std::move(work));
    }

    // The summaries follow the notes of each file, in a fixed order.
    SitemapReadResult TakeResult() {
        if (m_totalReached)
            Note("The sitemaps list more than " + Counted(m_options.maxUrls, "URL", "URLs") +
                 ": only the first " + CountText(m_options.maxUrls) + " were read.");
        if (m_refusedUnnamed > 0)
            Note(Counted(m_refusedUnnamed, "more sitemap", "more sitemaps") +
                 " off the site were not read.");
        if (m_offSite > 0)
            Note(Counted(m_offSite, "URL", "URLs") + " on other sites than " + m_site->Text() +
                 " were left out, such as " + m_firstOffSite + ": its robots.txt does not govern " +
                 (m_offSite == 1 ? "it." : "them."));
        if (m_invalid > 0)
            Note(Counted(m_invalid, "entry was", "entries were") +
                 " not an http or https address and left out, such as \"" + m_firstInvalid +
                 "\".");
        if (m_duplicates > 0)
            Note(Counted(m_duplicates, "URL was", "URLs were") +
                 " listed more than once: each is counted once.");
        if (m_result.cancelled)
            Note("The reading was cancelled; " +
                 Counted(m_result.urls.size(), "URL was", "URLs were") + " found before.");
        // m_seenUrls reaches its strings through a pointer to m_result.urls, so it is emptied
        // before that vector is moved out.
        m_seenUrls.clear();
        return std::move(m_result);
    }

    // Takes what the file has read; false when reading it should stop.
    bool Consume(FileRead& file, std::string_view bytes) {
        // Entries are taken even when Feed returns false, so addresses read before a fault or a
        // limit are kept.
        const bool more = file.parser.Feed(bytes);
        return TakeEntries(file) && more;
    }

private:
    friend size_t OnWrite(char*, size_t, size_t, void*);

    void SetSite(const SiteOrigin& site) {
        m_site = site;
        // Kept as text for the quick prefix test in AddUrl.
        m_sitePrefix = site.Text();
    }

    void Run(std::deque<Work> work) {
        // A run stops early on cancelling or once the total cap is met.
        while (!work.empty() && !m_result.cancelled && !m_totalReached) {
            if (m_cancel.load()) {
                m_result.cancelled = true;
                break;
            }
            Work item = std::move(work.front());
            work.pop_front();
            std::string address = Trim(item.address);
            // The fragment is cut, so "a.xml#x" and "a.xml" are one sitemap.
            if (const size_t fragment = address.find('#'); fragment != std::string::npos)
                address.resize(fragment);
            const std::optional<SiteOrigin> origin = OriginOf(address);
            if (!origin) {
                // One typed is an error of its own; those of an index are counted.
                if (item.depth == 0) {
                    Error(Quoted(address), "This is not an http or https address.");
                } else {
                    Invalid(address);
                }
                continue;
            }
            // The first valid sitemap address fixes the site when the options gave none.
            if (!m_site) SetSite(*origin);
            if (!SameOrigin(*m_site, *origin)) {
                Refused("The sitemap " + address + " is not on the site " + m_site->Text() +
                        ": it was not read.");
                continue;
            }
            // Repeats are skipped before the file count is checked, so they use none of the
            // maxFiles budget.
            if (!m_seenSitemaps.insert(address).second) continue;
            // filesRead grows when a FileRead is made, so this stops before the file after the
            // last allowed one.
            if (m_result.filesRead == m_options.maxFiles) {
                Note("The sitemaps are more than " +
                     Counted(m_options.maxFiles, "file", "files") + ": only the first " +
                     CountText(m_options.maxFiles) + " were read.");
                break;
            }
            std::vector<std::string> children = Fetch(address, *origin, item.depth);
            // Pushed in reverse onto the front, so they come next and in the index's order: with
            // [B] waiting and index A listing C and D, the queue becomes [C, D, B].
            for (auto child = children.rbegin(); child != children.rend(); ++child)
                work.push_front({std::move(*child), item.depth + 1});
        }
    }

    // origin is taken by value because each redirect replaces it.
    std::vector<std::string> Fetch(const std::string& address, SiteOrigin origin, int depth) {
        FileRead file(*this, address, depth, m_options);
        ++m_result.filesRead;
        // The handle is made once per run and reused for every file; m_exchange gets the cancel
        // flag before the handle is made with it.
        if (!m_curl) {
            m_exchange.cancel = &m_cancel;
            m_curl = NewHttpHandle(m_options.timeouts, m_exchange, m_errorBuffer,
                                   "Vantor sitemap reader");
            if (!m_curl) {
                Error(address, "libcurl cannot start.");
                return {};
            }
            curl_easy_setopt(m_curl.get(), CURLOPT_WRITEFUNCTION, &OnWrite);
        }
        CURL* curl = m_curl.get();
        file.curl = curl;
        // The handle is shared, so the write target is pointed at this file's FileRead before each
        // fetch.
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &file);
        std::string url = address;
        // Redirects are followed here, one pass each, so each target is checked against the site
        // before it is fetched.
        for (int redirects = 0;; ++redirects) {
            file.statusKnown = false;
            file.stopped = false;
            m_exchange.reason.clear();
            m_errorBuffer[0] = '\0';
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            const CURLcode code = curl_easy_perform(curl);
            // An abort counts as cancelling only when the cancel flag is set.
            if (code == CURLE_ABORTED_BY_CALLBACK && m_cancel.load()) {
                m_result.cancelled = true;
                return {};
            }
            // A write error with file.stopped set is OnWrite returning 0 on purpose (a limit, a
            // broken file or an unwanted body), not a failed transfer.
            if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && file.stopped)) {
                const Status failure = HttpTransferFailure(curl, code, m_errorBuffer, origin,
                                                           m_options.timeouts, "The sitemap");
                // Conclude is given the failure, so Finish is skipped and the count of addresses
                // kept is reported.
                Conclude(file, failure.text());
                return std::move(file.children);
            }
            long status = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            const char* location = nullptr;
            curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
            if (status >= 300 && status < 400 && location) {
                const std::string target = location;
                // With maxRedirects 2, redirects 0 and 1 are followed and the third redirect, at
                // redirects 2, is an error.
                if (redirects >= m_options.maxRedirects) {
                    Error(address, "The site redirects it more than " +
                                       Counted(m_options.maxRedirects, "time.", "times."));
                    return {};
                }
                const std::optional<SiteOrigin> next = OriginOf(target);
                // m_site is set here: Run fixed it before calling Fetch.
                if (!next || !SameOrigin(*m_site, *next)) {
                    Refused("The sitemap " + url + " redirects to " + Quoted(target) +
                            ", which is not on the site " + m_site->Text() + ": it was not read.");
                    return {};
                }
                // A redirect to a sitemap read already: it is not read twice.
                if (!m_seenSitemaps.insert(target).second) return {};
                url = target;
                origin = *next;
                continue;
            }
            // This also takes a 3xx without a Location. Its body was never parsed, as OnWrite
            // found bodyWanted false.
            if (status < 200 || status >= 300) {
                Error(address, "The server answered " + HttpStatusText(status, m_exchange.reason) +
                                   (url == address ? "." : " for " + url + "."));
                return {};
            }
            Conclude(file);
            return std::move(file.children);
        }
    }

    bool TakeEntries(FileRead& file) {
        std::vector<std::string>& entries = file.parser.Entries();
        if (file.parser.FileKind() == CSitemapParser::Kind::Index) {
            // With maxIndexDepth 1, a typed index (depth 0) has its sitemaps read at depth 1, but
            // an index found there is tooDeep: its list is dropped and reading it stops.
            if (file.depth >= m_options.maxIndexDepth) {
                file.tooDeep = true;
                entries.clear();
                return false;
            }
            for (std::string& entry : entries) file.children.push_back(std::move(entry));
            entries.clear();
            return true;
        }
        bool more = true;
        // Addresses after the first one refused for the total cap are cleared unread.
        for (std::string& entry : entries) {
            if (!AddUrl(std::move(entry))) {
                more = false;
                break;
            }
        }
        entries.clear();
        ReportProgress(false);
        return more;
    }

    // False once the run holds all the addresses it may.
    bool AddUrl(std::string url) {
        bool onSite = false;
        if (!IsCleanAddress(url)) {
            Invalid(url);
            return true;
        }
        if (m_site && StartsWithNoCase(url, m_sitePrefix) &&
            (url.size() == m_sitePrefix.size() ||
             std::string_view("/?#").find(url[m_sitePrefix.size()]) != std::string_view::npos)) {
            onSite = true;
        } else {
            // The full parse catches what the prefix misses: another case, a final dot, a port
            // written out.
            const std::optional<SiteOrigin> origin = OriginOf(url);
            if (!origin) {
                Invalid(url);
                return true;
            }
            if (!m_site) SetSite(*origin);
            onSite = SameOrigin(*m_site, *origin);
        }
        if (!onSite) {
            if (m_offSite++ == 0) m_firstOffSite = Quoted(url);
            return true;
        }
        std::vector<std::string>& urls = m_result.urls;
        // At the cap, a repeat is still only counted; the first new address ends the run by making
        // this return false.
        if (urls.size() == m_options.maxUrls) {
            if (m_seenUrls.contains(std::string_view(url))) {
                ++m_duplicates;
                return true;
            }
            m_totalReached = true;
            return false;
        }
        // Added, and taken back when the set holds it already: one look-up for each address.
        urls.push_back(std::move(url));
        if (!m_seenUrls.insert(urls.size() - 1).second) {
            urls.pop_back();
            ++m_duplicates;
        }
        return true;
    }

    void Invalid(const std::string& entry) {
        // Counted; only the first is kept, quoted, for the note in TakeResult.
        if (m_invalid++ == 0) m_firstInvalid = Quoted(entry);
    }

    // What the reading of a file came to, when the transfer itself went well or failed with
    // failure.
    void Conclude(FileRead& file, const std::string& failure = {}) {
        // Finish runs only for a file read to its end: not stopped here, no transfer failure, and
        // the parser not already done. It may yield a last list line or report cut-off XML, so
        // entries are taken again.
        if (!file.stopped && failure.empty() && !file.parser.Stopped()) {
            file.parser.Finish();
            TakeEntries(file);
        }
        const CSitemapParser& parser = file.parser;
        const bool index = parser.FileKind() == CSitemapParser::Kind::Index;
        // The note says sitemaps or URLs after the file's kind.
        if (parser.TooManyEntries())
            Note(file.source + " lists more than " +
                 Counted(m_options.maxUrlsPerFile, index ? "sitemap" : "URL",
                         index ? "sitemaps" : "URLs") +
                 ": only the first " + CountText(m_options.maxUrlsPerFile) + " were read.");
        if (parser.TooLarge())
            Note(file.source + " is larger than " + SizeText(m_options.maxFileBytes) +
                 (parser.Compressed() ? " unpacked" : "") + ": only its first " +
                 SizeText(m_options.maxFileBytes) + " were read.");
        if (file.tooDeep)
            Note("The sitemap index " + file.source + " lies more than " +
                 Counted(m_options.maxIndexDepth, "level", "levels") +
                 " deep: the sitemaps it lists were not read.");
        // A transfer failure stands in place of the parser's error.
        const std::string& why = failure.empty() ? parser.Error() : failure;
        if (!why.empty()) {
            std::string text = why;
            // EntryCount includes the sitemaps an index listed.
            if (parser.EntryCount() > 0)
                text += " The " +
                        Counted(parser.EntryCount(), "address read before was kept.",
                                "addresses read before were kept.");
            Error(file.source, text);
        }
        ReportProgress(true);
    }

    void ReportProgress(bool fileDone) {
        if (!m_progress) return;
        // Between files a report comes only after kProgressStep more addresses: with 1,000 last
        // reported, 1,999 is silent and 2,000 reports.
        if (!fileDone && m_result.urls.size() < m_reportedUrls + kProgressStep) return;
        m_reportedUrls = m_result.urls.size();
        m_progress({m_result.filesRead, m_result.urls.size()});
    }

    // Notes and errors may quote files and servers, so control characters are escaped.
    void Note(const std::string& text) { m_result.notes.push_back(EscapeControls(text)); }
    void Error(const std::string& source, const std::string& text) {
        m_result.errors.push_back({EscapeControls(source), EscapeControls(text)});
    }
    void Refused(const std::string& text) {
        // The first kRefusalsNamed refusals become notes; the rest are counted for one note in
        // TakeResult.
        if (m_refusedNamed == kRefusalsNamed) {
            ++m_refusedUnnamed;
            return;
        }
        ++m_refusedNamed;
        Note(text);
    }

    const SitemapReadOptions& m_options;
    const std::atomic<bool>& m_cancel;
    const SitemapProgressFn& m_progress;
    SitemapReadResult m_result;
    std::optional<SiteOrigin> m_site;
    std::string m_sitePrefix;  // "https://example.com"
    // The addresses found (m_result.urls), by their place in that list.
    struct UrlHash {
        using is_transparent = void;
        // is_transparent lets the set be searched with a string_view, as at contains, without
        // adding it to urls; both overloads hash the same text, so a position and its string
        // match.
        const std::vector<std::string>* urls;
        size_t operator()(size_t at) const { return (*this)((*urls)[at]); }
        size_t operator()(std::string_view url) const { return std::hash<std::string_view>()(url); }
    };
    struct UrlEqual {
        using is_transparent = void;
        const std::vector<std::string>* urls;
        std::string_view Of(size_t at) const { return (*urls)[at]; }
        std::string_view Of(std::string_view url) const { return url; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return Of(a) == Of(b);
        }
    };
    // Holds positions in m_result.urls, not copies, so each address is stored once.
    std::unordered_set<size_t, UrlHash, UrlEqual> m_seenUrls{
        kUrlBuckets, UrlHash{&m_result.urls}, UrlEqual{&m_result.urls}};
    // Sitemaps read or being read, typed ones with their fragment cut and redirect targets as
    // given.
    std::unordered_set<std::string> m_seenSitemaps;
    size_t m_reportedUrls = 0;
    // Set by AddUrl when a new address arrives at the cap; Run and TakeResult read it.
    bool m_totalReached = false;
    size_t m_offSite = 0;
    std::string m_firstOffSite;
    size_t m_invalid = 0;
    std::string m_firstInvalid;
    size_t m_duplicates = 0;
    size_t m_refusedNamed = 0;
    size_t m_refusedUnnamed = 0;
    CurlEasy m_curl;
    HttpExchange m_exchange;
    // Cleared before each attempt so a message from an earlier transfer is never reported.
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
};

// The libcurl write callback. Returning less than the bytes given makes the transfer end with
// CURLE_WRITE_ERROR, which Fetch tells apart through file->stopped.
size_t OnWrite(char* data, size_t size, size_t count, void* self) {
    auto* file = static_cast<FileRead*>(self);
    const size_t bytes = size * count;
    // The status is read at the first body bytes of each response; a 2xx body is parsed, any other
    // is refused.
    if (!file->statusKnown) {
        long status = 0;
        curl_easy_getinfo(file->curl, CURLINFO_RESPONSE_CODE, &status);
        file->statusKnown = true;
        file->bodyWanted = status >= 200 && status < 300;
    }
    // The body of a redirect or of an error page is not read.
    if (!file->bodyWanted || !file->run.Consume(*file, std::string_view(data, bytes))) {
        file->stopped = true;
        return 0;
    }
    return bytes;
}

}  // namespace

// One run per call: typed addresses, then the summaries.
SitemapReadResult ReadSitemaps(const std::vector<std::string>& addresses,
                               const SitemapReadOptions& options, const std::atomic<bool>& cancel,
                               const SitemapProgressFn& progress) {
    CSitemapRun run(options, cancel, progress);
    run.ReadAddresses(addresses);
    return run.TakeResult();
}

// One run per call: one local file and the sitemaps it lists.
SitemapReadResult ReadSitemapFile(const std::string& path, const SitemapReadOptions& options,
                                  const std::atomic<bool>& cancel,
                                  const SitemapProgressFn& progress) {
    CSitemapRun run(options, cancel, progress);
    run.ReadFile(path);
    return run.TakeResult();
}
