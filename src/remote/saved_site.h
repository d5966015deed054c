#pragma once

#include <string>

#include "remote/ftp_logon_info.h"

// One saved site as the login dialog shows it and as OK stores it.
struct SavedSite {
    // How the document root is found: the codes of the list's root field.
    enum RootOption { kCheckCommonRoots = 1, kServerDefault = 2, kSpecifiedRoot = 3 };

    std::string server;
    std::string user;
    std::string password;
    // "Remember Password": a password is stored (sealed) with the site.
    bool rememberPassword = false;
    // "This server requires me to log in"; only the user name and password use it.
    bool requiresLogin = true;
    bool createNew = false;
    RootOption rootOption = kCheckCommonRoots;
    std::string rootText;
    // The protocol of a server text without a scheme; an older list's sites are FTP.
    SiteProtocol protocol = SiteProtocol::kFtp;
    // SFTP: the private key file to log on with, or the running SSH agent.
    std::string keyFile;
    bool useAgent = false;
};
