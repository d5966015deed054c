#include "remote/ftp_connection.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "remote/ftp_listing_parser.h"

namespace {

CURL* Handle(void* curl) {
    return static_cast<CURL*>(curl);
}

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

size_t WriteToFile(char* data, size_t size, size_t count, void* target) {
    auto* download = static_cast<DownloadTarget*>(target);
    download->written += size * count;
    // Returning short ends the transfer at once.
    if (download->maxBytes && download->written > download->maxBytes) {
        download->tooLarge = true;
        return 0;
    }
    return std::fwrite(data, size, count, download->file) * size;
}

struct UploadSource {
    std::string_view bytes;
};

size_t ReadFromMemory(char* buffer, size_t size, size_t count, void* source) {
    auto* upload = static_cast<UploadSource*>(source);
    const size_t n = std::min(size * count, upload->bytes.size());
    std::memcpy(buffer, upload->bytes.data(), n);
    upload->bytes.remove_prefix(n);
    return n;
}

// The reply code at the front of a reply line, or 0.
int ReplyCode(std::string_view line) {
    if (line.size() < 3) return 0;
    int code = 0;
    for (size_t i = 0; i < 3; ++i) {
        if (line[i] < '0' || line[i] > '9') return 0;
        code = code * 10 + (line[i] - '0');
    }
    return code;
}

// The path of a 257 reply: the text between the first quote and its partner, "" standing for
// one quote.
bool PathOf257(std::string_view line, std::string& path) {
    size_t pos = line.find('"');
    if (pos == std::string_view::npos) return false;
    path.clear();
    for (++pos; pos < line.size(); ++pos) {
        if (line[pos] != '"') {
            path += line[pos];
            continue;
        }
        if (pos + 1 < line.size() && line[pos + 1] == '"') {
            path += '"';
            ++pos;
            continue;
        }
        return true;
    }
    return false;
}

// Every byte outside the unreserved set is escaped, so that ";type=", "?" or "#" in a name stay
// part of the name.
std::string EscapePath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (unsigned char c : path) {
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

// Hosts are names, addresses or bracketed IPv6 addresses; anything that could end the host part
// of a URL (user info, a path, a query) is not one.
bool IsSafeHost(std::string_view host) {
    if (host.empty()) return false;
    for (unsigned char c : host)
        if (c <= ' ' || c == 0x7F || std::strchr("/\\?#@%", c)) return false;
    return true;
}

const Status kInUseStatus =
    Status::Failure(CFtpConnection::kInUse, "The FTP connection is busy with another operation.");
const Status kClosedStatus =
    Status::Failure(CFtpConnection::kClosed, "The FTP connection is closed.");

Status UnsafeText() {
    return Status::Failure(CFtpConnection::kUnsafeText,
                           "A name holds a line break or a NUL character and is not sent to the "
                           "server.");
}

// Where OpenSSL's callbacks find the record of the connection whose handshake they serve.
int RecordIndex() {
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

FtpTlsRecord* RecordOf(const SSL* ssl) {
    return static_cast<FtpTlsRecord*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), RecordIndex()));
}

}  // namespace

struct FtpTlsRecord {
    // The host the certificate must name (when it is checked) and whether it is checked.
    std::string host;
    bool checkCertificate = true;
    // The server's own certificate and the first fault the check found in it.
    std::string leafDer;
    int verifyError = X509_V_OK;
    // The protocol of the first completed handshake ("TLSv1.3"), empty before.
    std::string version;
};

namespace {

// Records the server's certificate and why it failed, and leaves the verdict as it was: a failed
// check still ends the handshake, before any login is sent.
int OnVerify(int preverifyOk, X509_STORE_CTX* store) {
    const auto* ssl = static_cast<const SSL*>(
        X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    FtpTlsRecord* record = ssl ? RecordOf(ssl) : nullptr;
    if (!record) return preverifyOk;
    if (record->leafDer.empty()) {
        if (X509* leaf = X509_STORE_CTX_get0_cert(store)) {
            unsigned char* der = nullptr;
            const int length = i2d_X509(leaf, &der);
            if (length > 0) record->leafDer.assign(reinterpret_cast<char*>(der), length);
            OPENSSL_free(der);
        }
    }
    if (!preverifyOk && record->verifyError == X509_V_OK)
        record->verifyError = X509_STORE_CTX_get_error(store);
    return preverifyOk;
}

void OnHandshakeInfo(const SSL* ssl, int where, int) {
    if (!(where & SSL_CB_HANDSHAKE_DONE)) return;
    FtpTlsRecord* record = RecordOf(ssl);
    if (record && record->version.empty()) record->version = SSL_get_version(ssl);
}

CURLcode OnSslContext(CURL*, void* context, void* data) {
    auto* ctx = static_cast<SSL_CTX*>(context);
    auto* record = static_cast<FtpTlsRecord*>(data);
    if (!SSL_CTX_set_ex_data(ctx, RecordIndex(), record)) return CURLE_SSL_CERTPROBLEM;
    // libcurl has set the mode (check or not); only the callback is added.
    SSL_CTX_set_verify(ctx, SSL_CTX_get_verify_mode(ctx), &OnVerify);
    SSL_CTX_set_info_callback(ctx, &OnHandshakeInfo);
    if (record->checkCertificate) {
        // The host name joins the check itself, so that a certificate for another host is told
        // apart from one that no authority vouches for. libcurl checks it again afterwards.
        X509_VERIFY_PARAM* param = SSL_CTX_get0_param(ctx);
        std::string host = record->host;
        if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
            host = host.substr(1, host.size() - 2);
        if (!X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()))
            X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size());
    }
    return CURLE_OK;
}

// "TLSv1.3" as people write it.
std::string VersionText(const std::string& version) {
    if (version.starts_with("TLSv")) return "TLS " + version.substr(4);
    return version;
}

bool MentionsEncryption(std::string line) {
    for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : {"tls", "ssl", "encrypt", "secure"})
        if (line.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace

// Marks the connection as used by the calling thread for the length of one call.
class CFtpConnection::UseGuard final {
public:
    explicit UseGuard(CFtpConnection& connection) : m_connection(connection) {
        bool expected = false;
        m_bOwned = connection.m_bInUse.compare_exchange_strong(expected, true);
    }
    ~UseGuard() {
        if (m_bOwned) m_connection.m_bInUse.store(false);
    }
    UseGuard(const UseGuard&) = delete;
    UseGuard& operator=(const UseGuard&) = delete;
    bool Owned() const { return m_bOwned; }

private:
    CFtpConnection& m_connection;
    bool m_bOwned = false;
};

CFtpConnection::CFtpConnection(Login login, const FtpTimeouts& timeouts)
    : m_login(std::move(login)),
      m_timeouts(timeouts),
      m_quote(nullptr, &curl_slist_free_all),
      m_tls(std::make_unique<FtpTlsRecord>()) {
    m_tls->host = m_login.host;
    m_tls->checkCertificate = m_login.pinnedKey.empty();
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_curl = curl_easy_init();
    m_multi = curl_multi_init();
}

CFtpConnection::~CFtpConnection() {
    Close();
}

bool CFtpConnection::IsSafeText(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

Result<std::unique_ptr<CFtpConnection>> CFtpConnection::Open(
    const Login& login, const FtpTimeouts& timeouts, std::optional<CPeerCertificate>* rejected) {
    if (rejected) rejected->reset();
    if (!IsSafeText(login.user) || !IsSafeText(login.password) || !IsSafeText(login.pinnedKey))
        return UnsafeText();
    if (!IsSafeHost(login.host))
        return Status::Failure(kUnsafeText, "The server's name is not a host name or address.");
    std::unique_ptr<CFtpConnection> connection(new CFtpConnection(login, timeouts));
    if (!connection->m_curl || !connection->m_multi)
        return Status::Failure(CURLE_FAILED_INIT, "libcurl cannot start.");
    Status status = connection->LogOn();
    if (!status && status.code() == CURLE_USE_SSL_FAILED) {
        // The server refused AUTH TLS before anything else was sent: it has no TLS, and is
        // spoken to in plain FTP. One that took AUTH TLS but refused to protect the data
        // connections (PROT P) keeps its encrypted login.
        connection->m_nUseSsl = connection->SawReply(234) ? kTlsControl : kTlsNone;
        *connection->m_tls = FtpTlsRecord{login.host, login.pinnedKey.empty(), {}, 0, {}};
        status = connection->LogOn();
    }
    if (!status) return connection->LogonFailure(status, rejected);
    if (connection->m_nUseSsl != kTlsNone) {
        connection->m_strTlsVersion = VersionText(connection->m_tls->version);
        if (connection->m_strTlsVersion.empty()) connection->m_strTlsVersion = "TLS";
    }
    return connection;
}

Status CFtpConnection::LogOn() {
    // Which listing command to use is decided once, from the features the server offers.
    // The asterisk lets a server that knows no FEAT still log us on.
    Prepare(UrlOf("", true), {"*FEAT"});
    CURL* curl = Handle(m_curl);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    const Status status = Perform(false);
    if (!status) return status;
    for (const std::string& line : m_replies) {
        std::string_view feature(line);
        while (!feature.empty() && feature.front() == ' ') feature.remove_prefix(1);
        if (feature.size() >= 4 &&
            (feature.substr(0, 4) == "MLST" || feature.substr(0, 4) == "mlst"))
            m_bMlsd = true;
    }
    const char* entry = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry)
        m_strCurrentDir = entry;
    else
        m_strCurrentDir.assign(1, '/');
    return {};
}

bool CFtpConnection::SawReply(int code) const {
    for (const std::string& line : m_replies)
        if (ReplyCode(line) == code) return true;
    return false;
}

Status CFtpConnection::LogonFailure(const Status& failure,
                                    std::optional<CPeerCertificate>* rejected) const {
    const int code = failure.code();
    if ((code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_PINNEDPUBKEYNOTMATCH) &&
        !m_tls->leafDer.empty()) {
        if (rejected) *rejected = CPeerCertificate::FromDer(m_tls->leafDer, m_tls->verifyError);
        return Status::Failure(
            kUntrustedCertificate,
            code == CURLE_SSL_PINNEDPUBKEYNOTMATCH
                ? "The server's certificate is not the one that was trusted."
                : "The server's certificate cannot be trusted: " + failure.text());
    }
    if (m_nUseSsl != kTlsNone && SawReply(234) && m_tls->version.empty())
        return Status::Failure(kTlsFailed,
                               "The server agreed to encrypt the connection (TLS), but the "
                               "encrypted connection could not be set up: " +
                                   failure.text() +
                                   "\r\nThe user name and the password were not sent.");
    if (m_nUseSsl == kTlsNone && !m_replies.empty() && ReplyCode(m_replies.back()) >= 500 &&
        MentionsEncryption(m_replies.back().substr(3)))
        return Status::Failure(kTlsRequired,
                               "The server requires an encrypted connection (TLS), but it did "
                               "not accept this program's request for one (AUTH TLS). The server "
                               "said: " +
                                   m_replies.back());
    return failure;
}

void CFtpConnection::Close() {
    // The control connection lives in the multi handle's cache; cleaning that up sends QUIT and
    // waits for the answer, as long as the reply time-out of the handle added last allows: a
    // handle added with the shortest one first lets a silent server hold up the goodbye a
    // second at most. Once cancelled, a request that is given up at once drops the connection
    // from the cache without any goodbye.
    if (m_curl && m_multi) {
        CURL* curl = Handle(m_curl);
        Prepare(UrlOf(m_strCurrentDir, true));
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kGoodbyeSeconds);
        if (Cancelled()) {
            (void)Run();
        } else {
            auto* multi = static_cast<CURLM*>(m_multi);
            if (curl_multi_add_handle(multi, curl) == CURLM_OK)
                curl_multi_remove_handle(multi, curl);
        }
    }
    if (m_curl) curl_easy_cleanup(Handle(m_curl));
    if (m_multi) curl_multi_cleanup(static_cast<CURLM*>(m_multi));
    m_curl = nullptr;
    m_multi = nullptr;
}

void CFtpConnection::Prepare(const std::string& url, const std::vector<std::string>& quote) {
    CURL* curl = Handle(m_curl);
    // A reset keeps the live control connection; only the options go.
    curl_easy_reset(curl);
    m_replies.clear();
    m_errorBuffer[0] = '\0';
    // libcurl measures the time-out of a reply from the last command it sent, also when it
    // waits before sending anything: after a pause as long as the time-out (the user answering
    // a question) a request would fail at once with "server response timeout" although the
    // server was never silent. A NOOP after a pause starts the clock afresh.
    curl_slist* commands = nullptr;
    if (m_lastRequest && std::chrono::steady_clock::now() - *m_lastRequest >= kPauseBeforeNoop)
        commands = curl_slist_append(commands, "NOOP");
    for (const std::string& command : quote)
        commands = curl_slist_append(commands, command.c_str());
    m_quote.reset(commands);
    if (commands) curl_easy_setopt(curl, CURLOPT_QUOTE, commands);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_PORT, static_cast<long>(m_login.port));
    if (!m_login.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, m_login.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, m_login.password.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CFtpConnection::OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, m_timeouts.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, m_timeouts.replySeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, m_timeouts.stallSeconds);
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 1L);
    if (m_bActive) curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, m_nUseSsl);
    // AUTH TLS first: AUTH SSL is libcurl's first try otherwise.
    curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &OnSslContext);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, m_tls.get());
    if (!m_login.pinnedKey.empty()) {
        // The user trusted this certificate although the check fails: its public key is what
        // vouches for the server now.
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(curl, CURLOPT_PINNEDPUBLICKEY, m_login.pinnedKey.c_str());
    }
}

int CFtpConnection::Run() {
    CURL* curl = Handle(m_curl);
    CURLM* multi = static_cast<CURLM*>(m_multi);
    if (curl_multi_add_handle(multi, curl) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode rc = CURLE_OK;
    for (int running = 1; running;) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            break;
        }
        // Removed before its end, the request's connection is closed at once, without a QUIT
        // that a silent server would keep waiting.
        if (running && Cancelled()) {
            curl_multi_remove_handle(multi, curl);
            m_lastRequest = std::chrono::steady_clock::now();
            return CURLE_ABORTED_BY_CALLBACK;
        }
        // libcurl 7.88 can miss the moment a passive data connection is ready and then waits out
        // a whole second of its own poll: short polls keep every listing prompt.
        if (running) curl_multi_poll(multi, nullptr, 0, 20, nullptr);
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued))
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl) rc = message->data.result;
    curl_multi_remove_handle(multi, curl);
    m_lastRequest = std::chrono::steady_clock::now();
    return rc;
}

Status CFtpConnection::Perform(bool dataTransfer) {
    CURL* curl = Handle(m_curl);
    auto rc = static_cast<CURLcode>(Run());
    const bool passiveRefused =
        rc == CURLE_FTP_WEIRD_PASV_REPLY || rc == CURLE_FTP_WEIRD_227_FORMAT;
    // Active data connections over TLS hang with this libcurl: an encrypted transfer stays
    // passive.
    if (dataTransfer && passiveRefused && m_nUseSsl == kTlsAll)
        return Status::Failure(rc,
                               "The server refuses passive data connections, which encrypted "
                               "transfers need. The server said: " +
                                   (m_replies.empty() ? std::string() : m_replies.back()));
    // EPSV and then PASV refused: the server wants an active data connection.
    if (dataTransfer && !m_bActive && passiveRefused) {
        m_bActive = true;
        m_replies.clear();
        m_errorBuffer[0] = '\0';
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
        rc = static_cast<CURLcode>(Run());
    }
    if (rc != CURLE_OK) return FailureOf(rc);
    return {};
}

Status CFtpConnection::FailureOf(int code) {
    if (code == CURLE_ABORTED_BY_CALLBACK && Cancelled())
        return Status::Failure(kCancelled, "The operation was cancelled.");
    // The server's own words where it refused; libcurl's where it never answered.
    if (!m_replies.empty() && ReplyCode(m_replies.back()) >= 400)
        return Status::Failure(code, m_replies.back());
    if (m_errorBuffer[0]) return Status::Failure(code, m_errorBuffer);
    return Status::Failure(code, curl_easy_strerror(static_cast<CURLcode>(code)));
}

size_t CFtpConnection::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* connection = static_cast<CFtpConnection*>(self);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    connection->m_replies.emplace_back(line);
    return size * count;
}

std::string CFtpConnection::AbsolutePath(const std::string& path) const {
    if (path.starts_with("/")) return path;
    std::string joined = m_strCurrentDir;
    if (joined.empty() || joined.back() != '/') joined += '/';
    return joined + path;
}

std::string CFtpConnection::UrlOf(const std::string& rawPath, bool directory) const {
    std::string host = m_login.host;
    if (host.find(':') != std::string::npos && !host.starts_with("[")) host = "[" + host + "]";
    std::string url = "ftp://" + host + "/";
    // Paths joined from a root of "/" carry doubled slashes; the server is asked for the one
    // directory they mean.
    std::string path;
    for (char c : rawPath)
        if (c != '/' || path.empty() || path.back() != '/') path += c;
    if (!path.empty()) {
        // A leading %2F makes the path absolute instead of relative to the login directory.
        std::string_view rest(path);
        if (rest.starts_with("/")) {
            url += "%2F";
            rest.remove_prefix(1);
        }
        url += EscapePath(rest);
    }
    if (directory && url.back() != '/') url += '/';
    return url;
}

Result<std::string> CFtpConnection::GetCurrentDirectory() {
    UseGuard guard(*this);
    if (!guard.Owned()) return kInUseStatus;
    if (!m_curl) return kClosedStatus;
    return m_strCurrentDir;
}

Status CFtpConnection::SetCurrentDirectory(const std::string& path) {
    UseGuard guard(*this);
    if (!guard.Owned()) return kInUseStatus;
    if (!m_curl) return kClosedStatus;
    if (!IsSafeText(path)) return UnsafeText();
    const std::string target = AbsolutePath(path);
    Prepare(UrlOf(target, true));
    CURL* curl = Handle(m_curl);
    curl_slist* pwd = curl_slist_append(nullptr, "PWD");
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, pwd);
    const Status status = Perform(false);
    curl_slist_free_all(pwd);
    if (!status) return status;
    std::string reported;
    for (auto it = m_replies.rbegin(); it != m_replies.rend(); ++it) {
        if (ReplyCode(*it) == 257 && PathOf257(*it, reported)) {
            m_strCurrentDir = reported;
            return {};
        }
    }
    m_strCurrentDir = target;
    return {};
}

Result<std::string> CFtpConnection::FetchListing(const std::string& directory) {
    UseGuard guard(*this);
    if (!guard.Owned()) return kInUseStatus;
    if (!m_curl) return kClosedStatus;
    if (!IsSafeText(directory)) return UnsafeText();
    Prepare(UrlOf(directory.empty() ? "/" : AbsolutePath(directory), true));
    CURL* curl = Handle(m_curl);
    std::string listing;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendToString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &listing);
    if (m_bMlsd) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MLSD");
    const Status status = Perform(true);
    if (!status) return status;
    return listing;
}

Result<std::vector<FtpListEntry>> CFtpConnection::FindFiles(const std::string& pattern) {
    std::string directory = pattern;
    if (directory.ends_with("/*"))
        directory.resize(directory.size() - 2);
    else if (directory.ends_with("*"))
        directory.pop_back();
    Result<std::string> listing = FetchListing(directory);
    if (!listing) return listing.status();
    return m_bMlsd ? ParseMlsdListing(*listing) : ParseListListing(*listing);
}

Status CFtpConnection::GetFile(const std::string& remotePath, const std::string& localPath,
                               unsigned long long maxBytes) {
    UseGuard guard(*this);
    if (!guard.Owned()) return kInUseStatus;
    if (!m_curl) return kClosedStatus;
    if (!IsSafeText(remotePath)) return UnsafeText();
    FILE* file = std::fopen(localPath.c_str(), "wb");
    if (!file) return Status::Failure(kLocalFile, localPath + ": " + std::strerror(errno));
    Prepare(UrlOf(AbsolutePath(remotePath), false));
    CURL* curl = Handle(m_curl);
    DownloadTarget target{file, 0, maxBytes, false};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &target);
    if (maxBytes)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    Status status = Perform(true);
    if (target.tooLarge || (!status && status.code() == CURLE_FILESIZE_EXCEEDED))
        status = Status::Failure(kTooLarge,
                                 "The file is larger than " + std::to_string(maxBytes) + " bytes.");
    if (std::fclose(file) != 0 && status)
        status = Status::Failure(kLocalFile, localPath + ": " + std::strerror(errno));
    return status;
}

Status CFtpConnection::PutBytes(std::string_view bytes, const std::string& remoteName) {
    UseGuard guard(*this);
    if (!guard.Owned()) return kInUseStatus;
    if (!m_curl) return kClosedStatus;
    if (!IsSafeText(remoteName)) return UnsafeText();
    Prepare(UrlOf(AbsolutePath(remoteName), false));
    CURL* curl = Handle(m_curl);
    UploadSource source{bytes};
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadFromMemory);
    curl_easy_setopt(curl, CURLOPT_READDATA, &source);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    return Perform(true);
}

Status CFtpConnection::Quote(const std::vector<std::string>& commands) {
    UseGuard guard(*this);
    if (!guard.Owned()) return kInUseStatus;
    if (!m_curl) return kClosedStatus;
    for (const std::string& command : commands)
        if (!IsSafeText(command)) return UnsafeText();
    Prepare(UrlOf(m_strCurrentDir, true));
    CURL* curl = Handle(m_curl);
    curl_slist* list = nullptr;
    for (const std::string& command : commands) list = curl_slist_append(list, command.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, list);
    const Status status = Perform(false);
    curl_slist_free_all(list);
    return status;
}

Status CFtpConnection::Rename(const std::string& from, const std::string& to) {
    return Quote({"RNFR " + from, "RNTO " + to});
}

Status CFtpConnection::DeleteFile(const std::string& name) {
    return Quote({"DELE " + name});
}
