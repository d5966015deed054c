#pragma once

#include <string>

#include "platform/result.h"

// What the user reads when an operation on the server fails: plain words that say what happened
// and what it means for the site first, then the server's own reply when it gave one. The words
// of the network library stay out of sight, but for a failure no plain words cover.
class RemoteFailure final {
public:
    enum class Operation { kLogon, kListing, kUpload, kDownload };

    RemoteFailure() = delete;

    // The whole text: the plain words, and "The server said: <reply>" after them.
    static std::string Explain(const Status& failure, Operation operation);
    // The same on one line, for the status area.
    static std::string OneLine(const Status& failure, Operation operation);
    // Whether a failure's text is a reply of the server ("550 Permission denied.").
    static bool IsServerReply(const std::string& text);
    // The server's own words in a failure's text: an FTP reply, or an SFTP server's status;
    // empty when the text holds none.
    static std::string ServerWords(const std::string& text);

private:
    // The plain words; empty when none fit and the failure's own text must speak.
    static std::string PlainWords(const Status& failure, Operation operation);
};
