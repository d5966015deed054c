#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "remote/ftp_list_entry.h"
#include "remote/ftp_timeouts.h"
#include "remote/peer_certificate.h"

struct FtpTlsRecord;
struct curl_slist;

// One logged-on FTP control connection (a libcurl easy handle): current directory, listings and
// file transfers. Used by one thread at a time; a call made while another is running on it fails
// instead of sharing the handle. The connection is encrypted (explicit TLS, AUTH TLS) for the login
// and the transfers whenever the server offers it; a server without TLS is spoken to in plain FTP.
class CFtpConnection final {
public:
    // Status codes of failures that never reached the server; others are libcurl's codes.
    static constexpr int kInUse = -1;
    static constexpr int kUnsafeText = -2;
    static constexpr int kClosed = -3;
    static constexpr int kLocalFile = -4;
    static constexpr int kTooLarge = -5;
    // The server's certificate failed the check (or no longer matches its pin): nothing but
    // AUTH TLS was sent.
    static constexpr int kUntrustedCertificate = -6;
    // The server took AUTH TLS, but the encrypted connection could not be set up.
    static constexpr int kTlsFailed = -7;
    // The server refused AUTH TLS and then refused the plain login for want of it.
    static constexpr int kTlsRequired = -8;
    // The owner ended the call (the program is closing): the connection was dropped unsaid.
    static constexpr int kCancelled = -9;

    struct Login {
        std::string host;
        int port = 21;
        // Empty for an anonymous login.
        std::string user;
        std::string password;
        // Empty: the server's certificate must pass the check against the system's trusted
        // authorities and the host name. Otherwise ("sha256//<Base64>") the certificate the
        // user chose to trust: only a certificate with this public key is accepted.
        std::string pinnedKey = {};
        // Set by the owner to end whatever runs at once; the connection is then dropped without
        // waiting for the server (null: never).
        const std::atomic<bool>* cancel = nullptr;
    };

    // Connects and logs on; on failure the text is the server's reply or libcurl's own words.
    // A certificate that fails the check ends the attempt with kUntrustedCertificate before the
    // user name is sent; rejected (when given) then receives that certificate.
    static Result<std::unique_ptr<CFtpConnection>> Open(
        const Login& login, const FtpTimeouts& timeouts,
        std::optional<CPeerCertificate>* rejected = nullptr);
    ~CFtpConnection();
    CFtpConnection(const CFtpConnection&) = delete;
    CFtpConnection& operator=(const CFtpConnection&) = delete;

    // The current directory as the server reported it (right after logon: the login directory).
    Result<std::string> GetCurrentDirectory();
    // Changes to path (absolute, or relative to the current directory) and asks the server
    // where that is.
    Status SetCurrentDirectory(const std::string& path);
    // Lists a directory: pattern is a path with "/*" after it, or a bare path. MLSD where the
    // server offers it, LIST otherwise.
    Result<std::vector<FtpListEntry>> FindFiles(const std::string& pattern);
    // The raw bytes of a directory listing, as FindFiles reads them.
    Result<std::string> FetchListing(const std::string& directory);
    // Fetches remotePath (absolute, or relative to the current directory) into localPath,
    // replacing the file there, byte for byte. A file of more than maxBytes (0: no limit) ends
    // the transfer as soon as it shows, with kTooLarge.
    Status GetFile(const std::string& remotePath, const std::string& localPath,
                   unsigned long long maxBytes = 0);
    // Stores bytes as remoteName in the current directory, byte for byte: what reaches the
    // server is decided by the caller alone.
    Status PutBytes(std::string_view bytes, const std::string& remoteName);
    // Renames from to to, both names in the current directory (RNFR, RNTO).
    Status Rename(const std::string& from, const std::string& to);
    // Deletes a file of the current directory (DELE).
    Status DeleteFile(const std::string& name);
    // Says goodbye to the server (QUIT), or, once cancelled, drops the connection without a word;
    // later calls fail.
    void Close();

    bool IsOpen() const { return m_curl != nullptr; }
    bool UsesMlsd() const { return m_bMlsd; }
    bool UsesActiveMode() const { return m_bActive; }
    const std::string& Host() const { return m_login.host; }
    int Port() const { return m_login.port; }
    // "TLS 1.3" when the control connection is encrypted, empty when it is plain.
    const std::string& TlsVersion() const { return m_strTlsVersion; }
    // Whether the data connections are encrypted too.
    bool EncryptsTransfers() const { return m_nUseSsl == kTlsAll; }

    // Whether text may be sent to a server: a CR, LF or NUL would end or split a command.
    static bool IsSafeText(std::string_view text);

private:
    class UseGuard;
    friend class UseGuard;

    // A request after a pause this long starts with a NOOP (see Prepare).
    static constexpr std::chrono::seconds kPauseBeforeNoop{1};
    // How long the goodbye waits for a server's answer.
    static constexpr long kGoodbyeSeconds = 1;
    // libcurl's CURLUSESSL_ levels.
    static constexpr long kTlsNone = 0;
    static constexpr long kTlsControl = 2;
    static constexpr long kTlsAll = 3;

    CFtpConnection(Login login, const FtpTimeouts& timeouts);

    // Applies the options every request shares to the reset handle. quote: commands sent first.
    void Prepare(const std::string& url, const std::vector<std::string>& quote = {});
    // Runs the prepared request; a passive data connection that the server refuses is tried
    // once more in active mode.
    Status Perform(bool dataTransfer);
    // One transfer of the prepared request; libcurl's result.
    int Run();
    bool Cancelled() const { return m_login.cancel && m_login.cancel->load(); }
    Status FailureOf(int code);
    // Sends commands on the control connection in the current directory, without a transfer.
    Status Quote(const std::vector<std::string>& commands);
    std::string UrlOf(const std::string& path, bool directory) const;
    std::string AbsolutePath(const std::string& path) const;
    // Logs on at the current TLS level and reads the server's features.
    Status LogOn();
    // The failure of a logon, told in terms of encryption where that is what failed.
    Status LogonFailure(const Status& failure, std::optional<CPeerCertificate>* rejected) const;
    bool SawReply(int code) const;
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);

    Login m_login;
    FtpTimeouts m_timeouts;
    void* m_curl = nullptr;
    void* m_multi = nullptr;
    char m_errorBuffer[256] = {};
    std::vector<std::string> m_replies;
    // The commands sent first on the prepared request (libcurl reads the list as it runs).
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> m_quote;
    // When the last request ended; none before the first.
    std::optional<std::chrono::steady_clock::time_point> m_lastRequest;
    std::string m_strCurrentDir;
    bool m_bMlsd = false;
    bool m_bActive = false;
    // Every request asks for the same level, so that libcurl keeps using the one control
    // connection, and a control connection it has to open again is never silently plain.
    long m_nUseSsl = kTlsAll;
    // What the TLS handshakes showed (OpenSSL's callbacks write it).
    std::unique_ptr<FtpTlsRecord> m_tls;
    std::string m_strTlsVersion;
    std::atomic<bool> m_bInUse{false};
};
