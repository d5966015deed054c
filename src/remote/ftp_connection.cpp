#include "remote/ftp_connection.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cctype>

#include "remote/ftp_listing_parser.h"

namespace {

CURL* Handle(void* curl) {
    return static_cast<CURL*>(curl);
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

CFtpConnection::CFtpConnection(Login login, const FtpTimeouts& timeouts)
    : CCurlConnection(std::move(login), timeouts), m_tls(std::make_unique<FtpTlsRecord>()) {
    m_tls->host = m_login.host;
    m_tls->checkCertificate = m_login.pinnedKey.empty();
}

CFtpConnection::~CFtpConnection() {
    Close();
}

Result<std::unique_ptr<CFtpConnection>> CFtpConnection::Open(
    const Login& login, const FtpTimeouts& timeouts, std::optional<CPeerCertificate>* rejected) {
    if (rejected) rejected->reset();
    if (!IsSafeText(login.user) || !IsSafeText(login.password) || !IsSafeText(login.pinnedKey))
        return UnsafeText();
    if (!IsSafeHost(login.host))
        return Status::Failure(kUnsafeText, "The server's name is not a host name or address.");
    std::unique_ptr<CFtpConnection> connection(new CFtpConnection(login, timeouts));
    if (!connection->Ready()) return Status::Failure(CURLE_FAILED_INIT, "libcurl cannot start.");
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
    CURL* curl = Handle(Curl());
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

std::string CFtpConnection::SecurityLine() const {
    if (m_strTlsVersion.empty())
        return "The connection is not encrypted: the server does not offer TLS.";
    if (!EncryptsTransfers())
        return "Secure connection (" + m_strTlsVersion +
               "; the server does not encrypt the transfers)";
    return "Secure connection (" + m_strTlsVersion + ")";
}

void CFtpConnection::ApplyOptions(void* handle) {
    CURL* curl = Handle(handle);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    if (!m_login.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, m_login.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, m_login.password.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 1L);
    if (m_bActive) curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, m_nUseSsl);
    // AUTH TLS first: AUTH SSL is libcurl's first try otherwise.
    curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &OnSslContext);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, m_tls.get());
    if (m_bCloseAfter) curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    if (m_bTls12)
        curl_easy_setopt(curl, CURLOPT_SSLVERSION,
                         static_cast<long>(CURL_SSLVERSION_TLSv1_2) |
                             static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2));
    if (!m_login.pinnedKey.empty()) {
        // The user trusted this certificate although the check fails: its public key is what
        // vouches for the server now.
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(curl, CURLOPT_PINNEDPUBLICKEY, m_login.pinnedKey.c_str());
    }
}

bool CFtpConnection::BrokeOffOverTls13(std::string_view version, bool encryptsTransfers,
                                       const std::vector<std::string>& replies) {
    return version == "TLSv1.3" && encryptsTransfers && !replies.empty() &&
           ReplyCode(replies.back()) == 426;
}

bool CFtpConnection::FallBackToTls12(const Status& failedUpload) {
    if (failedUpload || m_bTls12 || Cancelled()) return false;
    if (!BrokeOffOverTls13(m_tls->version, EncryptsTransfers(), m_replies)) return false;
    // libcurl would go on using the control connection (it compares no TLS settings when it
    // reuses a connection upgraded with AUTH TLS), and its data connections would speak TLS 1.3
    // again: it says goodbye after a last NOOP, and the next request logs on afresh, at TLS 1.2
    // on the control connection and the data connections alike.
    m_bCloseAfter = true;
    (void)Quote({"NOOP"});
    m_bCloseAfter = false;
    m_bTls12 = true;
    m_strTlsVersion = "TLS 1.2";
    return true;
}

Status CFtpConnection::Perform(bool dataTransfer) {
    CURL* curl = Handle(Curl());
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
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
        rc = static_cast<CURLcode>(Run());
    }
    if (rc != CURLE_OK) return FailureOf(rc);
    return {};
}

std::string CFtpConnection::UrlOf(const std::string& rawPath, bool directory) const {
    std::string host = m_login.host;
    if (host.find(':') != std::string::npos && !host.starts_with("[")) host = "[" + host + "]";
    std::string url = "ftp://" + host + "/";
    // Paths joined from a root of "/" carry doubled slashes; the server is asked for the one
    // directory they mean.
    const std::string path = SingleSlashes(rawPath);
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

Status CFtpConnection::SetCurrentDirectory(const std::string& path) {
    UseGuard guard(*this);
    if (Status refused = guard.Refusal(); !refused) return refused;
    if (!IsSafeText(path)) return UnsafeText();
    const std::string target = AbsolutePath(path);
    Prepare(UrlOf(target, true));
    CURL* curl = Handle(Curl());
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

void CFtpConnection::ApplyListingOptions(void* curl) {
    if (m_bMlsd) curl_easy_setopt(Handle(curl), CURLOPT_CUSTOMREQUEST, "MLSD");
}

std::vector<FtpListEntry> CFtpConnection::ParseListing(std::string_view bytes) const {
    return m_bMlsd ? ParseMlsdListing(bytes) : ParseListListing(bytes);
}

Status CFtpConnection::Rename(const std::string& from, const std::string& to) {
    return Quote({"RNFR " + from, "RNTO " + to});
}

Status CFtpConnection::DeleteFile(const std::string& name) {
    return Quote({"DELE " + name});
}
