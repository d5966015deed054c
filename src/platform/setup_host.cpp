#include "platform/setup_host.h"

std::string InstructionFilePathFor(const std::string& launcherPath) {
    const size_t slash = launcherPath.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = launcherPath.find_last_of('.');
    // A dot in a folder name, or the leading dot of a hidden file, starts no extension.
    if (dot == std::string::npos || dot <= nameStart) return launcherPath + ".kvx";
    return launcherPath.substr(0, dot) + ".kvx";
}
