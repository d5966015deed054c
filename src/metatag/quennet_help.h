#pragma once

#include <string>
#include <vector>

class QObject;

// quennet's own help page.
inline constexpr const char* kQuennetHelpPage = "quennet.htm";

// The question asked when the help page is nowhere beside the program; it names the maker's site.
std::string HelpQuestionText();

// Where the help pages of the program in programFolder (ending in "/") are looked for, in order:
// its help/ folder, the folder itself, and the installed pages (share/vantor/help beside bin/).
std::vector<std::string> HelpFolders(const std::string& programFolder);

// Opens a help page from the first of HelpFolders that has it, else, when the user agrees, from
// the help web site. A page that no program can open is reported as such; a page that is there
// is never looked for elsewhere, whatever opening it gave.
void ShowHelpPage(const std::string& page, const std::string& programFolder);

// Opens the product's home page in the browser; a missing browser is reported, a browser's own
// failures are its to show.
void OpenHomePage(QObject* owner);
