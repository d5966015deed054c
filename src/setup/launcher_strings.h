#pragma once

#include <cstddef>
#include <string>

// The setup launcher's built-in texts, by their string numbers. A message's number also names
// the instruction file's section that may replace it.
namespace launcher {

inline constexpr int kLaunchError = 3;
inline constexpr int kDownloadError = 4;
inline constexpr int kInstallerDownloadPage = 5;
inline constexpr int kNeedInstaller = 6;
inline constexpr int kRegistryError = 11;
inline constexpr int kInstallFileError = 12;
inline constexpr int kMicrosoftInstallerPage = 15;

// Message texts and titles hold at most this many characters.
inline constexpr size_t kMaxTextLength = 499;
inline constexpr size_t kMaxTitleLength = 49;

// The text of a string number; empty for a number the launcher does not have.
std::string BuiltInString(int number);
// The section of the instruction file that may replace message number; empty for a number
// without one.
std::string MessageSectionName(int number);

}  // namespace launcher
