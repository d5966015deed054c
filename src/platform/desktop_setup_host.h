#pragma once

#include "platform/setup_host.h"

// The Linux desktop as the setup launcher's host: the shared MIME database and the default
// applications (through GIO) stand for the installer's registration, and the package opens with
// the desktop's default application for its type.
class DesktopSetupHost final : public ISetupHost {
public:
    std::string LauncherPath() override;
    std::optional<OsVersion> QueryVersion() override;
    Result<bool> HasInstallerFor(const std::string& packagePath) override;
    bool OpenPackage(const std::string& packagePath) override;
};
