/*
 * Holds the client name and time-outs and hands the time-outs to every FTP or SFTP logon it opens;
 * the connection classes do the logging on. The rejected or offered pointer carries back a
 * certificate or host key the user may then be asked about.
 */
#include "remote/internet_session.h"

CInternetSession::CInternetSession(std::string agent, FtpTimeouts timeouts)
    : m_strAgent(agent.empty() ? "AppUnknown" : std::move(agent)), m_timeouts(timeouts) {}

Result<std::unique_ptr<CFtpConnection>> CInternetSession::GetFtpConnection(
    const CFtpConnection::Login& login, std::optional<CPeerCertificate>* rejected) const {
    return CFtpConnection::Open(login, m_timeouts, rejected);
}

Result<std::unique_ptr<CSftpConnection>> CInternetSession::GetSftpConnection(
    const CSftpConnection::Login& login, const CHostKeyTrust& trust,
    std::optional<CSftpConnection::HostKey>* offered) const {
    return CSftpConnection::Open(login, m_timeouts, trust, offered);
}
