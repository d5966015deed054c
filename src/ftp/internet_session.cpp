/*
 * Keeps a session's agent name, or "AppUnknown" when none is given, and opens each FTP connection
 * with the session's timeouts.
 */
#include "ftp/internet_session.h"

CInternetSession::CInternetSession(std::string agent, FtpTimeouts timeouts)
    : m_strAgent(agent.empty() ? "AppUnknown" : std::move(agent)), m_timeouts(timeouts) {}

Result<std::unique_ptr<CFtpConnection>> CInternetSession::GetFtpConnection(
    const std::string& host, int port, const std::string& user, const std::string& password) const {
    return CFtpConnection::Open({host, port, user, password}, m_timeouts);
}
