#pragma once

#include <string>

#include "platform/temp_folder.h"
#include "platform/user_settings.h"

// vantor's application object: the start-up in its fixed order and the state that the whole
// program shares, handed to whoever needs it.
class CVantorApp final {
public:
    // programDirectory: the folder of the data files, ending in "/", worked out once at start;
    // settings: the per-user settings store; temp: where the session file is made.
    CVantorApp(std::string programDirectory, UserSettings settings, TempFolder temp);

    // The whole run: the first-time dialog until the user's name is known, the shared state,
    // then the main window. Returns false, as the program ends when it returns.
    bool InitInstance();

    const std::string& ProgramDirectory() const { return m_strProgramDirectory; }
    // The settings file: the program folder + vantor.ini.
    std::string SettingsFile() const { return m_strProgramDirectory + "vantor.ini"; }
    UserSettings& Settings() { return m_settings; }
    const TempFolder& Temp() const { return m_temp; }

    std::string m_strUserName;
    bool m_bCheckCommonRoots = false;
    bool m_bSortDirs = true;
    std::string m_strHelpLocation;
    bool m_bAdmin = false;

private:
    std::string m_strProgramDirectory;
    UserSettings m_settings;
    TempFolder m_temp;
};
