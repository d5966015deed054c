#pragma once

#include <string>

// The maker's web addresses, all built from the build setting VANTOR_SITE.
std::string SiteAddress();           // for example https://www.halvex.example
std::string SiteHostName();          // www.halvex.example
std::string HomePageAddress();       // <site>/vantor
std::string HelpSiteAddress();       // <site>/vantor/help/
std::string UpgradePageAddress();    // <site>/cgi-bin/upgrade.cgi?product=vantor&version=1.51
std::string InstallerDownloadPage(); // <site>/downloads/getwindowsinstaller.php
std::string RobotsInfoPage();        // <site>/vantor/robots.htm, the page about web robots
