/*
 * Maps each setting to a section and key of the per-user store, with kTop for values directly
 * under the program's key, and supplies each default on read. Booleans are written as 1 or 0 and
 * read as on for any non-zero value. The kept-versions count is clamped on write and again on
 * read, so a value edited by hand outside 1 to kMaxVersionsKept still comes back in range.
 * TrustedPin uses the server string itself as the key.
 */
#include "settings/vantor_settings.h"

#include <algorithm>

namespace {

// Values directly under the program's key have no section.
constexpr std::string_view kTop = "";
constexpr std::string_view kSortDirs = "SortDirs";
constexpr std::string_view kLoginSelect = "LoginSelect";
constexpr std::string_view kHelpInfo = "HelpInfo";
constexpr std::string_view kHelpPath = "HelpPath";
constexpr std::string_view kHardDriveHelp = "HardDriveHelp";
constexpr std::string_view kLiveCheck = "LiveCheck";
constexpr std::string_view kAddress = "Address";
constexpr std::string_view kFileDialogs = "FileDialogs";
constexpr std::string_view kLastFolder = "LastFolder";
constexpr std::string_view kTrustedCertificates = "TrustedCertificates";
constexpr std::string_view kSiteHistory = "SiteHistory";
constexpr std::string_view kImpactCheck = "ImpactCheck";
constexpr std::string_view kSitemap = "Sitemap";
constexpr std::string_view kBeforeUpload = "BeforeUpload";
constexpr std::string_view kVersionsKept = "VersionsKept";

}  // namespace

VantorSettings::VantorSettings(UserSettings store) : m_store(std::move(store)) {}

bool VantorSettings::SortDirs() const {
    // With nothing stored the default 1 applies, so directories come first.
    return m_store.GetInt(kTop, kSortDirs, 1) != 0;
}

void VantorSettings::SetSortDirs(bool sorted) {
    m_store.WriteInt(kTop, kSortDirs, sorted ? 1 : 0);
}

int VantorSettings::HistoryVersionsKept() const {
    // A stored 0 or negative number reads as 1 and 50000 as kMaxVersionsKept (10000); with nothing
    // stored, kDefaultVersionsKept (100).
    return std::clamp(m_store.GetInt(kSiteHistory, kVersionsKept, kDefaultVersionsKept), 1,
                      kMaxVersionsKept);
}

void VantorSettings::SetHistoryVersionsKept(int versions) {
    m_store.WriteInt(kSiteHistory, kVersionsKept, std::clamp(versions, 1, kMaxVersionsKept));
}

std::string VantorSettings::HelpPath() const {
    return m_store.GetString(kHelpInfo, kHelpPath);
}

void VantorSettings::SetHelpPath(std::string_view location) {
    m_store.WriteString(kHelpInfo, kHelpPath, location);
}

std::string VantorSettings::HardDriveHelp() const {
    return m_store.GetString(kHelpInfo, kHardDriveHelp);
}

void VantorSettings::SetHardDriveHelp(std::string_view folder) {
    m_store.WriteString(kHelpInfo, kHardDriveHelp, folder);
}

int VantorSettings::LoginSelect() const {
    // -1 is both the default and the value for no site picked, so a missing key and an explicit
    // none read alike.
    return m_store.GetInt(kTop, kLoginSelect, -1);
}

void VantorSettings::SetLoginSelect(int index) {
    m_store.WriteInt(kTop, kLoginSelect, index);
}

std::string VantorSettings::LiveCheckAddress() const {
    return m_store.GetString(kLiveCheck, kAddress);
}

void VantorSettings::SetLiveCheckAddress(std::string_view address) {
    m_store.WriteString(kLiveCheck, kAddress, address);
}

std::string VantorSettings::ImpactSitemap() const {
    return m_store.GetString(kImpactCheck, kSitemap);
}

void VantorSettings::SetImpactSitemap(std::string_view address) {
    m_store.WriteString(kImpactCheck, kSitemap, address);
}

bool VantorSettings::ImpactCheckBeforeUpload() const {
    // The default 1 keeps the impact check on before uploads until it is turned off.
    return m_store.GetInt(kImpactCheck, kBeforeUpload, 1) != 0;
}

void VantorSettings::SetImpactCheckBeforeUpload(bool check) {
    m_store.WriteInt(kImpactCheck, kBeforeUpload, check ? 1 : 0);
}

std::string VantorSettings::LastFolder() const {
    return m_store.GetString(kFileDialogs, kLastFolder);
}

void VantorSettings::SetLastFolder(std::string_view folder) {
    m_store.WriteString(kFileDialogs, kLastFolder, folder);
}

std::string VantorSettings::TrustedPin(std::string_view server) const {
    // The server string is the key as given, under section TrustedCertificates; an unknown server
    // reads as empty.
    return m_store.GetString(kTrustedCertificates, server);
}

void VantorSettings::SetTrustedPin(std::string_view server, std::string_view pin) {
    m_store.WriteString(kTrustedCertificates, server, pin);
}
