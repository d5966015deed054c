#include "app/user_info.h"

#include "platform/ini_file.h"
#include "platform/multiline_codec.h"
#include "platform/strings.h"

bool UserInfo::IsNameAcceptable(const std::string& name) { return !TrimView(name).empty(); }

std::string UserInfo::ReadUserName(const std::string& settingsFile) {
    IniFile settings(settingsFile);
    return settings.GetString("User", "Name", {}, 600);
}

std::string UserInfo::ReadWebSite(const std::string& settingsFile) {
    IniFile settings(settingsFile);
    return settings.GetString("User", "WebSite", {}, 600);
}

std::string UserInfo::BuildInitialHeader() const {
    return "# " + company + "  -- " + webSite + "\r\n" +
           "# Robot Exclusion File -- robots.txt\r\n" +
           "# Author:  " + name + "\r\n" +
           "# Last Updated:  ---timestamp---";
}

void UserInfo::Save(const std::string& settingsFile) const {
    IniFile settings(settingsFile);
    settings.WriteString("User", "Name", name);
    settings.WriteString("User", "Company", company);
    settings.WriteString("User", "WebSite", webSite);
    settings.WriteString("Preferences", "Header", EncodeMultiline(BuildInitialHeader()));
    settings.Flush();
}
