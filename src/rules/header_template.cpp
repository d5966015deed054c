#include "rules/header_template.h"

#include "platform/ini_file.h"
#include "platform/multiline_codec.h"

CHeaderTemplate::CHeaderTemplate(std::string settingsFile)
    : m_settingsFile(std::move(settingsFile)) {}

std::string CHeaderTemplate::Load() const {
    IniFile settings(m_settingsFile);
    return DecodeMultiline(settings.GetString("Preferences", "Header", {}, kBuffer));
}

Status CHeaderTemplate::Save(const std::string& text) const {
    IniFile settings(m_settingsFile);
    settings.WriteString("Preferences", "Header", EncodeMultiline(text));
    if (!settings.Flush())
        return Status::Failure(0, "The settings file " + m_settingsFile + " could not be written.");
    return {};
}
