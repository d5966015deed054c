/*
 * Builds the captions the File menu's windows show and writes robots.txt files. Write puts the
 * comment block and the generated text into one byte string and hands it to WriteBytes, which
 * replaces the file through WriteFileReplacing and turns its error text into a failed Status.
 */
#include "rules/document_file.h"

#include "platform/atomic_file.h"
#include "rules/robots_writer.h"

namespace document_file {

std::string Caption(const std::string& docPath, bool modified) {
    std::string caption = (docPath.empty() ? std::string("Untitled") : docPath) + " - Vantor";
    if (modified) caption += " (un-saved)";
    return caption;
}

std::string SiteGroupCaption(bool loggedOn, const std::string& server) {
    return loggedOn ? "Remote FTP Site:  " + server : "Remote FTP Site";
}

bool NeedsName(const std::string& docPath) {
    // A document downloaded from the server carries kRemoteFileName as its path, so it needs a
    // local name just as an untitled one does.
    return docPath.empty() || docPath == kRemoteFileName;
}

Status Write(const std::string& path, const std::string& commentBlock, const std::string& text) {
    std::string bytes = CRobotsWriter::ToFileText(commentBlock);
    CRobotsWriter::AppendFileText(bytes, text);
    return WriteBytes(path, bytes);
}

Status WriteBytes(const std::string& path, std::string_view bytes) {
    std::string error;
    if (!WriteFileReplacing(path, bytes, 0666, &error))
        return Status::Failure(0, error);
    return {};
}

std::string SaveFailedMessage(const std::string& path, const std::string& reason) {
    return "The file " + path + " could not be saved: " + reason + ".";
}

}  // namespace document_file
