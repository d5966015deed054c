#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/held_temp_file.h"
#include "platform/prompter.h"
#include "platform/setup_host.h"
#include "setup/setup_instructions.h"
#include "setup/setup_message.h"

// One run of the setup launcher: the instruction file, the installer check, then either the
// package (and perhaps the wait dialog) or the offer to download the installer.
class CSetupLauncher final {
public:
    // The decoded copy's name starts with this, in the user's temporary folder.
    static constexpr const char* kDecodedCopyPrefix = "kvt";

    explicit CSetupLauncher(ISetupHost& host);
    // The decoded copy goes on every way out.
    ~CSetupLauncher();
    CSetupLauncher(const CSetupLauncher&) = delete;
    CSetupLauncher& operator=(const CSetupLauncher&) = delete;

    // The whole run; returns the exit code: 1 when it ended by closing the wait dialog, else 0.
    // Decoded copies that killed launchers left behind are removed first.
    int Run();

    int GetWindowsClass();
    // Writes the decoded copy and reads the instructions from it. False (after message 12) when
    // they name no package.
    bool DecodeInstructionFile();
    // Shows the registry error itself when the answer cannot be read; that counts as absent.
    bool IsWindowsInstallerPresent();
    // Opens the package named relative to the launcher's folder; on failure shows message 3 and
    // sets the launch-failed flag.
    void LaunchInstaller(const std::string& name);
    // Opens the download address in the browser; on failure shows message 4 with the address.
    void OpenDownloadPage();

    const SetupInstructions& Instructions() const { return m_instructions; }
    const std::string& DecodedCopyPath() const { return m_strDecodedCopy; }
    bool LaunchFailed() const { return m_bLaunchFailed; }

private:
    // Loads message number and shows it without owner window; the first "%s" of its text becomes
    // fill when one is given.
    int ShowMessage(int number, MbButtons buttons, const std::optional<std::string>& fill = {});
    std::string LauncherFolder();
    void DeleteDecodedCopy();

    ISetupHost& m_host;
    int m_nWindowsClass = 0;
    SetupInstructions m_instructions;
    SetupMessage m_message;
    bool m_bLaunchFailed = false;
    // Held while the launcher runs, so that another launcher's start leaves it alone.
    std::unique_ptr<HeldTempFile> m_decodedCopy;
    std::string m_strDecodedCopy;
};
