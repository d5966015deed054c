#include "platform/user_settings.h"

#include <QSettings>

namespace {

QString KeyOf(std::string_view section, std::string_view name) {
    const QString value = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (section.empty()) return value;
    return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + '/' + value;
}

}  // namespace

UserSettings::UserSettings() : m_organization("Halvex"), m_application("vantor") {}

int UserSettings::GetInt(std::string_view section, std::string_view name, int defaultValue) const {
    const QSettings settings(QString::fromStdString(m_organization),
                             QString::fromStdString(m_application));
    bool ok = false;
    const int value = settings.value(KeyOf(section, name), defaultValue).toInt(&ok);
    return ok ? value : defaultValue;
}

std::string UserSettings::GetString(std::string_view section, std::string_view name,
                                    std::string_view defaultValue) const {
    const QSettings settings(QString::fromStdString(m_organization),
                             QString::fromStdString(m_application));
    const QVariant value = settings.value(KeyOf(section, name));
    if (!value.isValid()) return std::string(defaultValue);
    return value.toString().toStdString();
}

void UserSettings::WriteInt(std::string_view section, std::string_view name, int value) {
    QSettings settings(QString::fromStdString(m_organization), QString::fromStdString(m_application));
    settings.setValue(KeyOf(section, name), value);
}

void UserSettings::WriteString(std::string_view section, std::string_view name,
                               std::string_view value) {
    QSettings settings(QString::fromStdString(m_organization), QString::fromStdString(m_application));
    settings.setValue(KeyOf(section, name),
                      QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}
