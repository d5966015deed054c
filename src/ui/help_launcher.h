#pragma once

#include <string>

#include "platform/shell.h"

class QObject;

// Opens a help page from the help location (a folder or the help site). A page missing from the
// folder, and a page that no program (no web browser) can open, are reported in messages owned
// by owner; other failures are not reported.
void OpenHelpPage(QObject* owner, const std::string& helpLocation, const std::string& page);

// The message for a page or address that no program on this desktop can open.
std::string NoProgramMessage(const std::string& target);

// Opens a web page or a local page through the shell (owned by shellOwner); when no program can
// open it, the user is told so in a message owned by messageOwner under title. Returns what the
// shell answered.
ShellResult OpenPageOrReport(const std::string& target, const std::string& workingDirectory,
                             QObject* shellOwner, QObject* messageOwner, const std::string& title);
