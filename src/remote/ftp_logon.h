#pragma once

#include <functional>
#include <memory>
#include <string>

#include "remote/certificate_question.h"
#include "remote/ftp_logon_info.h"
#include "remote/internet_session.h"
#include "remote/trusted_certificates.h"

// One logon without any window: reads the server text, logs on (anonymously or as the user;
// encrypted whenever the server can, asking the user about a certificate that fails the check
// before anything else is sent) and derives the document root from the login directory,
// reporting each step as a status line. Runs on the remote site's worker; what the user sees
// goes out through the callbacks.
class CFtpLogon final {
public:
    static constexpr const char* kMessageNoConnection =
        "An exception occurred when attempting to create an FTP connection.\r\n  Please check "
        "your internet configuration and make sure your environment\r\n is set up with "
        "WININET.DLL in the path.";
    static constexpr const char* kMessageInvalidUrl = "Please enter a valid FTP URL";
    static constexpr const char* kStatusInvalidUrl = "ERROR:  Invalid FTP URL";
    static constexpr const char* kCertificateRefused =
        "The logon was cancelled: the server's certificate was not trusted.";

    struct Events {
        // A status-area line (may hold a CR LF of its own).
        std::function<void(const std::string&)> statusLine;
        // A message box with an OK button and the program's name as title.
        std::function<void(const std::string&)> message;
        // Whether to trust a certificate that failed the check (none: it is not trusted).
        std::function<CertificateQuestion::Answer(const CertificateQuestion&)> trustCertificate =
            nullptr;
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
    CFtpLogon(const CInternetSession& session, CTrustedCertificates& trusted, Events events,
              const std::atomic<bool>* cancel = nullptr);

    // The document root below the login directory: "cmd:root" is the server's top (empty);
    // otherwise the login directory, with the setting appended below it when there is one.
    static std::string DeriveDocumentRoot(const std::string& loginDirectory,
                                          const std::string& rootSetting);

    // Reads the server text, logs on and finds the document root from rootSetting. An empty user
    // logs on anonymously.
    Outcome ConnectToServer(const std::string& server, const std::string& user,
                            const std::string& password, const std::string& rootSetting);
    // The same with the settings of a login: the user name and password only when the login
    // box was ticked.
    Outcome Connect(const FtpLogonInfo& info);

private:
    // Logs on with the pin trusted for the server; a certificate that fails the check is asked
    // about, and trusted, logged on with its pin.
    Result<std::unique_ptr<CFtpConnection>> Open(CFtpConnection::Login login);
    void Status(const std::string& line) const;
    void Message(const std::string& text) const;

    const CInternetSession& m_session;
    CTrustedCertificates& m_trusted;
    Events m_events;
    const std::atomic<bool>* m_cancel;
};
