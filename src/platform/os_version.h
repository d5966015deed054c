#pragma once

// What the version query reports about the running system.
enum class OsFamily { Windows95, WindowsNT, Other };

// The system family with its major and minor version.
struct OsVersion {
    OsFamily family = OsFamily::Other;
    unsigned major = 0;
    unsigned minor = 0;
};
