#pragma once

#include <string>

// One saved FTP site as the login dialog shows it and as OK stores it.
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
};
