/*
 * Checks how a help setting becomes a location. A blank or all-space setting falls back to the
 * help folder under the given install folder, spaces are trimmed, and a slash is added only where
 * one is missing.
 */
#include "ui/help_location.h"

#include <gtest/gtest.h>

#include "platform/site.h"

namespace {

TEST(HelpLocation, ASettingBecomesAFolderOrAnAddressEndingInASlash) {
    struct Case {
        const char* setting;
        const char* location;
    };
    for (const Case& c : {
             Case{"", "/opt/vantor/help/"},
             Case{"   ", "/opt/vantor/help/"},
             Case{"/srv/docs", "/srv/docs/"},
             Case{" /srv/docs/ ", "/srv/docs/"},
             Case{"https://help.example/vantor", "https://help.example/vantor/"},
         })
        EXPECT_EQ(HelpLocationFromSetting(c.setting, "/opt/vantor/"), c.location) << c.setting;
    EXPECT_TRUE(IsWebHelpLocation("https://help.example/"));
    EXPECT_TRUE(IsWebHelpLocation("http://help.example/"));
    // Only the lower-case http and https prefixes count as web locations.
    EXPECT_FALSE(IsWebHelpLocation("HTTP://help.example/")) << "letter case counts";
    EXPECT_FALSE(IsWebHelpLocation("/srv/http/"));
    EXPECT_EQ(BuiltInWebHelpLocation(), HelpSiteAddress());
}

}  // namespace
