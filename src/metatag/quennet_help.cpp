#include "metatag/quennet_help.h"

#include <QDir>

#include "platform/prompter.h"
#include "platform/shell.h"
#include "platform/site.h"
#include "ui/help_launcher.h"

std::string HelpQuestionText() {
    return "The local HTML document for the help topic you have chosen does not appear to be "
           "located in the same directory as Vantor .  \n\nWould you like to load this document "
           "from the Vantor site on " +
           SiteHostName() + "?\n";
}

std::vector<std::string> HelpFolders(const std::string& programFolder) {
    // An install keeps the pages in share/vantor/help beside its bin folder.
    const std::string installed =
        QDir::cleanPath(QString::fromStdString(programFolder + "../share/vantor/help"))
            .toStdString() +
        "/";
    return {programFolder + "help/", programFolder, installed};
}

void ShowHelpPage(const std::string& page, const std::string& programFolder) {
    // Without the program's folder there is no local copy to look for, and no reason to ask.
    if (programFolder.empty()) return;
    for (const std::string& folder : HelpFolders(programFolder)) {
        // Only a page that is not there is looked for further. One that is there but that nothing
        // can show is told as such (not as missing, and not by asking to load it from the web).
        const ShellResult result = OpenPageOrReport(folder + page, {}, nullptr, nullptr, "Quennet");
        if (result != ShellResult::FileNotFound && result != ShellResult::PathNotFound) return;
    }
    if (ShowMessageBox(nullptr, HelpQuestionText(), "Vantor Help", MbIcon::Question,
                       MbButtons::YesNo) == kIdYes)
        OpenPageOrReport(HelpSiteAddress() + page, {}, nullptr, nullptr, "Quennet");
}

void OpenHomePage(QObject* owner) {
    OpenPageOrReport(HomePageAddress(), {}, owner, owner, "Quennet");
}
