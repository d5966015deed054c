/*
 * Runs the program: the first-time dialog repeats until a user name is stored, then shared
 * settings load and the main window runs modally.
 */
#include "app/vantor_app.h"

#include "app/first_time_dlg.h"
#include "app/vantor_dlg.h"
#include "ui/help_location.h"

bool CVantorApp::InitInstance() {
    for (;;) {
        m_strUserName = Ini().UserName();
        if (!m_strUserName.empty()) break;
        CFirstTimeDlg dialog(SettingsFile());
        // Cancel ends the run before any window opens.
        if (dialog.DoModal() != kIdOk) return false;
    }
    m_bSortDirs = Settings().SortDirs();
    m_strHelpLocation = HelpLocationFromSetting(Settings().HelpPath(), ProgramDirectory());
    m_bAdmin = false;
    CVantorDlg mainWindow(*this);
    mainWindow.DoModal();
    return false;
}
