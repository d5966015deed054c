#pragma once

#include <optional>
#include <string>

#include "platform/os_version.h"

// The launcher's classes of Windows, 0 to 4, and what the maker's download page is told of them.
namespace windows_class {

// 0: the query failed or another family; 1: Windows 95 up to 4.0; 2: later Windows 95 family;
// 3: Windows NT up to 4; 4: Windows NT 5 and later.
int Of(const std::optional<OsVersion>& version);
// "Win95", "Win98", "WinNT", or empty for classes 0 and 4.
std::string Winver(int windowsClass);
// "nt" for class 3, "9x" for every other.
std::string Whichfile(int windowsClass);

}  // namespace windows_class
