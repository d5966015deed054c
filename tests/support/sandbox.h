#pragma once

#include <QTemporaryDir>
#include <string>
#include <string_view>

#include "platform/temp_folder.h"
#include "platform/user_settings.h"

// A fresh program folder, settings store and temporary folder for one test: VANTOR_HOME points
// at home/, the per-user settings live in config/, and nothing of the developer's is touched.
class Sandbox final {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // The program folder, ending in "/".
    std::string Home() const;
    std::string Path(std::string_view name) const { return Home() + std::string(name); }
    // A folder for the test's own files, ending in "/".
    std::string Scratch() const;
    // The sandbox's temporary folder (where TMPDIR points while the sandbox lives).
    TempFolder Temp() const;
    // A settings store in the sandbox. On this platform it is the file that the current user's
    // store (UserSettings()) uses while the sandbox lives, so both see the same values.
    UserSettings Settings() const;

    void WriteFile(std::string_view name, std::string_view bytes) const;
    std::string ReadFile(std::string_view name) const;
    bool Exists(std::string_view name) const;
    // Copies the shipped data files (robot databases, vroots.dat, help pages) into the program
    // folder.
    void CopyShippedData() const;
    // Writes a vantor.ini with a user name, so that start-up skips the first-time dialog.
    void WriteSettings(std::string_view contents = "[User]\r\nName=Tester\r\n") const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    QByteArray m_oldTmp;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, std::string_view bytes);
// The permission bits of a file (0600), 0 when it does not exist.
unsigned FileMode(const std::string& path);
// The folder of the shipped data files in the source tree, ending in "/".
std::string ShippedDataDir();
// The folder of the test fixtures in the source tree, ending in "/".
std::string FixturesDir();
