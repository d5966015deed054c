/*
 * Maps a queried OS version to the launcher's Windows class, and maps that class to the strings
 * the download page is told.
 */
#include "setup/windows_class.h"

namespace windows_class {

int Of(const std::optional<OsVersion>& version) {
    if (!version) return 0;
    switch (version->family) {
        case OsFamily::Windows95:
            // Version 4.0 gives class 1; 4.10 or 5.0 gives class 2.
            return version->major < 4 || (version->major == 4 && version->minor == 0) ? 1 : 2;
        case OsFamily::WindowsNT:
            return version->major <= 4 ? 3 : 4;
        case OsFamily::Other:
            return 0;
    }
    return 0;
}

std::string Winver(int windowsClass) {
    switch (windowsClass) {
        case 1:
            return "Win95";
        case 2:
            return "Win98";
        case 3:
            return "WinNT";
        default:
            return {};
    }
}

std::string Whichfile(int windowsClass) {
    // Classes 0, 1, 2 and 4 all give "9x", including NT 5 and later.
    return windowsClass == 3 ? "nt" : "9x";
}

}  // namespace windows_class
