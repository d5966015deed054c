/*
 * Reads the launcher's settings from the decoded instruction file's Product Info and Company Info
 * sections into a SetupInstructions, with a default for each absent key.
 */
#include "setup/setup_instructions.h"

#include "platform/ini_file.h"
#include "setup/launcher_strings.h"

namespace {

constexpr const char* kProductInfo = "Product Info";
constexpr const char* kCompanyInfo = "Company Info";

}  // namespace

SetupInstructions SetupInstructions::Read(IniFile& decoded) {
    // Every key is read with the same size, one more than the longest message text.
    constexpr size_t kBuffer = launcher::kMaxTextLength + 1;
    const auto get = [&](const char* section, const char* key, const char* defaultValue = "") {
        return decoded.GetString(section, key, defaultValue, kBuffer);
    };
    SetupInstructions s;
    s.product = get(kProductInfo, "Product");
    s.version = get(kProductInfo, "Version");
    s.productHomepage = get(kProductInfo, "ProductHomepage");
    s.installer = get(kProductInfo, "Installer");
    // A missing Title gives "Setup", which also becomes the caption of every fallback message and
    // of the wait dialog.
    s.title = get(kProductInfo, "Title", "Setup");
    // Only the exact word turns waiting off: "No" and "NO" keep it.
    s.wait = get(kProductInfo, "WaitForInstaller", "yes") != "no";
    s.downloadFrom = get(kProductInfo, "DownloadFrom", "halvex");
    // The match is exact and case-sensitive: only "mysite" reads the two per-family addresses, and
    // any other value leaves them empty.
    if (s.downloadFrom == "mysite") {
        s.download9x = get(kProductInfo, "Download9x");
        s.downloadNT = get(kProductInfo, "DownloadNT");
    }
    s.company = get(kCompanyInfo, "Company");
    s.phone = get(kCompanyInfo, "Phone");
    s.fax = get(kCompanyInfo, "Fax");
    s.tollFree = get(kCompanyInfo, "TollFree");
    s.email = get(kCompanyInfo, "Email");
    s.webSite = get(kCompanyInfo, "WebSite");
    s.supportSite = get(kCompanyInfo, "SupportSite");
    return s;
}
