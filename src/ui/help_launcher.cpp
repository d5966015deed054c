#include "ui/help_launcher.h"

#include "platform/prompter.h"
#include "platform/shell.h"

void OpenHelpPage(QObject* owner, const std::string& helpLocation, const std::string& page) {
    const std::string target = helpLocation + page;
    const ShellResult result = ShellOpen(target, helpLocation, owner);
    if (result == ShellResult::FileNotFound || result == ShellResult::PathNotFound)
        ShowMessageBox(owner, "The help file, " + target + ", could not be found.",
                       "Error:  Cannot Find Help", MbIcon::Exclamation, MbButtons::Ok);
}
