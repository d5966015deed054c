#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/result.h"
#include "remote/ftp_connection.h"
#include "remote/ftp_timeouts.h"
#include "remote/sftp_connection.h"

// The program's one internet session: the client's name and the time-outs that every connection
// it opens is given.
class CInternetSession final {
public:
    explicit CInternetSession(std::string agent = "Vantor SE", FtpTimeouts timeouts = {});

    // Logs on as login says (an empty user logs on anonymously); a certificate that fails the
    // check is handed to rejected.
    Result<std::unique_ptr<CFtpConnection>> GetFtpConnection(
        const CFtpConnection::Login& login,
        std::optional<CPeerCertificate>* rejected = nullptr) const;
    // Logs on over SFTP as login says; a host key that trust does not know is handed to offered.
    Result<std::unique_ptr<CSftpConnection>> GetSftpConnection(
        const CSftpConnection::Login& login, const CHostKeyTrust& trust,
        std::optional<CSftpConnection::HostKey>* offered = nullptr) const;

    const std::string& Agent() const { return m_strAgent; }
    const FtpTimeouts& Timeouts() const { return m_timeouts; }

private:
    std::string m_strAgent;
    FtpTimeouts m_timeouts;
};
