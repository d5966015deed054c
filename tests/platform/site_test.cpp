/*
 * Pins every public address to one site address: the host, home page, help folder, upgrade query
 * with product and version, installer download and robots page all share its prefix.
 */
#include "platform/site.h"

#include <gtest/gtest.h>

namespace {

TEST(Site, AddressesAreBuiltFromTheSite) {
    EXPECT_EQ(SiteAddress(), "https://www.halvex.example");
    EXPECT_EQ(SiteHostName(), "www.halvex.example");
    EXPECT_EQ(HomePageAddress(), "https://www.halvex.example/vantor");
    EXPECT_EQ(HelpSiteAddress(), "https://www.halvex.example/vantor/help/");
    EXPECT_EQ(UpgradePageAddress(),
              "https://www.halvex.example/cgi-bin/upgrade.cgi?product=vantor&version=1.51");
    EXPECT_EQ(InstallerDownloadPage(), "https://www.halvex.example/downloads/getwindowsinstaller.php");
    EXPECT_EQ(RobotsInfoPage(), "https://www.halvex.example/vantor/robots.htm");
}

}  // namespace
