#pragma once

#include <functional>
#include <string>

#include "remote/certificate_question.h"
#include "remote/ftp_connection_slot.h"
#include "remote/ftp_logon_info.h"
#include "remote/internet_session.h"
#include "remote/trusted_certificates.h"

// The logon and logoff cycle without any window: reads the server text, logs on (anonymously or
// as the user; encrypted whenever the server can, asking the user about a certificate that fails
// the check before anything else is sent), derives the document root from the login directory
// and reports each step as a status line. Runs on a worker thread; what the user sees goes out
// through the callbacks, which the window routes to its own thread.
class CFtpLogon final {
public:
    static constexpr const char* kMessageNoSession = "Could not establish a FTP connection";
    static constexpr const char* kMessageNoConnection =
        "An exception occurred when attempting to create an FTP connection.\r\n  Please check "
        "your internet configuration and make sure your environment\r\n is set up with "
        "WININET.DLL in the path.";
    static constexpr const char* kMessageInvalidUrl = "Please enter a valid FTP URL";
    static constexpr const char* kStatusInvalidUrl = "ERROR:  Invalid FTP URL";
    static constexpr const char* kStatusNotEncrypted =
        "The connection is not encrypted: the server does not offer TLS.";
    static constexpr const char* kCertificateRefused =
        "The logon was cancelled: the server's certificate was not trusted.";

    enum class State { kNotConnected, kConnecting, kLoggedOn, kLogonFailed };

    struct Events {
        // A status-area line (may hold a CR LF of its own).
        std::function<void(const std::string&)> statusLine;
        // A message box with an OK button and the program's name as title.
        std::function<void(const std::string&)> message;
        // Whether to trust a certificate that failed the check (none: it is not trusted).
        std::function<CertificateQuestion::Answer(const CertificateQuestion&)> trustCertificate =
            nullptr;
    };

    // What ConnectToServer did.
    struct Outcome {
        bool connected = false;
        // The server text could not be read as a URL at all (no tree refresh follows).
        bool unreadable = false;
        // The document root to show, when connected.
        std::string documentRoot;
    };

    CFtpLogon(const CInternetSession& session, CFtpConnectionSlot& slot,
              CTrustedCertificates& trusted, Events events);

    // The status line that says whether connection is encrypted.
    static std::string SecurityLine(const CFtpConnection& connection);

    // The document root below the login directory: "cmd:root" is the server's top (empty);
    // otherwise the login directory, with the setting appended below it when there is one.
    static std::string DeriveDocumentRoot(const std::string& loginDirectory,
                                          const std::string& rootSetting);

    // Closes any open connection (after a running listing has finished), reads the server text,
    // logs on and finds the document root. An empty user logs on anonymously.
    Outcome ConnectToServer(const std::string& server, const std::string& user,
                            const std::string& password);

    // The logon of an OK in the login dialog: keeps the settings, logs on with the user name and
    // password only when the login box was ticked.
    Outcome Logon(const FtpLogonInfo& info);
    // Closes the connection once no listing uses it.
    void Logoff();
    // After a new document root was accepted: the same server and login again; the logged-on
    // state stays as it was.
    Outcome Reconnect();
    // Takes a document-root name offered by a listing as the root setting of this logon.
    void AcceptDocumentRoot(const std::string& name);

    bool IsLoggedOn() const { return m_bLoggedOn; }
    State GetState() const { return m_state; }
    const FtpLogonInfo& Info() const { return m_logon; }

private:
    Outcome ConnectWithSettings();
    // Logs on with the pin trusted for the server; a certificate that fails the check is asked
    // about, and trusted, logged on with its pin.
    Result<std::unique_ptr<CFtpConnection>> Open(CFtpConnection::Login login);
    void Status(const std::string& line) const;
    void Message(const std::string& text) const;

    const CInternetSession& m_session;
    CFtpConnectionSlot& m_slot;
    CTrustedCertificates& m_trusted;
    Events m_events;
    FtpLogonInfo m_logon;
    bool m_bLoggedOn = false;
    State m_state = State::kNotConnected;
};
