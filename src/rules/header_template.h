#pragma once

#include <string>

#include "platform/result.h"
#include "settings/vantor_ini.h"

// The header template that starts every generated robots.txt: the value Header of section
// Preferences of vantor.ini, kept with the multi-line codec.
class CHeaderTemplate final {
public:
    // The template is read into a buffer of this many characters.
    static constexpr size_t kBuffer = VantorIni::kHeaderBuffer;

    // settingsFile: vantor.ini in the program folder.
    explicit CHeaderTemplate(std::string settingsFile);

    // The stored template; empty when there is none.
    std::string Load() const;
    // Stores the text exactly as given; fails when the settings file could not be written.
    Status Save(const std::string& text) const;
    const std::string& SettingsFile() const { return m_settingsFile; }

private:
    std::string m_settingsFile;
};
