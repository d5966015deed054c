/*
 * Implements the part of a libcurl connection that every protocol shares. Each public call takes
 * the UseGuard and checks its text. It then resets the easy handle through Prepare, sets its own
 * write or read callbacks, and runs the request through Run on the private multi handle, which
 * keeps the connection open between requests. OnHeader collects the reply lines into m_replies,
 * which FailureOf and SawReply read afterwards. Run polls in short steps, so the owner's cancel
 * flag, or a silence watch fed by OnProgress, can end a request at once. Close sends a last
 * request before freeing the handles.
 */
#include "remote/curl_connection.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// The handles are stored as void*; this casts one back to libcurl's easy type.
CURL* Handle(void* curl) {
    return static_cast<CURL*>(curl);
}

// Write callback for listings: it appends every chunk, and returning the full count tells libcurl
// that all of it was taken.
size_t AppendToString(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

struct DownloadTarget {
    FILE* file = nullptr;
    unsigned long long written = 0;
    unsigned long long maxBytes = 0;
    bool tooLarge = false;
};

// written counts a chunk before it is written, so the limit is checked against what the chunk
// would bring. With maxBytes 1000, 800 bytes written and a 300-byte chunk, written becomes 1100
// and the chunk is refused. A maxBytes of 0 means no limit.
size_t WriteToFile(char* data, size_t size, size_t count, void* target) {
    auto* download = static_cast<DownloadTarget*>(target);
    download->written += size * count;
    // Returning short ends the transfer at once.
    if (download->maxBytes && download->written > download->maxBytes) {
        download->tooLarge = true;
        return 0;
    }
    // fwrite returns whole items written; times size this gives bytes, so a short disk write is
    // also a short return that stops libcurl.
    return std::fwrite(data, size, count, download->file) * size;
}

struct UploadSource {
    std::string_view bytes;
};

// Read callback for uploads: each call hands out at most the buffer's size and advances the view.
// It returns 0 once the view is empty, which ends the upload.
size_t ReadFromMemory(char* buffer, size_t size, size_t count, void* source) {
    auto* upload = static_cast<UploadSource*>(source);
    const size_t n = std::min(size * count, upload->bytes.size());
    std::memcpy(buffer, upload->bytes.data(), n);
    upload->bytes.remove_prefix(n);
    return n;
}

}  // namespace

// ---- One caller at a time

CCurlConnection::UseGuard::UseGuard(CCurlConnection& connection) : m_connection(connection) {
    bool expected = false;
    // Only the guard that swaps false to true owns the connection; a call made while another holds
    // it sees true and gets InUse.
    m_bOwned = connection.m_bInUse.compare_exchange_strong(expected, true);
}

CCurlConnection::UseGuard::~UseGuard() {
    // Only the owner clears the flag, so a refused guard never frees another caller's claim.
    if (m_bOwned) m_connection.m_bInUse.store(false);
}

Status CCurlConnection::UseGuard::Refusal() const {
    // A busy connection is reported before a closed one.
    if (!m_bOwned) return InUse();
    if (!m_connection.Ready()) return ClosedStatus();
    return {};
}

Status CCurlConnection::InUse() {
    return Status::Failure(kInUse, "The connection is busy with another operation.");
}

Status CCurlConnection::ClosedStatus() {
    return Status::Failure(kClosed, "The connection is closed.");
}

Status CCurlConnection::UnsafeText() {
    return Status::Failure(kUnsafeText,
                           "A name holds a line break or a NUL character and is not sent to the "
                           "server.");
}

// ---- Texts

bool CCurlConnection::IsSafeText(std::string_view text) {
    // The explicit length of 3 puts the NUL into the set; a plain literal would end at it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool CCurlConnection::IsSafeHost(std::string_view host) {
    if (host.empty()) return false;
    for (unsigned char c : host)
        if (c <= ' ' || c == 0x7F || std::strchr("/\\?#@%", c)) return false;
    return true;
}

int CCurlConnection::ReplyCode(std::string_view line) {
    // Three leading digits make the code: "250 OK" gives 250, while "25x" or a two-character line
    // gives 0.
    if (line.size() < 3) return 0;
    int code = 0;
    for (size_t i = 0; i < 3; ++i) {
        if (line[i] < '0' || line[i] > '9') return 0;
        code = code * 10 + (line[i] - '0');
    }
    return code;
}

// "" inside the quotes stands for one quote.
bool CCurlConnection::PathOf257(std::string_view line, std::string& path) {
    size_t pos = line.find('"');
    if (pos == std::string_view::npos) return false;
    path.clear();
    for (++pos; pos < line.size(); ++pos) {
        if (line[pos] != '"') {
            path += line[pos];
            continue;
        }
        // A doubled quote adds one quote and skips its partner: 257 "/a""b" yields /a"b.
        if (pos + 1 < line.size() && line[pos + 1] == '"') {
            path += '"';
            ++pos;
            continue;
        }
        // A lone quote closes the path; a line that ends before one returns false.
        return true;
    }
    return false;
}

std::string CCurlConnection::EscapePath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (unsigned char c : path) {
        // Letters, digits, - . _ ~ and / pass unchanged, so path separators stay. Every other
        // byte, UTF-8 bytes included, becomes %XX: a space becomes %20 and ";" becomes %3B.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string CCurlConnection::SingleSlashes(std::string_view path) {
    std::string single;
    // A slash is copied only when the last copied character is not one, so "//a///b" becomes
    // "/a/b".
    for (char c : path)
        if (c != '/' || single.empty() || single.back() != '/') single += c;
    return single;
}

std::string CCurlConnection::AbsolutePath(const std::string& path) const {
    // An absolute path passes unchanged; any other is joined to the current directory with one
    // slash between. "/home" and "x" give "/home/x"; an empty current directory gives "/x".
    if (path.starts_with("/")) return path;
    std::string joined = m_strCurrentDir;
    if (joined.empty() || joined.back() != '/') joined += '/';
    return joined + path;
}

// ---- The handle and its requests

CCurlConnection::CCurlConnection(Login login, const FtpTimeouts& timeouts)
    : m_login(std::move(login)), m_timeouts(timeouts), m_quote(nullptr, &curl_slist_free_all) {
    // libcurl's global init runs once per process, before the first handle, whichever thread
    // constructs first.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // A failed init leaves a null handle; Ready is then false, and every guarded call returns
    // ClosedStatus.
    m_curl = curl_easy_init();
    m_multi = curl_multi_init();
}

CCurlConnection::~CCurlConnection() {
    // The goodbye needs the protocol, which its own destructor has closed already: what is
    // left goes without one.
    ReleaseHandles();
}

void CCurlConnection::ReleaseHandles() {
    if (m_curl) curl_easy_cleanup(Handle(m_curl));
    if (m_multi) curl_multi_cleanup(static_cast<CURLM*>(m_multi));
    // Set to null afterwards, so IsOpen turns false and a second call frees nothing twice.
    m_curl = nullptr;
    m_multi = nullptr;
}

void CCurlConnection::Prepare(const std::string& url, const std::vector<std::string>& quote) {
    CURL* curl = Handle(m_curl);
    // A reset keeps the live connection; only the options go.
    curl_easy_reset(curl);
    // Replies and error text left from the previous request are dropped, so a failure describes
    // this request alone.
    m_replies.clear();
    m_errorBuffer[0] = '\0';
    // libcurl measures the time-out of a reply from the last command it sent, also when it
    // waits before sending anything: after a pause as long as the time-out (the user answering
    // a question) a request would fail at once with "server response timeout" although the
    // server was never silent. A harmless command after a pause starts the clock afresh.
    curl_slist* commands = nullptr;
    // No pause is measured before the first request, because m_lastRequest stays empty until a
    // request ends.
    if (m_lastRequest && std::chrono::steady_clock::now() - *m_lastRequest >= kPauseBeforeRequest) {
        for (const std::string& command : AfterPause())
            commands = curl_slist_append(commands, command.c_str());
    }
    for (const std::string& command : quote)
        commands = curl_slist_append(commands, command.c_str());
    // libcurl reads the list while the request runs, so the member owns it, and resetting frees
    // the previous request's list.
    m_quote.reset(commands);
    if (commands) curl_easy_setopt(curl, CURLOPT_QUOTE, commands);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PORT, static_cast<long>(m_login.port));
    // Keeps libcurl from using signals for its time-outs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CCurlConnection::OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, m_timeouts.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, m_timeouts.replySeconds);
    // Fewer than 1 byte a second for stallSeconds ends a stalled transfer.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, m_timeouts.stallSeconds);
    if (WatchesSilence()) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CCurlConnection::OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    }
    // The protocol's options come after the shared ones and can change them.
    ApplyOptions(curl);
}

int CCurlConnection::OnProgress(void* self, long long, long long downloaded, long long,
                                long long uploaded) {
    auto* connection = static_cast<CCurlConnection*>(self);
    // Only a change in the total bytes moved resets the clock; progress calls with the same counts
    // leave it alone.
    if (downloaded + uploaded != connection->m_nMoved) {
        connection->m_nMoved = downloaded + uploaded;
        connection->m_lastMove = std::chrono::steady_clock::now();
    }
    return 0;
}

void CCurlConnection::ApplyListingOptions(void*) {}

int CCurlConnection::Run() {
    CURL* curl = Handle(m_curl);
    auto* multi = static_cast<CURLM*>(m_multi);
    // The handle is added for each run and removed again on every way out of this loop.
    if (curl_multi_add_handle(multi, curl) != CURLM_OK) return CURLE_FAILED_INIT;
    m_nMoved = 0;
    m_lastMove = std::chrono::steady_clock::now();
    // The silence watch uses the reply time-out as its limit.
    const auto silence = std::chrono::seconds(m_timeouts.replySeconds);
    CURLcode rc = CURLE_OK;
    for (int running = 1; running;) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            break;
        }
        // Removed before its end, the request's connection is closed at once, without a
        // goodbye that a silent server would keep waiting.
        const bool silent =
            WatchesSilence() && std::chrono::steady_clock::now() - m_lastMove > silence;
        // A request that has already finished (running is 0) is never cut off; its result is read
        // below.
        if (running && (Cancelled() || silent)) {
            curl_multi_remove_handle(multi, curl);
            m_lastRequest = std::chrono::steady_clock::now();
            if (silent) {
                std::snprintf(m_errorBuffer, sizeof m_errorBuffer,
                              "The server did not answer for %ld seconds.",
                              m_timeouts.replySeconds);
                return CURLE_OPERATION_TIMEDOUT;
            }
            return CURLE_ABORTED_BY_CALLBACK;
        }
        // libcurl 7.88 can miss the moment a passive data connection is ready and then waits out
        // a whole second of its own poll: short polls keep every listing prompt.
        if (running) curl_multi_poll(multi, nullptr, 0, 20, nullptr);
    }
    // The result in this handle's DONE message becomes the return value; without such a message,
    // rc keeps its earlier value.
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued))
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl) rc = message->data.result;
    curl_multi_remove_handle(multi, curl);
    // Stamped after every run, failed or not, so the pause check in Prepare measures from the end
    // of the last request.
    m_lastRequest = std::chrono::steady_clock::now();
    return rc;
}

Status CCurlConnection::Perform(bool) {
    const int rc = Run();
    if (rc != CURLE_OK) return FailureOf(rc);
    return {};
}

Status CCurlConnection::FailureOf(int code) {
    // An abort by callback counts as cancelled only while the owner's flag is set; otherwise it
    // falls through to the texts below.
    if (code == CURLE_ABORTED_BY_CALLBACK && Cancelled())
        return Status::Failure(kCancelled, "The operation was cancelled.");
    // The server's own words where it refused; libcurl's where it never answered.
    if (!m_replies.empty() && ReplyCode(m_replies.back()) >= 400)
        return Status::Failure(code, m_replies.back());
    if (m_errorBuffer[0]) return Status::Failure(code, m_errorBuffer);
    // Used when libcurl wrote nothing into the error buffer.
    return Status::Failure(code, curl_easy_strerror(static_cast<CURLcode>(code)));
}

bool CCurlConnection::SawReply(int code) const {
    // Any reply line of this request with that code counts, wherever it came in the exchange.
    for (const std::string& line : m_replies)
        if (ReplyCode(line) == code) return true;
    return false;
}

size_t CCurlConnection::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* connection = static_cast<CCurlConnection*>(self);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    connection->m_replies.emplace_back(line);
    // Returning the full size lets the request go on.
    return size * count;
}

void CCurlConnection::Close() {
    // The connection lives in the multi handle's cache; cleaning that up says goodbye and
    // waits for the answer, as long as the reply time-out of the handle added last allows: a
    // handle added with the shortest one first lets a silent server hold up the goodbye a
    // second at most. Once cancelled, a request that is given up at once drops the connection
    // from the cache without any goodbye.
    if (Ready()) {
        CURL* curl = Handle(m_curl);
        // A request on the current directory with no body carries only the goodbye, and its reply
        // time-out is cut to kGoodbyeSeconds.
        Prepare(UrlOf(m_strCurrentDir, true));
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kGoodbyeSeconds);
        // Cancelled, Run gives the request up at once; otherwise the handle is only added and
        // removed, so it counts as the last one added.
        if (Cancelled()) {
            (void)Run();
        } else {
            auto* multi = static_cast<CURLM*>(m_multi);
            if (curl_multi_add_handle(multi, curl) == CURLM_OK)
                curl_multi_remove_handle(multi, curl);
        }
    }
    // Runs even when the connection is not Ready, so a half-made connection still frees the handle
    // it has.
    ReleaseHandles();
}

// ---- What every protocol does the same way

Result<std::string> CCurlConnection::GetCurrentDirectory() {
    UseGuard guard(*this);
    // The guard is held until the call returns; a refused guard's status becomes the call's
    // result.
    if (Status refused = guard.Refusal(); !refused) return refused;
    return m_strCurrentDir;
}

Result<std::string> CCurlConnection::FetchListing(const std::string& directory) {
    UseGuard guard(*this);
    if (Status refused = guard.Refusal(); !refused) return refused;
    if (!IsSafeText(directory)) return UnsafeText();
    // An empty directory lists the root, not the current directory; a relative name is joined to
    // the current directory.
    Prepare(UrlOf(directory.empty() ? "/" : AbsolutePath(directory), true));
    CURL* curl = Handle(m_curl);
    std::string listing;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendToString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &listing);
    // Listing options come after Prepare, on top of the shared and protocol options.
    ApplyListingOptions(curl);
    const Status status = Perform(true);
    if (!status) return status;
    return listing;
}

Result<std::vector<FtpListEntry>> CCurlConnection::FindFiles(const std::string& pattern) {
    std::string directory = pattern;
    if (directory.ends_with("/*"))
        directory.resize(directory.size() - 2);
    else if (directory.ends_with("*"))
        directory.pop_back();
    Result<std::string> listing = FetchListing(directory);
    if (!listing) return listing.status();
    return ParseListing(*listing);
}

Status CCurlConnection::GetFile(const std::string& remotePath, const std::string& localPath,
                                unsigned long long maxBytes) {
    UseGuard guard(*this);
    if (Status refused = guard.Refusal(); !refused) return refused;
    if (!IsSafeText(remotePath)) return UnsafeText();
    // The local file is opened before the request, so a bad local path costs no request; the file
    // is truncated even if the download then fails.
    FILE* file = std::fopen(localPath.c_str(), "wb");
    if (!file) return Status::Failure(kLocalFile, localPath + ": " + std::strerror(errno));
    Prepare(UrlOf(AbsolutePath(remotePath), false));
    CURL* curl = Handle(m_curl);
    DownloadTarget target{file, 0, maxBytes, false};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &target);
    // With a limit set, libcurl can refuse at once a file whose announced size is too large;
    // WriteToFile catches servers that announce no size.
    if (maxBytes)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    Status status = Perform(true);
    // Both ways of going over the limit give the same kTooLarge failure.
    if (target.tooLarge || (!status && status.code() == CURLE_FILESIZE_EXCEEDED))
        status = Status::Failure(kTooLarge,
                                 "The file is larger than " + std::to_string(maxBytes) + " bytes.");
    // A failure to close the file is reported only when the transfer succeeded, so the first
    // failure is the one returned.
    if (std::fclose(file) != 0 && status)
        status = Status::Failure(kLocalFile, localPath + ": " + std::strerror(errno));
    return status;
}

Status CCurlConnection::PutBytes(std::string_view bytes, const std::string& remoteName) {
    UseGuard guard(*this);
    if (Status refused = guard.Refusal(); !refused) return refused;
    if (!IsSafeText(remoteName)) return UnsafeText();
    Prepare(UrlOf(AbsolutePath(remoteName), false));
    CURL* curl = Handle(m_curl);
    UploadSource source{bytes};
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadFromMemory);
    curl_easy_setopt(curl, CURLOPT_READDATA, &source);
    // The size is announced before any bytes are sent.
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    return Perform(true);
}

Status CCurlConnection::Quote(const std::vector<std::string>& commands) {
    UseGuard guard(*this);
    if (Status refused = guard.Refusal(); !refused) return refused;
    // Every command is checked before any is sent, so one bad command means none reaches the
    // server.
    for (const std::string& command : commands)
        if (!IsSafeText(command)) return UnsafeText();
    Prepare(UrlOf(m_strCurrentDir, true));
    CURL* curl = Handle(m_curl);
    curl_slist* list = nullptr;
    for (const std::string& command : commands) list = curl_slist_append(list, command.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    // The commands are sent after the directory request, on the same connection.
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, list);
    const Status status = Perform(false);
    // Freed only after Perform, because libcurl reads the list while the request runs.
    curl_slist_free_all(list);
    return status;
}
