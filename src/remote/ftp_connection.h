#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "remote/curl_connection.h"
#include "remote/peer_certificate.h"

struct FtpTlsRecord;

// One logged-on FTP control connection. It is encrypted (explicit TLS, AUTH TLS) for the login
// and the transfers whenever the server offers it; a server without TLS is spoken to in plain
// FTP. Listings use MLSD where the server offers it, LIST otherwise.
class CFtpConnection final : public CCurlConnection {
public:
    // Connects and logs on; on failure the text is the server's reply or libcurl's own words.
    // A certificate that fails the check ends the attempt with kUntrustedCertificate before the
    // user name is sent; rejected (when given) then receives that certificate.
    static Result<std::unique_ptr<CFtpConnection>> Open(
        const Login& login, const FtpTimeouts& timeouts,
        std::optional<CPeerCertificate>* rejected = nullptr);
    ~CFtpConnection() override;

    // Changes to path and asks the server where that is (PWD).
    Status SetCurrentDirectory(const std::string& path) override;
    // RNFR, RNTO.
    Status Rename(const std::string& from, const std::string& to) override;
    // DELE.
    Status DeleteFile(const std::string& name) override;

    std::string Protocol() const override { return "FTP"; }
    // "TLS 1.3" when the control connection is encrypted, empty when it is plain.
    std::string Encryption() const override { return m_strTlsVersion; }
    bool EncryptsTransfers() const override { return m_nUseSsl == kTlsAll; }
    std::string SecurityLine() const override;

    bool FallBackToTls12(const Status& failedUpload) override;
    // Whether a failed upload is one that TLS 1.2 may carry where TLS 1.3 broke off: the
    // transfers are encrypted with TLS 1.3 (version as OpenSSL names it, "TLSv1.3") and the
    // server's last reply is 426 (the transfer broke off on the server's side).
    static bool BrokeOffOverTls13(std::string_view version, bool encryptsTransfers,
                                  const std::vector<std::string>& replies);

    bool UsesMlsd() const { return m_bMlsd; }
    bool UsesActiveMode() const { return m_bActive; }
    const std::string& TlsVersion() const { return m_strTlsVersion; }

private:
    // libcurl's CURLUSESSL_ levels.
    static constexpr long kTlsNone = 0;
    static constexpr long kTlsControl = 2;
    static constexpr long kTlsAll = 3;

    CFtpConnection(Login login, const FtpTimeouts& timeouts);

    std::string UrlOf(const std::string& path, bool directory) const override;
    void ApplyOptions(void* curl) override;
    std::vector<std::string> AfterPause() const override { return {"NOOP"}; }
    void ApplyListingOptions(void* curl) override;
    std::vector<FtpListEntry> ParseListing(std::string_view bytes) const override;
    // A passive data connection that the server refuses is tried once more in active mode.
    Status Perform(bool dataTransfer) override;

    // Logs on at the current TLS level and reads the server's features.
    Status LogOn();
    // The failure of a logon, told in terms of encryption where that is what failed.
    Status LogonFailure(const Status& failure, std::optional<CPeerCertificate>* rejected) const;

    bool m_bMlsd = false;
    bool m_bActive = false;
    // Every request asks for the same level, so that libcurl keeps using the one control
    // connection, and a control connection it has to open again is never silently plain.
    long m_nUseSsl = kTlsAll;
    // What the TLS handshakes showed (OpenSSL's callbacks write it).
    std::unique_ptr<FtpTlsRecord> m_tls;
    std::string m_strTlsVersion;
    // After an upload broken off over TLS 1.3, every connection to the server is TLS 1.2.
    bool m_bTls12 = false;
    // The request closes its control connection when it ends.
    bool m_bCloseAfter = false;
};
