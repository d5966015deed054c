#pragma once

#include <QDir>
#include <QDirIterator>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The built program as a script or a pipeline runs it: no display, and a home and a temporary
// folder of the test's own, so that a test can check that nothing was written there.
inline QProcessEnvironment ScriptEnvironment(const QString& home, const QString& tmp) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "VANTOR_HOME", "XDG_CONFIG_HOME",
          "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        env.remove(QString::fromLatin1(name));
    env.insert("HOME", home);
    env.insert("TMPDIR", tmp);
    return env;
}

// Everything a folder holds, hidden files included.
inline QStringList FolderContents(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) found << it.next();
    return found;
}
