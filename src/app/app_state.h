#pragma once

#include <string>

#include "platform/temp_folder.h"
#include "settings/vantor_ini.h"
#include "settings/vantor_settings.h"

// What the whole of vantor shares: worked out once at start and handed to the main window and
// the dialogs that read or change it.
class CAppState {
public:
    // programDirectory: the folder of the data files, ending in "/"; settings: the per-user
    // settings; temp: where the session file is made.
    CAppState(std::string programDirectory, VantorSettings settings, TempFolder temp);

    const std::string& ProgramDirectory() const { return m_strProgramDirectory; }
    // The settings file: the program folder + vantor.ini.
    std::string SettingsFile() const { return m_strProgramDirectory + "vantor.ini"; }
    VantorIni Ini() const { return VantorIni(SettingsFile()); }
    VantorSettings& Settings() { return m_settings; }
    const TempFolder& Temp() const { return m_temp; }

    std::string m_strUserName;
    bool m_bSortDirs = true;
    std::string m_strHelpLocation;
    bool m_bAdmin = false;

private:
    std::string m_strProgramDirectory;
    VantorSettings m_settings;
    TempFolder m_temp;
};
