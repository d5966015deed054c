#pragma once

#include <string>

class QObject;

// Opens a help page from the help location (a folder or the help site). A page missing from the
// folder is reported in a message owned by owner; other failures are not reported.
void OpenHelpPage(QObject* owner, const std::string& helpLocation, const std::string& page);
