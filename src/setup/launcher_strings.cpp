/*
 * Maps the launcher's string numbers to built-in texts, and gives the instruction-file section
 * names whose bodies may replace message texts. Messages 3 and 4 each hold one "%s", which
 * ShowMessage replaces with the package path or the download address. A number with no text or no
 * section gives an empty string.
 */
#include "setup/launcher_strings.h"

#include "platform/site.h"

namespace launcher {

// Numbers 5 and 15 are addresses rather than messages, and MessageSectionName has no section for
// them, so only the built-in value applies.
std::string BuiltInString(int number) {
    switch (number) {
        case kLaunchError:
            return "An error occurred while trying to launch the next part of the installation "
                   "process.  Please contact the vendor of the software you are installing.\n\n"
                   "The most likely problem is that the installer program, %s , could not be "
                   "found.";
        case kDownloadError:
            return "An error occurred when I tried to download the Windows Installer host.   "
                   "Before you can install the software, you must obtain a copy of Windows "
                   "Installer.\n\nPlease write down the following address and try to download the "
                   "software yourself:\n%s\n";
        case kInstallerDownloadPage:
            return InstallerDownloadPage();
        case kNeedInstaller:
            return "Setup has detected that you do not have Windows Installer.  Before the current "
                   "installation can be completed, you need to download and install the Microsoft "
                   "Windows Installer.\n\nOnce Windows Installer is installed on your system, "
                   "please start this installation again.\n\nClick OK to be connected to the "
                   "Windows Installer download web site.";
        case kRegistryError:
            // The text ends in a dashed line and blank lines because IsWindowsInstallerPresent
            // appends the host's error text straight after it, then cuts the whole to
            // kMaxTextLength.
            return "An error occurred while trying to access the Windows registry to determine if "
                   "the Windows Installer is available.  Windows said that the following error "
                   "occurred:\n\n-----------------------------------\n\n";
        case kInstallFileError:
            return "I could not determine which file is the installation that I am supposed to "
                   "begin.  The problem is most likely due to a corrupted instruction file.  You "
                   "may want to contact the vendor to get a new installation.";
        case kMicrosoftInstallerPage:
            return "https://www.microsoft.com/msdownload/platformsdk/instmsi.htm";
        default:
            // An unknown number gives an empty text, so SetupMessage::Load falls back to showing
            // nothing for it.
            return {};
    }
}

// Only the five message numbers have a section, and every name must match the file's header
// exactly, case included, for Load to find it.
std::string MessageSectionName(int number) {
    switch (number) {
        case kLaunchError:
            return "Launch Error";
        case kDownloadError:
            return "Download Error";
        case kNeedInstaller:
            return "Need Windows Installer";
        case kRegistryError:
            return "Registry Error";
        case kInstallFileError:
            return "Install File Error";
        default:
            return {};
    }
}

}  // namespace launcher
