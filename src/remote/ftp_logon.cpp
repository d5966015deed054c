/*
 * Carries out one logon: ConnectToServer parses the server text, reports progress, opens the
 * connection through Open and derives the document root. Open tries up to three times: first with
 * the pin trusted for the host and port, then without it when a pin existed, and then, after the
 * user agrees, pinned to the rejected certificate's key. CTrustedCertificates is the shared store
 * of pins that Open reads, forgets and adds to. Each callback in Events may be empty, and that
 * report is then skipped.
 */
#include "remote/ftp_logon.h"

#include "remote/ftp_url.h"
#include "remote/remote_failure.h"

CFtpLogon::CFtpLogon(const CInternetSession& session, CTrustedCertificates& trusted, Events events,
                     const std::atomic<bool>* cancel)
    : m_session(session), m_trusted(trusted), m_events(std::move(events)), m_cancel(cancel) {}

Result<std::unique_ptr<CFtpConnection>> CFtpLogon::Open(CFtpConnection::Login login) {
    login.pinnedKey = m_trusted.PinOf(login.host, login.port);
    login.cancel = m_cancel;
    std::optional<CPeerCertificate> rejected;
    Result<std::unique_ptr<CFtpConnection>> opened = m_session.GetFtpConnection(login, &rejected);
    // Success and every other failure go back unchanged; asking the user needs the certificate the
    // session reported.
    if (opened || opened.status().code() != CFtpConnection::kUntrustedCertificate || !rejected)
        return opened;
    // A stored pin that failed means the server's certificate changed since it was trusted.
    const bool changed = !login.pinnedKey.empty();
    if (changed) {
        // The new certificate may be one that the authorities vouch for: then the pin has had
        // its day.
        login.pinnedKey.clear();
        opened = m_session.GetFtpConnection(login, &rejected);
        // The pin is forgotten only when the certificate passes without one.
        if (opened) m_trusted.Forget(login.host, login.port);
        if (opened || opened.status().code() != CFtpConnection::kUntrustedCertificate || !rejected)
            return opened;
    }
    const CertificateQuestion question{login.host, login.port, *rejected,
                                       rejected->Problems(login.host), changed};
    // Without a callback a default Answer is taken, so the certificate is not trusted.
    const CertificateQuestion::Answer answer = m_events.trustCertificate
                                                   ? m_events.trustCertificate(question)
                                                   : CertificateQuestion::Answer{};
    if (!answer.trust)
        return Status::Failure(CFtpConnection::kUntrustedCertificate, kCertificateRefused);
    m_trusted.Trust(login.host, login.port, rejected->PublicKeyPin(), answer.always);
    // A certificate that changes again before this second connection is not trusted, and the
    // user is not asked twice in one logon.
    login.pinnedKey = rejected->PublicKeyPin();
    // No rejected-certificate slot is passed, so this attempt cannot lead to another question.
    return m_session.GetFtpConnection(login);
}

void CFtpLogon::Status(const std::string& line) const {
    if (m_events.statusLine) m_events.statusLine(line);
}

void CFtpLogon::Message(const std::string& text) const {
    if (m_events.message) m_events.message(text);
}

std::string CFtpLogon::DeriveDocumentRoot(const std::string& loginDirectory,
                                          const std::string& rootSetting) {
    if (rootSetting == "cmd:root") return {};
    // Examples: "/home/u" with "www" gives "/home/u/www"; "/" with "/www" gives "/www"; "/home/u/"
    // with "/www" gives "/home/u/www"; an empty login directory with "www" gives "/www".
    std::string root = loginDirectory;
    if (rootSetting.empty()) return root;
    if (!root.ends_with("/") && !rootSetting.starts_with("/")) root += '/';
    // A setting that starts with "/" is still taken below the login directory; the login
    // directory "/" would otherwise double the slash.
    if (root.ends_with("/") && rootSetting.starts_with("/")) root.pop_back();
    return root + rootSetting;
}

CFtpLogon::Outcome CFtpLogon::ConnectToServer(const std::string& server, const std::string& user,
                                              const std::string& password,
                                              const std::string& rootSetting) {
    Outcome outcome;
    const std::optional<FtpUrl> url = FtpUrl::ParseServerText(server);
    // SFTP and other schemes, and an empty host, are refused here too, but unreadable is set only
    // when the text was no URL at all.
    if (!url || !url->IsFtp() || url->host.empty()) {
        Message(kMessageInvalidUrl);
        Status(kStatusInvalidUrl);
        outcome.unreadable = !url;
        return outcome;
    }
    if (user.empty())
        Status("Connecting to " + url->host + " annonymously");
    else
        Status("Connecting to " + url->host + " as " + user);
    Result<std::unique_ptr<CFtpConnection>> opened =
        Open({url->host, url->PortOrDefault(), user, password, {}});
    if (!opened) {
        const ::Status& failure = opened.status();
        // Closing the program ended the logon: nobody is there to read about it.
        if (failure.code() == CFtpConnection::kCancelled) return outcome;
        const std::string text = RemoteFailure::Explain(failure, RemoteFailure::Operation::kLogon);
        // The user has just said no: a message box would only repeat it.
        if (failure.text() != kCertificateRefused)
            Message(text.empty() ? kMessageNoConnection : text);
        Status("ERROR: " + RemoteFailure::OneLine(failure, RemoteFailure::Operation::kLogon));
        return outcome;
    }
    outcome.connection = std::move(*opened);
    // A failed directory read counts as an empty login directory, so the root comes from the
    // setting alone.
    const Result<std::string> loginDirectory = outcome.connection->GetCurrentDirectory();
    outcome.documentRoot =
        DeriveDocumentRoot(loginDirectory ? *loginDirectory : std::string(), rootSetting);
    Status("Connected to FTP Server\r\n" + outcome.connection->SecurityLine() +
           "\r\nLoading remote file structure...");
    return outcome;
}

CFtpLogon::Outcome CFtpLogon::Connect(const FtpLogonInfo& info) {
    // The stored user and password are left out when the login box was not ticked, which makes the
    // logon anonymous.
    if (info.bRequiresLogin)
        return ConnectToServer(info.strServer, info.strUser, info.strPassword, info.strRootSetting);
    return ConnectToServer(info.strServer, {}, {}, info.strRootSetting);
}
