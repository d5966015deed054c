#include "remote/site_logon.h"

#include <cctype>

#include "platform/atomic_file.h"
#include "platform/strings.h"
#include "remote/ftp_url.h"
#include "remote/remote_failure.h"

namespace {

// The same result for any connection.
template <class Connection>
Result<std::unique_ptr<IRemoteConnection>> Widen(Result<std::unique_ptr<Connection>> opened) {
    if (!opened) return opened.status();
    return std::unique_ptr<IRemoteConnection>(std::move(*opened));
}

}  // namespace

bool CSiteLogon::PrivateKeyHasPassphrase(const std::string& keyFile) {
    std::string text;
    if (!ReadWholeFile(keyFile, text)) return false;
    // PEM keys say so in their header; OpenSSH's own format names its cipher, "none" when the
    // key is not protected.
    if (text.find("ENCRYPTED") != std::string::npos) return true;
    constexpr std::string_view kBegin = "-----BEGIN OPENSSH PRIVATE KEY-----";
    const size_t begin = text.find(kBegin);
    if (begin == std::string::npos) return false;
    std::string base64;
    for (size_t i = begin + kBegin.size(); i < text.size() && text[i] != '-'; ++i)
        if (!std::isspace(static_cast<unsigned char>(text[i]))) base64 += text[i];
    // "openssh-key-v1\0", then the cipher's name as a string.
    const std::optional<std::string> key = DecodeBase64(base64);
    if (!key || !key->starts_with(std::string("openssh-key-v1\0", 15))) return false;
    return CKnownHosts::TypeOf(std::string_view(*key).substr(15)) != "none";
}

CSiteLogon::CSiteLogon(const CInternetSession& session, CTrustedCertificates& trusted,
                       CHostKeyTrust& hostKeys, Events events, const std::atomic<bool>* cancel)
    : m_session(session),
      m_trusted(trusted),
      m_hostKeys(hostKeys),
      m_events(std::move(events)),
      m_cancel(cancel) {}

Result<std::unique_ptr<CFtpConnection>> CSiteLogon::Open(CFtpConnection::Login login) {
    login.pinnedKey = m_trusted.PinOf(login.host, login.port);
    login.cancel = m_cancel;
    std::optional<CPeerCertificate> rejected;
    Result<std::unique_ptr<CFtpConnection>> opened = m_session.GetFtpConnection(login, &rejected);
    if (opened || opened.status().code() != CFtpConnection::kUntrustedCertificate || !rejected)
        return opened;
    const bool changed = !login.pinnedKey.empty();
    if (changed) {
        // The new certificate may be one that the authorities vouch for: then the pin has had
        // its day.
        login.pinnedKey.clear();
        opened = m_session.GetFtpConnection(login, &rejected);
        if (opened) m_trusted.Forget(login.host, login.port);
        if (opened || opened.status().code() != CFtpConnection::kUntrustedCertificate || !rejected)
            return opened;
    }
    const CertificateQuestion question{login.host, login.port, *rejected,
                                       rejected->Problems(login.host), changed};
    const CertificateQuestion::Answer answer = m_events.trustCertificate
                                                   ? m_events.trustCertificate(question)
                                                   : CertificateQuestion::Answer{};
    if (!answer.trust)
        return Status::Failure(CFtpConnection::kUntrustedCertificate, kCertificateRefused);
    m_trusted.Trust(login.host, login.port, rejected->PublicKeyPin(), answer.always);
    // A certificate that changes again before this second connection is not trusted, and the
    // user is not asked twice in one logon.
    login.pinnedKey = rejected->PublicKeyPin();
    return m_session.GetFtpConnection(login);
}

Result<std::unique_ptr<CSftpConnection>> CSiteLogon::OpenSftp(CSftpConnection::Login login) {
    login.cancel = m_cancel;
    std::optional<CSftpConnection::HostKey> offered;
    Result<std::unique_ptr<CSftpConnection>> opened =
        m_session.GetSftpConnection(login, m_hostKeys, &offered);
    if (opened || opened.status().code() != CSftpConnection::kUntrustedCertificate || !offered)
        return opened;
    const HostKeyQuestion question{login.host, login.port, offered->type, offered->Fingerprint()};
    const HostKeyQuestion::Answer answer =
        m_events.trustHostKey ? m_events.trustHostKey(question) : HostKeyQuestion::Answer{};
    if (!answer.trust)
        return Status::Failure(CSftpConnection::kUntrustedCertificate, kHostKeyRefused);
    m_hostKeys.Trust(login.host, login.port, offered->type, offered->blob, answer.always);
    // A key that changes again before this second connection is not trusted, and the user is not
    // asked twice in one logon.
    login.pinnedKey = question.fingerprint;
    return m_session.GetSftpConnection(login, m_hostKeys);
}

void CSiteLogon::Status(const std::string& line) const {
    if (m_events.statusLine) m_events.statusLine(line);
}

void CSiteLogon::Message(const std::string& text) const {
    if (m_events.message) m_events.message(text);
}

std::string CSiteLogon::DeriveDocumentRoot(const std::string& loginDirectory,
                                           const std::string& rootSetting) {
    if (rootSetting == "cmd:root") return {};
    std::string root = loginDirectory;
    if (rootSetting.empty()) return root;
    if (!root.ends_with("/") && !rootSetting.starts_with("/")) root += '/';
    // A setting that starts with "/" is still taken below the login directory; the login
    // directory "/" would otherwise double the slash.
    if (root.ends_with("/") && rootSetting.starts_with("/")) root.pop_back();
    return root + rootSetting;
}

CSiteLogon::Outcome CSiteLogon::ConnectToServer(const std::string& server, const std::string& user,
                                                const std::string& password,
                                                const std::string& rootSetting,
                                                const FtpLogonInfo& sftp) {
    Outcome outcome;
    const std::optional<FtpUrl> url =
        FtpUrl::ParseServerText(server, sftp.protocol == SiteProtocol::kSftp ? "sftp" : "ftp");
    if (!url || !(url->IsFtp() || url->IsSftp()) || url->host.empty()) {
        Message(kMessageInvalidUrl);
        Status(kStatusInvalidUrl);
        outcome.unreadable = !url;
        return outcome;
    }
    if (url->IsSftp() && user.empty()) {
        // SFTP knows no anonymous logon: asking the server would only be refused.
        Message(kMessageSftpNeedsUser);
        Status(std::string("ERROR: ") + kMessageSftpNeedsUser);
        return outcome;
    }
    if (user.empty())
        Status("Connecting to " + url->host + " annonymously");
    else
        Status("Connecting to " + url->host + " as " + user);
    Result<std::unique_ptr<IRemoteConnection>> opened =
        url->IsSftp() ? OpenSftpWithSettings(*url, user, password, sftp)
                      : Widen(Open({url->host, url->PortOrDefault(), user, password, {}}));
    if (!opened) {
        const ::Status& failure = opened.status();
        // Closing the program ended the logon: nobody is there to read about it.
        if (failure.code() == CFtpConnection::kCancelled) return outcome;
        const std::string text = RemoteFailure::Explain(failure, RemoteFailure::Operation::kLogon);
        // The user has just said no: a message box would only repeat it.
        if (failure.text() != kCertificateRefused && failure.text() != kHostKeyRefused &&
            failure.text() != kPassphraseCancelled)
            Message(text.empty() ? kMessageNoConnection : text);
        Status("ERROR: " + RemoteFailure::OneLine(failure, RemoteFailure::Operation::kLogon));
        return outcome;
    }
    outcome.connection = std::move(*opened);
    const Result<std::string> loginDirectory = outcome.connection->GetCurrentDirectory();
    outcome.documentRoot =
        DeriveDocumentRoot(loginDirectory ? *loginDirectory : std::string(), rootSetting);
    Status(std::string(url->IsSftp() ? "Connected to SFTP Server" : "Connected to FTP Server") +
           "\r\n" + outcome.connection->SecurityLine() + "\r\nLoading remote file structure...");
    return outcome;
}

CSiteLogon::Outcome CSiteLogon::Connect(const FtpLogonInfo& info) {
    if (info.bRequiresLogin)
        return ConnectToServer(info.strServer, info.strUser, info.strPassword, info.strRootSetting,
                               info);
    return ConnectToServer(info.strServer, {}, {}, info.strRootSetting, info);
}

Result<std::unique_ptr<IRemoteConnection>> CSiteLogon::OpenSftpWithSettings(
    const FtpUrl& url, const std::string& user, const std::string& password,
    const FtpLogonInfo& settings) {
    CSftpConnection::Login login{url.host, url.PortOrDefault(), user, password};
    if (settings.bUseAgent) {
        login.useAgent = true;
        login.password.clear();
    } else if (!settings.strKeyFile.empty()) {
        login.privateKeyFile = settings.strKeyFile;
        login.password.clear();
        if (PrivateKeyHasPassphrase(settings.strKeyFile)) {
            const std::optional<std::string> passphrase =
                m_events.passphrase ? m_events.passphrase({settings.strKeyFile}) : std::nullopt;
            if (!passphrase)
                return ::Status::Failure(CSftpConnection::kUntrustedCertificate,
                                         kPassphraseCancelled);
            login.password = *passphrase;
        }
    }
    return Widen(OpenSftp(std::move(login)));
}
