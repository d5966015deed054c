#include "platform/temp_folder.h"

#include <QDir>
#include <QTemporaryFile>

TempFolder::TempFolder(std::string path) : m_path(std::move(path)) {
    if (!m_path.ends_with('/')) m_path += '/';
}

TempFolder TempFolder::System() {
    return TempFolder(QDir::tempPath().toStdString());
}

std::string TempFolder::CreateFile(const std::string& prefix) const {
    QTemporaryFile file(QString::fromStdString(m_path + prefix) + "XXXXXX.tmp");
    file.setAutoRemove(false);
    if (!file.open()) return {};
    // QTemporaryFile makes the file private to the user (0600) on every platform it supports.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.fileName().toStdString();
}
