/*
 * Opens and drives an SFTP session on top of the shared libcurl connection base. Open checks every
 * login text and the host, builds the connection and calls LogOn, which runs a no-body request on
 * the login directory. During that request the host-key callback installed by ApplyOptions records
 * the offered key in m_offered and accepts it only when it is pinned or known, so Open can turn a
 * failed logon into a host-key or refused-key failure. The current directory lives only in the
 * object: SetCurrentDirectory sets it locally, and Rename and DeleteFile send quoted absolute
 * paths through Quote.
 */
#include "remote/sftp_connection.h"

#include <curl/curl.h>

#include "remote/ftp_listing_parser.h"
#include "remote/host_key_trust.h"

namespace {

// The base class keeps the handle untyped; this casts it back to libcurl's CURL type.
CURL* Handle(void* curl) {
    return static_cast<CURL*>(curl);
}

}  // namespace

// trust is held by reference in m_trust, so the trust object must outlive the connection.
CSftpConnection::CSftpConnection(Login login, const FtpTimeouts& timeouts,
                                 const CHostKeyTrust& trust)
    : CCurlConnection(std::move(login), timeouts), m_trust(trust) {}

CSftpConnection::~CSftpConnection() {
    Close();
}

Result<std::unique_ptr<CSftpConnection>> CSftpConnection::Open(const Login& login,
                                                               const FtpTimeouts& timeouts,
                                                               const CHostKeyTrust& trust,
                                                               std::optional<HostKey>* offered) {
    // Cleared first so a caller never sees a key from an earlier attempt; it is set again only on
    // a host-key failure below.
    if (offered) offered->reset();
    // Every text that reaches a libcurl option is checked before anything connects.
    if (!IsSafeText(login.user) || !IsSafeText(login.password) ||
        !IsSafeText(login.privateKeyFile) || !IsSafeText(login.pinnedKey))
        return UnsafeText();
    if (!IsSafeHost(login.host))
        return Status::Failure(kUnsafeText, "The server's name is not a host name or address.");
    // An empty user name fails here, with libcurl's login-denied code, before any network traffic.
    if (login.user.empty())
        return Status::Failure(CURLE_LOGIN_DENIED, "SFTP needs a user name to log on.");
    // The constructor is private, so std::make_unique cannot reach it and plain new is used.
    std::unique_ptr<CSftpConnection> connection(new CSftpConnection(login, timeouts, trust));
    if (!connection->Ready()) return Status::Failure(CURLE_FAILED_INIT, "libcurl cannot start.");
    const Status status = connection->LogOn();
    if (status) return connection;
    // A denied login with the agent or a key file becomes kKeyRefused, and the message names that
    // method; a password login keeps libcurl's own status.
    if (status.code() == CURLE_LOGIN_DENIED && (login.useAgent || !login.privateKeyFile.empty()))
        return Status::Failure(
            kKeyRefused,
            login.useAgent
                ? "The server refused the user name " + login.user +
                      " with the keys of the SSH agent (or no agent is running)."
                : "The server refused the user name " + login.user + " with the key " +
                      login.privateKeyFile + " (or the key file could not be read).");
    // OnHostKey filled this during LogOn; it stays empty when the server never got as far as
    // offering a key.
    const std::optional<HostKey>& key = connection->m_offered;
    // Only a verification failure with a key that was not accepted is treated as a host-key
    // problem; for example, verdict kUnknown with CURLE_PEER_FAILED_VERIFICATION ends in
    // kUntrustedCertificate with the key's fingerprint.
    if (key && key->verdict != CKnownHosts::Verdict::kKnown &&
        status.code() == CURLE_PEER_FAILED_VERIFICATION) {
        if (offered) *offered = key;
        // For a changed or revoked key, the message names the file to edit: the user file and the
        // own file when a user file exists, otherwise only the own file.
        if (key->verdict == CKnownHosts::Verdict::kChanged ||
            key->verdict == CKnownHosts::Verdict::kRevoked)
            return Status::Failure(
                kHostKeyChanged,
                "The server's host key is not the one known for it: someone may be posing as "
                "the server, or its key was replaced. Nothing was sent to it. If the server's "
                "key really changed, remove its old line from " +
                    (trust.UserFile().empty() ? trust.OwnFile()
                                              : trust.UserFile() + " or " + trust.OwnFile()) +
                    " and log on again.");
        return Status::Failure(kUntrustedCertificate,
                               "The server's host key is not known yet: " + key->Fingerprint());
    }
    return status;
}

// No body is fetched, so the request only connects, checks the host key and authenticates. libcurl
// then reports the resolved login directory as the entry path.
Status CSftpConnection::LogOn() {
    // "/~/" is the login directory; its path comes back as the entry path.
    Prepare(UrlOf("/~/", true));
    CURL* curl = Handle(Curl());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    const Status status = Perform(false);
    if (!status) return status;
    const char* entry = nullptr;
    // Without an entry path the directory becomes "/". A trailing slash is then dropped except on
    // the root, so "/home/u/" is stored as "/home/u" and "/" stays "/".
    if (curl_easy_getinfo(curl, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry && *entry)
        m_strCurrentDir = entry;
    else
        m_strCurrentDir.assign(1, '/');
    // The login directory as a server names it, without a final "/".
    if (m_strCurrentDir.size() > 1 && m_strCurrentDir.back() == '/') m_strCurrentDir.pop_back();
    return {};
}

// libcurl calls this with the raw key blob; the keyType argument goes unused, because TypeOf reads
// the type from the blob. A matching pinned fingerprint is accepted without consulting the known
// hosts, and any verdict other than kKnown returns MISMATCH, which makes libcurl reject the
// connection.
int CSftpConnection::OnHostKey(void* self, int, const char* key, size_t length) {
    auto* connection = static_cast<CSftpConnection*>(self);
    HostKey offered;
    offered.blob.assign(key, length);
    offered.type = CKnownHosts::TypeOf(offered.blob);
    const Login& login = connection->m_login;
    if (!login.pinnedKey.empty() && offered.Fingerprint() == login.pinnedKey)
        offered.verdict = CKnownHosts::Verdict::kKnown;
    else
        offered.verdict =
            connection->m_trust.Check(login.host, login.port, offered.type, offered.blob);
    const bool trusted = offered.verdict == CKnownHosts::Verdict::kKnown;
    connection->m_offered = std::move(offered);
    return trusted ? CURLKHMATCH_OK : CURLKHMATCH_MISMATCH;
}

// Exactly one login method is set, in this priority: the agent, then a private key file, then
// password or keyboard-interactive. With a key file, the password is used as its passphrase and is
// set only when it is non-empty.
void CSftpConnection::ApplyOptions(void* handle) {
    CURL* curl = Handle(handle);
    // Restricting the handle to sftp keeps any URL from switching it to another protocol.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "sftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_login.user.c_str());
    // The host key is checked before the login goes out; without this libcurl would take any.
    curl_easy_setopt(curl, CURLOPT_SSH_HOSTKEYFUNCTION, &CSftpConnection::OnHostKey);
    curl_easy_setopt(curl, CURLOPT_SSH_HOSTKEYDATA, this);
    if (m_login.useAgent) {
        curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, static_cast<long>(CURLSSH_AUTH_AGENT));
    } else if (!m_login.privateKeyFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, static_cast<long>(CURLSSH_AUTH_PUBLICKEY));
        curl_easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE, m_login.privateKeyFile.c_str());
        // The public key is derived from the private one.
        curl_easy_setopt(curl, CURLOPT_SSH_PUBLIC_KEYFILE, "");
        if (!m_login.password.empty())
            curl_easy_setopt(curl, CURLOPT_KEYPASSWD, m_login.password.c_str());
    } else {
        curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES,
                         static_cast<long>(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
        curl_easy_setopt(curl, CURLOPT_PASSWORD, m_login.password.c_str());
    }
}

// A host containing ':' is taken as an IPv6 literal and bracketed, so "::1" becomes "[::1]". The
// path is collapsed to single slashes, made to start with "/", and given a trailing "/" when it
// names a directory.
std::string CSftpConnection::UrlOf(const std::string& rawPath, bool directory) const {
    std::string host = m_login.host;
    if (host.find(':') != std::string::npos && !host.starts_with("[")) host = "[" + host + "]";
    std::string path = SingleSlashes(rawPath);
    if (!path.starts_with("/")) path.insert(0, 1, '/');
    if (directory && path.back() != '/') path += '/';
    // "/~/" is the login directory, and stays as it is.
    if (path.starts_with("/~/")) return "sftp://" + host + "/~/" + EscapePath(path.substr(3));
    return "sftp://" + host + EscapePath(path);
}

std::vector<FtpListEntry> CSftpConnection::ParseListing(std::string_view bytes) const {
    // libcurl writes an SFTP listing as ls -l does.
    return ParseListListing(bytes);
}

// A backslash goes before each " and \, so /a "b" becomes "/a \"b\"" with the surrounding quotes
// added.
std::string CSftpConnection::QuotedPath(const std::string& path) {
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// Nothing is sent to the server; only the stored path changes. A trailing slash is trimmed as in
// LogOn, so "/www/" and "/www" are stored the same way.
Status CSftpConnection::SetCurrentDirectory(const std::string& path) {
    UseGuard guard(*this);
    if (Status refused = guard.Refusal(); !refused) return refused;
    if (!IsSafeText(path)) return UnsafeText();
    std::string target = SingleSlashes(AbsolutePath(path));
    if (target.size() > 1 && target.back() == '/') target.pop_back();
    m_strCurrentDir = target;
    return {};
}

// Both names are made absolute, because the server keeps no current directory for this session.
Status CSftpConnection::Rename(const std::string& from, const std::string& to) {
    return Quote({"rename " + QuotedPath(AbsolutePath(from)) + " " + QuotedPath(AbsolutePath(to))});
}

Status CSftpConnection::DeleteFile(const std::string& name) {
    return Quote({"rm " + QuotedPath(AbsolutePath(name))});
}
