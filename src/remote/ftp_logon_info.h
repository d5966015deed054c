#pragma once

#include <string>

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
};
