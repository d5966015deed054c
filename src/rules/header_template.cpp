/*
 * Reads and stores the header template through a new VantorIni on the settings file at each call,
 * so the class keeps no copy of the template itself.
 */
#include "rules/header_template.h"

#include "settings/vantor_ini.h"

CHeaderTemplate::CHeaderTemplate(std::string settingsFile)
    : m_settingsFile(std::move(settingsFile)) {}

std::string CHeaderTemplate::Load() const {
    return VantorIni(m_settingsFile).HeaderTemplate();
}

Status CHeaderTemplate::Save(const std::string& text) const {
    return VantorIni(m_settingsFile).SetHeaderTemplate(text);
}
