#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "remote/ftp_timeouts.h"
#include "remote/remote_connection.h"

struct curl_slist;

// A logged-on connection on one libcurl easy handle, kept in its own multi handle so that the
// connection stays open between requests: what every protocol shares. The request loop can be
// cancelled by the connection's owner; the server's reply lines are kept for the failure texts;
// a call made while another runs on the connection is refused. The protocols add their own
// options, paths and commands.
class CCurlConnection : public IRemoteConnection {
public:
    struct Login {
        std::string host;
        int port = 21;
        // Empty for an anonymous FTP login.
        std::string user;
        std::string password;
        // FTP over TLS: empty, the server's certificate must pass the check; otherwise
        // ("sha256//<Base64>") only a certificate with this public key is accepted.
        // SFTP: the host key the user accepted ("SHA256:<Base64>"), empty when the known hosts
        // decide.
        std::string pinnedKey = {};
        // Set by the owner to end whatever runs at once; the connection is then dropped without
        // waiting for the server (null: never).
        const std::atomic<bool>* cancel = nullptr;
        // SFTP: a private key file to log on with (its passphrase in password), or the
        // running SSH agent.
        std::string privateKeyFile = {};
        bool useAgent = false;
    };

    // A protocol's destructor calls Close, which needs the protocol.
    ~CCurlConnection() override;
    CCurlConnection(const CCurlConnection&) = delete;
    CCurlConnection& operator=(const CCurlConnection&) = delete;

    Result<std::string> GetCurrentDirectory() override;
    Result<std::vector<FtpListEntry>> FindFiles(const std::string& pattern) override;
    Status GetFile(const std::string& remotePath, const std::string& localPath,
                   unsigned long long maxBytes = 0) override;
    Status PutBytes(std::string_view bytes, const std::string& remoteName) override;
    void Close() override;
    bool IsOpen() const override { return m_curl != nullptr; }

    // The raw bytes of a directory listing, as FindFiles reads them.
    Result<std::string> FetchListing(const std::string& directory);

    const std::string& Host() const { return m_login.host; }
    int Port() const { return m_login.port; }

    // Whether text may be sent to a server: a CR, LF or NUL would end or split a command.
    static bool IsSafeText(std::string_view text);
    // Whether host names a host: nothing that could end the host part of a URL.
    static bool IsSafeHost(std::string_view host);

protected:
    class UseGuard;

    CCurlConnection(Login login, const FtpTimeouts& timeouts);

    // The address of path on the server (absolute, or relative to the login directory).
    virtual std::string UrlOf(const std::string& path, bool directory) const = 0;
    // The protocol's options, applied to every request after the shared ones.
    virtual void ApplyOptions(void* curl) = 0;
    // The commands a request starts with after a pause of a second or more (see Prepare).
    virtual std::vector<std::string> AfterPause() const = 0;
    // How a listing is asked for, beyond fetching the directory's address.
    virtual void ApplyListingOptions(void* curl);
    virtual std::vector<FtpListEntry> ParseListing(std::string_view bytes) const = 0;
    // Runs the prepared request; a protocol may try again differently.
    virtual Status Perform(bool dataTransfer);
    // Whether the request loop itself ends a request that moves no byte for the reply time-out,
    // where libcurl has no reply time-out of its own for the protocol.
    virtual bool WatchesSilence() const { return false; }

    // Resets the handle (the live connection stays) and applies the options every request
    // shares; quote: commands sent first.
    void Prepare(const std::string& url, const std::vector<std::string>& quote = {});
    // One run of the prepared request; libcurl's result.
    int Run();
    Status FailureOf(int code);
    // Sends commands after a request on the current directory that transfers nothing.
    Status Quote(const std::vector<std::string>& commands);
    std::string AbsolutePath(const std::string& path) const;
    bool SawReply(int code) const;
    bool Cancelled() const { return m_login.cancel && m_login.cancel->load(); }
    void* Curl() const { return m_curl; }
    bool Ready() const { return m_curl && m_multi; }

    static Status InUse();
    static Status ClosedStatus();
    static Status UnsafeText();
    // The reply code at the front of a reply line, or 0.
    static int ReplyCode(std::string_view line);
    // The path of a 257 reply: the text between the first quote and its partner.
    static bool PathOf257(std::string_view line, std::string& path);
    // Every byte outside the unreserved set escaped, so that ";type=", "?" or "#" in a name
    // stay part of the name.
    static std::string EscapePath(std::string_view path);
    // The path with runs of "/" made one.
    static std::string SingleSlashes(std::string_view path);

    Login m_login;
    FtpTimeouts m_timeouts;
    std::vector<std::string> m_replies;
    std::string m_strCurrentDir;

private:
    friend class UseGuard;
    // A request after a pause this long starts with AfterPause().
    static constexpr std::chrono::seconds kPauseBeforeRequest{1};
    // How long the goodbye waits for a server's answer.
    static constexpr long kGoodbyeSeconds = 1;

    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static int OnProgress(void* self, long long downloadTotal, long long downloaded,
                          long long uploadTotal, long long uploaded);
    void ReleaseHandles();

    void* m_curl = nullptr;
    void* m_multi = nullptr;
    char m_errorBuffer[256] = {};
    // The commands sent first on the prepared request (libcurl reads the list as it runs).
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> m_quote;
    // When the last request ended; none before the first.
    std::optional<std::chrono::steady_clock::time_point> m_lastRequest;
    // The bytes the running request has moved, and when that last changed.
    long long m_nMoved = 0;
    std::chrono::steady_clock::time_point m_lastMove;
    std::atomic<bool> m_bInUse{false};
};

// Marks the connection as used by the calling thread for the length of one call.
class CCurlConnection::UseGuard final {
public:
    explicit UseGuard(CCurlConnection& connection);
    ~UseGuard();
    UseGuard(const UseGuard&) = delete;
    UseGuard& operator=(const UseGuard&) = delete;
    bool Owned() const { return m_bOwned; }
    // Why the call cannot go on (in use, closed); ok when it can.
    Status Refusal() const;

private:
    CCurlConnection& m_connection;
    bool m_bOwned = false;
};
