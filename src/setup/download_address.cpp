/*
 * Chooses the address a user is sent to from DownloadFrom and the Windows class, and
 * percent-encodes the product name so it fits into a query value.
 */
#include "setup/download_address.h"

#include "setup/launcher_strings.h"
#include "setup/setup_instructions.h"
#include "setup/windows_class.h"

std::string PercentEncodeQueryValue(std::string_view value) {
    // Each other byte becomes '%' and two upper-case hex digits, high nibble first; e.g. a blank
    // gives "%20" and "&" gives "%26".
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~';
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string BuildDownloadAddress(const SetupInstructions& instructions, int windowsClass) {
    // The comparison is exact, so another letter case falls through to the branches below.
    if (instructions.downloadFrom == "halvex") {
        // A name with "&", "#" or a blank would otherwise cut the query short or break it.
        return launcher::BuiltInString(launcher::kInstallerDownloadPage) +
               "?program=" + PercentEncodeQueryValue(instructions.product) +
               "&winver=" + windows_class::Winver(windowsClass) +
               "&whichfile=" + windows_class::Whichfile(windowsClass);
    }
    std::string address;
    // The vendor's addresses count only with exactly "mysite", as only then are they read.
    if (instructions.downloadFrom == "mysite") {
        // Classes 1 and 2 take the 9x address and class 3 the NT one; any other class, or an empty
        // vendor address, ends at Microsoft's page.
        if (windowsClass == 1 || windowsClass == 2) address = instructions.download9x;
        if (windowsClass == 3) address = instructions.downloadNT;
    }
    if (address.empty()) address = launcher::BuiltInString(launcher::kMicrosoftInstallerPage);
    return address;
}
