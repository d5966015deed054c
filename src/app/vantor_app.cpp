#include "app/vantor_app.h"

#include "app/first_time_dlg.h"
#include "app/user_info.h"
#include "app/vantor_dlg.h"
#include "ui/help_location.h"

CVantorApp::CVantorApp(std::string programDirectory, UserSettings settings, TempFolder temp)
    : m_strProgramDirectory(std::move(programDirectory)),
      m_settings(std::move(settings)),
      m_temp(std::move(temp)) {}

bool CVantorApp::InitInstance() {
    for (;;) {
        m_strUserName = UserInfo::ReadUserName(SettingsFile());
        if (!m_strUserName.empty()) break;
        CFirstTimeDlg dialog(SettingsFile());
        if (dialog.DoModal() != kIdOk) return false;
    }
    m_bCheckCommonRoots = true;
    m_bSortDirs = m_settings.GetInt("", "SortDirs", 1) != 0;
    m_strHelpLocation =
        HelpLocationFromSetting(m_settings.GetString("HelpInfo", "HelpPath"), m_strProgramDirectory);
    m_bAdmin = false;
    CVantorDlg mainWindow(*this);
    mainWindow.DoModal();
    return false;
}
