#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

// The open document's name, caption and file: the texts and the writing that the File menu's
// commands share, without any window.
namespace document_file {

// The name of a document downloaded from the FTP server; it has no local name.
inline constexpr const char* kRemoteFileName = "[Remote FTP File]";

inline constexpr const char* kUnsavedChangesQuestion =
    "All the changes made to this Exclusion File since it was last saved will be lost if you "
    "continue.  Do you want to save the changes before continuing?";

// "Untitled - Vantor", "C:\web\robots.txt - Vantor (un-saved)", ...
std::string Caption(const std::string& docPath, bool modified);
// The caption of the main window's site group: "Remote FTP Site:  <server>" while logged on.
std::string SiteGroupCaption(bool loggedOn, const std::string& server);
// Save asks for a name when the document has no local one.
bool NeedsName(const std::string& docPath);

// Writes a robots.txt file: the comment block, then the generated text, every line ending in
// CR LF but the last. The file is replaced through a temporary file, so a failure leaves the
// old file whole and says why.
Status Write(const std::string& path, const std::string& commentBlock, const std::string& text);
// Writes bytes that are already the file's, replacing the file in the same way.
Status WriteBytes(const std::string& path, std::string_view bytes);
// The message for a file that could not be written.
std::string SaveFailedMessage(const std::string& path, const std::string& reason);

}  // namespace document_file
