#pragma once

#include <string>

// Where a robots.txt downloaded from the server came from, so that an upload goes back there:
// its directory on the server and its name as the server listed it. Both are empty when the
// document did not come from the server.
struct RemoteOrigin {
    // After a download the directory ends in "/"; after an upload it is the directory as
    // uploaded to.
    std::string directory;
    std::string fileName;

    // The server path of the file.
    std::string Path() const { return directory + fileName; }
    bool IsEmpty() const { return directory.empty() && fileName.empty(); }
    bool operator==(const RemoteOrigin&) const = default;
};
