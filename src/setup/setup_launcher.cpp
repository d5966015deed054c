/*
 * Drives one run of the setup launcher. It decodes the stored instruction file beside the launcher
 * into a held temporary copy, reads its settings, and asks the host whether Windows Installer is
 * present. Then it either opens the package and, if asked, waits in a modal dialog, or offers the
 * download page. The decoded copy is shared state: SetupMessage reads message sections from its
 * path, so the copy must exist from DecodeInstructionFile until the last ShowMessage, and each
 * return path of Run deletes it.
 */
#include "setup/setup_launcher.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/ini_file.h"
#include "platform/shell.h"
#include "platform/strings.h"
#include "platform/held_temp_file.h"
#include "setup/download_address.h"
#include "setup/kvx_codec.h"
#include "setup/launcher_strings.h"
#include "setup/wait_dlg.h"
#include "setup/windows_class.h"

CSetupLauncher::CSetupLauncher(ISetupHost& host) : m_host(host) {}

CSetupLauncher::~CSetupLauncher() {
    DeleteDecodedCopy();
}

int CSetupLauncher::Run() {
    // A launcher that was killed left its decoded copy behind: it goes now.
    RemoveAbandonedTempFiles(TempFolder::System(), kDecodedCopyPrefix);
    m_nWindowsClass = GetWindowsClass();
    if (!DecodeInstructionFile()) {
        DeleteDecodedCopy();
        return 0;
    }
    if (IsWindowsInstallerPresent()) {
        // This is reset before launching, so a failure left from an earlier call cannot hold back
        // the wait dialog.
        m_bLaunchFailed = false;
        LaunchInstaller(m_instructions.installer);
        int exitCode = 0;
        // When waiting is off or the launch failed, the exit code stays 0; closing the wait dialog
        // gives kResultDone, which is 1.
        if (m_instructions.wait && !m_bLaunchFailed) {
            CWaitDlg wait(m_instructions.title);
            exitCode = wait.DoModal();
        }
        DeleteDecodedCopy();
        return exitCode;
    }
    // Cancel skips the download; either way the run ends with exit code 0.
    if (ShowMessage(launcher::kNeedInstaller, MbButtons::OkCancel) == kIdOk) OpenDownloadPage();
    DeleteDecodedCopy();
    return 0;
}

int CSetupLauncher::GetWindowsClass() {
    m_nWindowsClass = windows_class::Of(m_host.QueryVersion());
    return m_nWindowsClass;
}

bool CSetupLauncher::DecodeInstructionFile() {
    // A missing or unreadable instruction file reads as an empty one.
    std::ifstream in(InstructionFilePathFor(m_host.LauncherPath()), std::ios::binary);
    const std::string stored{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    // Any earlier copy is released before a new one is made, so repeated calls hold only one copy.
    DeleteDecodedCopy();
    m_decodedCopy = std::make_unique<HeldTempFile>(TempFolder::System(), kDecodedCopyPrefix);
    m_strDecodedCopy = m_decodedCopy->Path();
    // An empty path means no temporary file was made: nothing is written, and the instructions and
    // messages are then read from the empty path.
    if (!m_strDecodedCopy.empty()) {
        std::ofstream out(m_strDecodedCopy, std::ios::binary | std::ios::trunc);
        out << kvx::DecodeInstructionText(stored);
    }
    // Messages shown from here on read their sections from this copy.
    m_message.SetSource(m_strDecodedCopy);

    IniFile decoded(m_strDecodedCopy);
    m_instructions = SetupInstructions::Read(decoded);
    if (m_instructions.installer.empty()) {
        ShowMessage(launcher::kInstallFileError, MbButtons::Ok);
        return false;
    }
    return true;
}

bool CSetupLauncher::IsWindowsInstallerPresent() {
    const Result<bool> present =
        m_host.HasInstallerFor(LauncherFolder() + m_instructions.installer);
    if (present) return *present;
    // Whatever the section says, this box keeps the launcher's caption and icon.
    m_message.Load(launcher::kRegistryError, m_instructions.title);
    ShowMessageBox(
        nullptr, CutToLength(m_message.Text() + present.status().text(), launcher::kMaxTextLength),
        m_instructions.title, MbIcon::Information, MbButtons::Ok);
    return false;
}

void CSetupLauncher::LaunchInstaller(const std::string& name) {
    // The name is taken as written, even a full path: the package must lie beside the launcher.
    const std::string package = LauncherFolder() + name;
    if (!m_host.OpenPackage(package)) {
        // The message's "%s" becomes the full package path.
        ShowMessage(launcher::kLaunchError, MbButtons::Ok, package);
        m_bLaunchFailed = true;
    }
}

void CSetupLauncher::OpenDownloadPage() {
    const std::string address = BuildDownloadAddress(m_instructions, m_nWindowsClass);
    // The message's text asks the user to write down the address, which fills its "%s".
    if (ShellOpen(address) != ShellResult::Ok)
        ShowMessage(launcher::kDownloadError, MbButtons::Ok, address);
}

int CSetupLauncher::ShowMessage(int number, MbButtons buttons,
                                const std::optional<std::string>& fill) {
    m_message.Load(number, m_instructions.title);
    std::string text = m_message.Text();
    // Only the first "%s" is replaced, and the fill comes before the cut, so a long fill can push
    // the end of the text past kMaxTextLength.
    if (fill) ReplaceFirst(text, "%s", *fill);
    return ShowMessageBox(nullptr, CutToLength(text, launcher::kMaxTextLength), m_message.Title(),
                          m_message.Style(), buttons);
}

std::string CSetupLauncher::LauncherFolder() {
    const std::string self = m_host.LauncherPath();
    // Only forward slashes count as separators: "/opt/app/setup" gives "/opt/app/". A path without
    // a slash gives an empty folder, so names are then used bare.
    const size_t slash = self.find_last_of('/');
    return slash == std::string::npos ? std::string() : self.substr(0, slash + 1);
}

void CSetupLauncher::DeleteDecodedCopy() {
    // Calling this with no copy held just clears an already empty path.
    m_decodedCopy.reset();
    m_strDecodedCopy.clear();
}
