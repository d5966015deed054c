#pragma once

#include <string>

// Where help pages come from: a folder (ending in "/") or a web address (ending in "/").
// A location is a web address exactly when it begins with "http" (letter case counts).
bool IsWebHelpLocation(const std::string& location);
// The location from the stored HelpPath: the help folder of programDirectory when the setting is
// empty, else the setting with its final separator.
std::string HelpLocationFromSetting(const std::string& helpPath,
                                    const std::string& programDirectory);
// The help pages on the maker's web site.
std::string BuiltInWebHelpLocation();
