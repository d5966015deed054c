/*
 * Reads and writes the user's integer and string settings, either in Qt's per-user store under an
 * organization and application name or in a given INI file. Each call opens a new QSettings
 * through Open and drops it when the call ends, when QSettings writes out its changes. A section
 * and a name make one key.
 */
#include "platform/user_settings.h"

#include <QFileInfo>
#include <QSettings>

namespace {

// Section "Window" and name "Width" give "Window/Width"; an empty section gives "Width".
QString KeyOf(std::string_view section, std::string_view name) {
    const QString value = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (section.empty()) return value;
    return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + '/' + value;
}

}  // namespace

UserSettings::UserSettings() : m_organization("Halvex"), m_application("vantor") {}

UserSettings::UserSettings(std::string iniPath) : m_iniPath(std::move(iniPath)) {}

UserSettings UserSettings::ForCurrentUser() { return UserSettings(); }

std::unique_ptr<QSettings> UserSettings::Open() const {
    // A non-empty INI path takes precedence; the default constructor leaves it empty, so the
    // per-user store is used.
    if (!m_iniPath.empty())
        return std::make_unique<QSettings>(QString::fromStdString(m_iniPath), QSettings::IniFormat);
    return std::make_unique<QSettings>(QString::fromStdString(m_organization),
                                       QString::fromStdString(m_application));
}

int UserSettings::GetInt(std::string_view section, std::string_view name, int defaultValue) const {
    bool ok = false;
    // A stored value that is not a number, such as "abc", fails toInt and gives defaultValue
    // instead of 0.
    const int value = Open()->value(KeyOf(section, name), defaultValue).toInt(&ok);
    return ok ? value : defaultValue;
}

std::string UserSettings::GetString(std::string_view section, std::string_view name,
                                    std::string_view defaultValue) const {
    const QVariant value = Open()->value(KeyOf(section, name));
    // Only a missing key gives the default; a key stored with an empty string returns an empty
    // string.
    if (!value.isValid()) return std::string(defaultValue);
    return value.toString().toStdString();
}

void UserSettings::WriteInt(std::string_view section, std::string_view name, int value) {
    Open()->setValue(KeyOf(section, name), value);
}

void UserSettings::WriteString(std::string_view section, std::string_view name,
                               std::string_view value) {
    Open()->setValue(KeyOf(section, name),
                     QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

std::string UserSettings::Folder() const {
    // The folder of whichever settings file is in use, always ending in '/' so a file name can be
    // appended.
    std::string folder = QFileInfo(Open()->fileName()).absolutePath().toStdString();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}
