/*
 * Opens help pages and other pages through the platform shell and reports some failures in message
 * boxes. OpenHelpPage joins the location and the page, then goes through OpenPageOrReport, which
 * reports a missing program itself. OpenHelpPage adds only the message for a missing file or path.
 */
#include "ui/help_launcher.h"

#include "platform/prompter.h"

void OpenHelpPage(QObject* owner, const std::string& helpLocation, const std::string& page) {
    // This is plain concatenation, so helpLocation must already end in a separator, as
    // HelpLocationFromSetting ensures.
    const std::string target = helpLocation + page;
    const ShellResult result = OpenPageOrReport(target, helpLocation, owner, owner, "Vantor");
    if (result == ShellResult::FileNotFound || result == ShellResult::PathNotFound)
        ShowMessageBox(owner, "The help file, " + target + ", could not be found.",
                       "Error:  Cannot Find Help", MbIcon::Exclamation, MbButtons::Ok);
}

std::string NoProgramMessage(const std::string& target) {
    return "No web browser could be found to open " + target + ".";
}

ShellResult OpenPageOrReport(const std::string& target, const std::string& workingDirectory,
                             QObject* shellOwner, QObject* messageOwner, const std::string& title) {
    const ShellResult result = ShellOpen(target, workingDirectory, shellOwner);
    if (result == ShellResult::NoProgram)
        ShowMessageBox(messageOwner, NoProgramMessage(target), title, MbIcon::Exclamation,
                       MbButtons::Ok);
    return result;
}
