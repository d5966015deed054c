/*
 * Builds the program's web addresses from one base, the build setting VANTOR_SITE_URL or the
 * default below when it is not defined; each page appends its own path, and the host name is cut
 * out of the base.
 */
#include "platform/site.h"

#ifndef VANTOR_SITE_URL
#define VANTOR_SITE_URL "https://www.halvex.example"
#endif

std::string SiteAddress() {
    // Trailing slashes are dropped because every path appended below starts with '/', which would
    // otherwise double it.
    std::string site = VANTOR_SITE_URL;
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site;
}

std::string SiteHostName() {
    std::string host = SiteAddress();
    const size_t scheme = host.find("://");
    if (scheme != std::string::npos) host.erase(0, scheme + 3);
    const size_t slash = host.find('/');
    if (slash != std::string::npos) host.erase(slash);
    return host;
}

std::string HomePageAddress() { return SiteAddress() + "/vantor"; }
std::string HelpSiteAddress() { return SiteAddress() + "/vantor/help/"; }
std::string UpgradePageAddress() {
    return SiteAddress() + "/cgi-bin/upgrade.cgi?product=vantor&version=1.51";
}
std::string InstallerDownloadPage() { return SiteAddress() + "/downloads/getwindowsinstaller.php"; }
std::string RobotsInfoPage() { return SiteAddress() + "/vantor/robots.htm"; }
