#include "metatag/quennet_help.h"

#include "platform/prompter.h"
#include "platform/shell.h"
#include "platform/site.h"

std::string HelpQuestionText() {
    return "The local HTML document for the help topic you have chosen does not appear to be "
           "located in the same directory as Vantor .  \n\nWould you like to load this document "
           "from the Vantor site on " +
           SiteHostName() + "?\n";
}

void ShowHelpPage(const std::string& page, const std::string& programFolder) {
    // Without the program's folder there is no local copy to look for, and no reason to ask.
    if (programFolder.empty()) return;
    if (ShellOpen(programFolder + "help/" + page) == ShellResult::Ok) return;
    if (ShellOpen(programFolder + page) == ShellResult::Ok) return;
    if (ShowMessageBox(nullptr, HelpQuestionText(), "Vantor Help", MbIcon::Question,
                       MbButtons::YesNo) == kIdYes)
        ShellOpen(HelpSiteAddress() + page);
}

void OpenHomePage(QObject* owner) {
    ShellOpen(HomePageAddress(), {}, owner);
}
