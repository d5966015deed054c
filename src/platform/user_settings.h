#pragma once

#include <memory>
#include <string>
#include <string_view>

class QSettings;

// The per-user settings store of vantor: integers and strings under a section (empty for values
// directly under the program's key) and a value name.
class UserSettings final {
public:
    // The store of the current user (Halvex/vantor); the same as ForCurrentUser().
    UserSettings();
    // A store in the INI file at iniPath, wherever the caller (a test) wants it.
    explicit UserSettings(std::string iniPath);
    static UserSettings ForCurrentUser();

    int GetInt(std::string_view section, std::string_view name, int defaultValue) const;
    std::string GetString(std::string_view section, std::string_view name,
                          std::string_view defaultValue = {}) const;
    void WriteInt(std::string_view section, std::string_view name, int value);
    void WriteString(std::string_view section, std::string_view name, std::string_view value);

    // The folder that holds the store's file, ending in "/": where other per-user files of the
    // program (the key of remembered passwords) belong.
    std::string Folder() const;

private:
    std::unique_ptr<QSettings> Open() const;

    std::string m_organization;
    std::string m_application;
    std::string m_iniPath;  // empty: the current user's store
};
