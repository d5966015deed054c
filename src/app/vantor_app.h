#pragma once

#include <string>

#include "platform/user_settings.h"

// vantor's application object: the start-up in its fixed order and the state that the whole
// program shares, handed to whoever needs it.
class CVantorApp final {
public:
    CVantorApp();

    // The whole run: the first-time dialog until the user's name is known, the shared state,
    // then the main window. Returns false, as the program ends when it returns.
    bool InitInstance();

    // The settings file: the program folder + vantor.ini, built each time it is needed.
    static std::string SettingsFile();
    UserSettings& Settings() { return m_settings; }

    std::string m_strUserName;
    bool m_bCheckCommonRoots = false;
    bool m_bSortDirs = true;
    std::string m_strHelpLocation;
    bool m_bAdmin = false;

private:
    UserSettings m_settings;
};
