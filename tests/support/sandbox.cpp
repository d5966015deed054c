/*
 * Sets up a per-test sandbox in a temporary folder: the constructor creates home, config, tmp and
 * scratch, and points VANTOR_HOME, TMPDIR and the user-scope QSettings paths into it. The
 * destructor puts the two variables back, and the helpers below read and write files by path.
 */
#include "sandbox.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

Sandbox::Sandbox() : m_oldHome(qgetenv("VANTOR_HOME")), m_oldTmp(qgetenv("TMPDIR")) {
    QDir root(m_dir.path());
    root.mkpath("home");
    root.mkpath("config");
    root.mkpath("tmp");
    root.mkpath("scratch");
    // The trailing slash matters: Home() and Path() append names directly, so Path("robots.rdb")
    // gives .../home/robots.rdb.
    qputenv("VANTOR_HOME", (m_dir.path() + "/home/").toUtf8());
    qputenv("TMPDIR", (m_dir.path() + "/tmp").toUtf8());
    // QSettings keeps its folders once it has used them: they are set directly.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path() + "/config");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path() + "/config");
}

Sandbox::~Sandbox() {
    qputenv("VANTOR_HOME", m_oldHome);
    qputenv("TMPDIR", m_oldTmp);
}

std::string Sandbox::Home() const { return (m_dir.path() + "/home/").toStdString(); }
std::string Sandbox::Scratch() const { return (m_dir.path() + "/scratch/").toStdString(); }

TempFolder Sandbox::Temp() const { return TempFolder((m_dir.path() + "/tmp/").toStdString()); }

UserSettings Sandbox::Settings() const {
    return UserSettings((m_dir.path() + "/config/Halvex/vantor.conf").toStdString());
}

void Sandbox::WriteFile(std::string_view name, std::string_view bytes) const {
    WriteBytes(Path(name), bytes);
}

std::string Sandbox::ReadFile(std::string_view name) const { return ReadBytes(Path(name)); }

bool Sandbox::Exists(std::string_view name) const {
    return QFile::exists(QString::fromStdString(Path(name)));
}

void Sandbox::CopyShippedData() const {
    const QString source = QString::fromStdString(ShippedDataDir());
    for (const char* name : {"robots.rdb", "popularbots.rdb", "userbots.rdb", "vroots.dat",
                             "ai-robots.json", "ai-robots.ini", "ai-robots.LICENSE"})
        QFile::copy(source + name, QString::fromStdString(Path(name)));
    // QFile::copy makes no folders, so help/ must exist before its pages are copied.
    QDir().mkpath(QString::fromStdString(Path("help")));
    for (const QString& page : QDir(source + "help").entryList(QDir::Files))
        QFile::copy(source + "help/" + page, QString::fromStdString(Path("help/")) + page);
}

void Sandbox::WriteSettings(std::string_view contents) const { WriteFile("vantor.ini", contents); }

std::string ReadBytes(const std::string& path) {
    // A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

unsigned FileMode(const std::string& path) {
    struct stat st {};
    // Only the permission bits are kept: a regular file with mode 0100600 gives 0600, and a failed
    // stat gives 0.
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed write adds a nonfatal test failure and returns, so the test goes on to its own
    // checks.
    if (!out) ADD_FAILURE() << "cannot write " << path;
}

// The macro is a string literal, joined with "/" at compile time.
std::string ShippedDataDir() { return VANTOR_TEST_DATA_DIR "/"; }
std::string FixturesDir() { return VANTOR_TEST_FIXTURES_DIR "/"; }
