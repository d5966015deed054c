#pragma once

#include <string>

class QObject;

// quennet's own help page.
inline constexpr const char* kQuennetHelpPage = "quennet.htm";

// The question asked when the help page is nowhere beside the program; it names the maker's site.
std::string HelpQuestionText();

// Opens a help page for the program in programFolder (ending in "/"): from its help/ folder,
// else from the folder itself, else, when the user agrees, from the help web site.
void ShowHelpPage(const std::string& page, const std::string& programFolder);

// Opens the product's home page in the browser; a browser that cannot be started is not reported.
void OpenHomePage(QObject* owner);
