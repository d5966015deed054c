#pragma once

#include <string>
#include <string_view>

// The per-user settings store of vantor: integers and strings under a section (empty for values
// directly under the program's key) and a value name.
class UserSettings final {
public:
    UserSettings();

    int GetInt(std::string_view section, std::string_view name, int defaultValue) const;
    std::string GetString(std::string_view section, std::string_view name,
                          std::string_view defaultValue = {}) const;
    void WriteInt(std::string_view section, std::string_view name, int value);
    void WriteString(std::string_view section, std::string_view name, std::string_view value);

private:
    std::string m_organization;
    std::string m_application;
};
