/*
 * Checks a typed name, builds the first header template from the user's details, and writes
 * details and template to the settings file.
 */
#include "app/user_info.h"

#include "platform/strings.h"
#include "settings/vantor_ini.h"

bool UserInfo::IsNameAcceptable(const std::string& name) { return !TrimView(name).empty(); }

std::string UserInfo::BuildInitialHeader() const {
    // The last line has no CR LF and keeps ---timestamp--- as literal text.
    return "# " + company + "  -- " + webSite + "\r\n" +
           "# Robot Exclusion File -- robots.txt\r\n" +
           "# Author:  " + name + "\r\n" +
           "# Last Updated:  ---timestamp---";
}

void UserInfo::Save(const std::string& settingsFile) const {
    (void)VantorIni(settingsFile).SaveUser(name, company, webSite, BuildInitialHeader());
}
