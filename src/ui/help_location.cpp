/*
 * Works out where help comes from: the trimmed HelpPath setting with a trailing '/', or the
 * program's help folder when the setting is blank.
 */
#include "ui/help_location.h"

#include "platform/site.h"
#include "platform/strings.h"

bool IsWebHelpLocation(const std::string& location) { return location.starts_with("http"); }

std::string HelpLocationFromSetting(const std::string& helpPath,
                                    const std::string& programDirectory) {
    std::string location = Trim(helpPath);
    // programDirectory is appended to directly, so it must already end in a separator.
    if (location.empty()) return programDirectory + "help/";
    if (!location.ends_with('/')) location += '/';
    return location;
}

std::string BuiltInWebHelpLocation() { return HelpSiteAddress(); }
