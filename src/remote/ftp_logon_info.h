#pragma once

#include <string>

// How the program speaks to a site.
enum class SiteProtocol {
    // FTP, encrypted with TLS whenever the server offers it.
    kFtp,
    // SFTP (SSH).
    kSftp,
};

// The logon settings last confirmed in the login dialog.
struct FtpLogonInfo {
    // The server text exactly as confirmed (a URL or a bare host name).
    std::string strServer;
    // Kept even when the login box is not ticked.
    std::string strUser;
    std::string strPassword;
    // The specified root, or empty; the hidden value "cmd:root" as typed.
    std::string strRootSetting;
    bool bRequiresLogin = false;
    bool bCreateNew = false;
    // "Check for Common Document Roots" was chosen: listings look for a document-root name
    // until one has been offered.
    bool bCheckCommonRoots = false;
    // The protocol a server text without a scheme is spoken to with ("sftp://" and "ftp://"
    // in the text decide themselves).
    SiteProtocol protocol = SiteProtocol::kFtp;
    // SFTP: a private key file to log on with instead of the password (its passphrase is asked
    // for when it has one), or the running SSH agent.
    std::string strKeyFile;
    bool bUseAgent = false;
};
