#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/setup_host.h"

// Plays the desktop for the launcher: a launcher path of the test's choosing, a version, an
// answer to the installer question, and packages that open when they exist.
class FakeSetupHost final : public ISetupHost {
public:
    std::string LauncherPath() override { return launcherPath; }
    std::optional<OsVersion> QueryVersion() override { return version; }
    Result<bool> HasInstallerFor(const std::string& packagePath) override {
        asked.push_back(packagePath);
        return installer;
    }
    bool OpenPackage(const std::string& packagePath) override;

    std::string launcherPath;
    std::optional<OsVersion> version;
    Result<bool> installer = true;
    // Opening fails even for a package that is there.
    bool refuseOpen = false;

    std::vector<std::string> asked;
    std::vector<std::string> opened;
};

inline bool FakeSetupHost::OpenPackage(const std::string& packagePath) {
    opened.push_back(packagePath);
    if (refuseOpen) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(packagePath, error);
}
