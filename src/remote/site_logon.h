#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "remote/certificate_question.h"
#include "remote/ftp_logon_info.h"
#include "remote/host_key_question.h"
#include "remote/host_key_trust.h"
#include "remote/internet_session.h"
#include "remote/trusted_certificates.h"

struct FtpUrl;

// One logon without any window: reads the server text, logs on over FTP (anonymously or as the
// user; encrypted whenever the server can, asking the user about a certificate that fails the
// check before anything else is sent) or SFTP (asking about a host key not known yet, refusing
// a changed one, asking for a key's passphrase), and derives the document root from the login
// directory, reporting each step as a status line. Runs on the remote site's worker; what the
// user sees goes out through the callbacks.
class CSiteLogon final {
public:
    static constexpr const char* kMessageNoConnection =
        "An exception occurred when attempting to create an FTP connection.\r\n  Please check "
        "your internet configuration and make sure your environment\r\n is set up with "
        "WININET.DLL in the path.";
    static constexpr const char* kMessageInvalidUrl = "Please enter a valid FTP URL";
    static constexpr const char* kStatusInvalidUrl = "ERROR:  Invalid FTP URL";
    static constexpr const char* kMessageSftpNeedsUser =
        "An SFTP server is logged on to with a user name: please enter one.";
    static constexpr const char* kCertificateRefused =
        "The logon was cancelled: the server's certificate was not trusted.";
    static constexpr const char* kHostKeyRefused =
        "The logon was cancelled: the server's host key was not trusted.";
    static constexpr const char* kPassphraseCancelled =
        "The logon was cancelled: no passphrase was given for the private key.";

    struct Events {
        // A status-area line (may hold a CR LF of its own).
        std::function<void(const std::string&)> statusLine;
        // A message box with an OK button and the program's name as title.
        std::function<void(const std::string&)> message;
        // Whether to trust a certificate that failed the check (none: it is not trusted).
        std::function<CertificateQuestion::Answer(const CertificateQuestion&)> trustCertificate =
            nullptr;
        // Whether to trust an SFTP server's host key not known yet (none: it is not trusted).
        std::function<HostKeyQuestion::Answer(const HostKeyQuestion&)> trustHostKey = nullptr;
        // The passphrase of a private key; nothing when the user cancels.
        std::function<std::optional<std::string>(const PassphraseQuestion&)> passphrase = nullptr;
    };

    // What a logon did.
    struct Outcome {
        // The open connection; null when the logon failed.
        std::unique_ptr<IRemoteConnection> connection;
        // The server text could not be read as a URL at all.
        bool unreadable = false;
        // The document root to show, when connected.
        std::string documentRoot;

        bool Connected() const { return connection != nullptr; }
    };

    // cancel (may be null) ends a logon that waits for the server at once.
    CSiteLogon(const CInternetSession& session, CTrustedCertificates& trusted,
               CHostKeyTrust& hostKeys, Events events, const std::atomic<bool>* cancel = nullptr);

    // The document root below the login directory: "cmd:root" is the server's top (empty);
    // otherwise the login directory, with the setting appended below it when there is one.
    static std::string DeriveDocumentRoot(const std::string& loginDirectory,
                                          const std::string& rootSetting);
    // Whether a private key file is protected by a passphrase (PEM or OpenSSH format).
    static bool PrivateKeyHasPassphrase(const std::string& keyFile);

    // Reads the server text (protocol for one without a scheme), logs on and finds the document
    // root from rootSetting. An empty user logs on anonymously (FTP only).
    Outcome ConnectToServer(const std::string& server, const std::string& user,
                            const std::string& password, const std::string& rootSetting,
                            const FtpLogonInfo& sftp = {});
    // The same with the settings of a login: the user name and password only when the login
    // box was ticked.
    Outcome Connect(const FtpLogonInfo& info);

private:
    // Logs on with the pin trusted for the server; a certificate that fails the check is asked
    // about, and trusted, logged on with its pin.
    Result<std::unique_ptr<CFtpConnection>> Open(CFtpConnection::Login login);
    // Logs on over SFTP; a host key not known yet is asked about, and trusted, logged on with it.
    Result<std::unique_ptr<CSftpConnection>> OpenSftp(CSftpConnection::Login login);
    // An SFTP logon with the password, the key file (its passphrase asked for when it has one)
    // or the agent, as the settings say.
    Result<std::unique_ptr<IRemoteConnection>> OpenSftpWithSettings(const FtpUrl& url,
                                                                    const std::string& user,
                                                                    const std::string& password,
                                                                    const FtpLogonInfo& settings);
    void Status(const std::string& line) const;
    void Message(const std::string& text) const;

    const CInternetSession& m_session;
    CTrustedCertificates& m_trusted;
    CHostKeyTrust& m_hostKeys;
    Events m_events;
    const std::atomic<bool>* m_cancel;
};
