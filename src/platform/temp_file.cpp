#include "platform/temp_file.h"

#include <QDir>
#include <QTemporaryFile>

std::string CreateTempFile(const std::string& prefix) {
    QTemporaryFile file(QDir::tempPath() + '/' + QString::fromStdString(prefix) + "XXXXXX.tmp");
    file.setAutoRemove(false);
    if (!file.open()) return {};
    // QTemporaryFile makes the file private to the user (0600) on every platform it supports.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.fileName().toStdString();
}
