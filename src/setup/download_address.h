#pragma once

#include <string>
#include <string_view>

struct SetupInstructions;

// Where a user without the installer is sent: by "DownloadFrom", the maker's page (with the
// product and the Windows class in its query), Microsoft's page, or the vendor's own address for
// the class, falling back to Microsoft's page.
std::string BuildDownloadAddress(const SetupInstructions& instructions, int windowsClass);

// A query value as an address carries it: letters, digits and "-._~" as written, every other
// byte as %XX.
std::string PercentEncodeQueryValue(std::string_view value);
