/*
 * Chooses the data folder and the user's folders from VANTOR_HOME, the executable's folder and the
 * XDG data folder. GetProgramDirectory gives the environment to ResolveProgramDirectory, which may
 * seed the per-user folder from the shipped files through SeedFrom. UserDataFolder keeps only the
 * VANTOR_HOME rule. Every path comes back with a trailing slash from WithSlash.
 */
#include "platform/program_directory.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/text_encoding.h"

namespace {

std::string WithSlash(QString path) {
    if (!path.endsWith('/')) path += '/';
    return path.toStdString();
}

bool HoldsDataFiles(const QString& dir) {
    // A folder counts as a data folder if it holds either file; it does not need both.
    return QFileInfo::exists(dir + "/robots.rdb") || QFileInfo::exists(dir + "/vantor.ini");
}

// Copies every shipped data file that the user's folder does not have yet; the user's own changes
// (userbots.rdb, vantor.ini) are never overwritten.
void SeedFrom(const QString& shipped, const QString& target) {
    if (!QFileInfo(shipped).isDir()) return;
    QStringList sources;
    for (const char* name : {"robots.rdb", "popularbots.rdb", "userbots.rdb", "vroots.dat",
                             "ai-robots.json", "ai-robots.ini", "ai-robots.LICENSE"})
        sources << shipped + '/' + name;
    QDirIterator help(shipped + "/help", QDir::Files, QDirIterator::Subdirectories);
    while (help.hasNext()) sources << help.next();
    for (const QString& source : sources) {
        if (!QFileInfo(source).isFile()) continue;
        // relativeFilePath keeps the help subfolders. For example, shipped/help/en/a.html goes to
        // target/help/en/a.html, and mkpath creates target/help/en first.
        const QString destination = target + '/' + QDir(shipped).relativeFilePath(source);
        if (QFileInfo::exists(destination)) continue;
        QDir().mkpath(QFileInfo(destination).absolutePath());
        QFile::copy(source, destination);
        // The copy ends up as 0644, whatever the mode of the shipped file was.
        QFile(destination).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
}

}  // namespace

std::string GetExecutableDirectory() {
    QString dir;
    if (QCoreApplication::instance()) {
        dir = QCoreApplication::applicationDirPath();
    } else {
        // Without a QCoreApplication, applicationDirPath cannot be asked, so the /proc/self/exe
        // link gives the executable's path instead.
        dir = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).absolutePath();
    }
    return WithSlash(dir);
}

std::string ResolveProgramDirectory(const std::string& home, const std::string& exeDir,
                                    const std::string& userDataDir) {
    if (!home.empty()) return WithSlash(QString::fromStdString(home));
    const QString exe = QString::fromStdString(exeDir);
    // A data folder that is not writable, such as a system install, falls through to the per-user
    // folder.
    if (HoldsDataFiles(exe) && QFileInfo(exe).isWritable()) return WithSlash(exe);
    const QString user = QString::fromStdString(userDataDir);
    QDir().mkpath(user);
    // A read-only portable folder seeds the user's folder as an install's share/vantor does.
    SeedFrom(HoldsDataFiles(exe) ? exe : QDir::cleanPath(exe + "/../share/vantor"), user);
    return WithSlash(user);
}

namespace {

std::string PerUserDataFolder() {
    return FromDisplayText(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           "/vantor");
}

}  // namespace

std::string GetProgramDirectory() {
    return ResolveProgramDirectory(qEnvironmentVariable("VANTOR_HOME").toStdString(),
                                   GetExecutableDirectory(), PerUserDataFolder());
}

std::string UserDataFolder() {
    const QString home = qEnvironmentVariable("VANTOR_HOME");
    return home.isEmpty() ? PerUserDataFolder() + "/" : WithSlash(home);
}

std::string UserSshFolder() {
    return FromDisplayText(QDir::homePath()) + "/.ssh/";
}

std::string UserSshKnownHosts() {
    return UserSshFolder() + "known_hosts";
}
