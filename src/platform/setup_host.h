#pragma once

#include <optional>
#include <string>

#include "platform/os_version.h"
#include "platform/result.h"

// The host services the setup launcher needs: where it runs from, which system it runs on,
// whether the desktop can open its package, and opening the package.
class ISetupHost {
public:
    virtual ~ISetupHost() = default;

    // The launcher's own full path.
    virtual std::string LauncherPath() = 0;
    // The running system's family and version; nothing when the query fails.
    virtual std::optional<OsVersion> QueryVersion() = 0;
    // Whether the desktop has an application for the package's file type. A failure carries the
    // system's description of what kept the answer from being read.
    virtual Result<bool> HasInstallerFor(const std::string& packagePath) = 0;
    // Opens the package with the desktop's application for it; false when that failed.
    virtual bool OpenPackage(const std::string& packagePath) = 0;
};

// The instruction file beside a launcher: its path with the file name's extension replaced by
// ".kvx", or ".kvx" appended to a name without one ("setup" reads "setup.kvx").
std::string InstructionFilePathFor(const std::string& launcherPath);
