/*
 * Takes the program folder, settings and temp folder by move.
 */
#include "app/app_state.h"

CAppState::CAppState(std::string programDirectory, VantorSettings settings, TempFolder temp)
    : m_strProgramDirectory(std::move(programDirectory)),
      m_settings(std::move(settings)),
      m_temp(std::move(temp)) {}
