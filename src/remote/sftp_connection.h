#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "remote/curl_connection.h"
#include "remote/known_hosts.h"

class CHostKeyTrust;

// One logged-on SFTP session (SSH): always encrypted. The server's host key is checked against
// the known hosts before anything of the login is sent; the login is a password, a private key
// file (with its passphrase) or the running SSH agent. SFTP has no current directory of its
// own: the connection keeps one and sends absolute paths.
class CSftpConnection final : public CCurlConnection {
public:
    static constexpr int kDefaultPort = 22;

    // A host key a server offered.
    struct HostKey {
        std::string type;
        std::string blob;
        CKnownHosts::Verdict verdict = CKnownHosts::Verdict::kUnknown;
        // "SHA256:..." as ssh shows it.
        std::string Fingerprint() const { return CKnownHosts::Fingerprint(blob); }
    };

    // Connects and logs on. A host key that trust does not know (and that is not the one
    // pinned in login.pinnedKey) ends the attempt before the login, with kUntrustedCertificate
    // (unknown) or kHostKeyChanged (another key is known for the host); offered then receives
    // it.
    static Result<std::unique_ptr<CSftpConnection>> Open(const Login& login,
                                                         const FtpTimeouts& timeouts,
                                                         const CHostKeyTrust& trust,
                                                         std::optional<HostKey>* offered = nullptr);
    ~CSftpConnection() override;

    // The directory becomes the current one (a missing one shows in what is done in it).
    Status SetCurrentDirectory(const std::string& path) override;
    Status Rename(const std::string& from, const std::string& to) override;
    Status DeleteFile(const std::string& name) override;

    std::string Protocol() const override { return "SFTP"; }
    std::string Encryption() const override { return "SSH"; }
    bool EncryptsTransfers() const override { return true; }
    std::string SecurityLine() const override { return "SFTP (encrypted)"; }

    // A path as an SFTP command takes it: absolute, in double quotes, with \ and " escaped.
    static std::string QuotedPath(const std::string& path);

private:
    CSftpConnection(Login login, const FtpTimeouts& timeouts, const CHostKeyTrust& trust);

    std::string UrlOf(const std::string& path, bool directory) const override;
    void ApplyOptions(void* curl) override;
    // libcurl's SFTP knows no command without an effect, and needs none: its reply time-outs do
    // not count a pause between requests.
    std::vector<std::string> AfterPause() const override { return {}; }
    std::vector<FtpListEntry> ParseListing(std::string_view bytes) const override;
    // libssh2 waits a minute for an SFTP reply, whatever the reply time-out says.
    bool WatchesSilence() const override { return true; }

    // Logs on and learns the login directory.
    Status LogOn();
    static int OnHostKey(void* self, int keyType, const char* key, size_t length);

    const CHostKeyTrust& m_trust;
    // The key the server offered during the last connection, and what the check said.
    std::optional<HostKey> m_offered;
};
