#pragma once

#include <functional>
#include <string>
#include <vector>

#include "remote/remote_connection.h"
#include "remote/remote_listing.h"

// The listing worker of the remote tree without the tree: lists one directory on the connection,
// reports every step as a status line, and says which children to insert with which pictures.
// Runs on a worker thread; the status lines go out through the callback in the order made.
class CRemoteLister final {
public:
    static constexpr const char* kEmptyItem = "::Empty::";
    static constexpr const char* kNoFiles = "There are no files in this directory.";

    struct Options {
        // Directories first, then files (SortDirs); otherwise the server's order.
        bool sorted = true;
        // Look for common document-root names (m_bCheckCommonRoots).
        bool checkCommonRoots = false;
    };

    // programFolder holds vroots.dat, read again for every listing.
    CRemoteLister(std::string programFolder, std::function<void(const std::string&)> statusLine);

    // Lists remotePath; isRoot says it is the tree's root item, whose pattern is built from the
    // document root instead.
    RemoteListing ListDirectory(IRemoteConnection& connection, const std::string& remotePath,
                                bool isRoot, const std::string& documentRoot,
                                const Options& options) const;

private:
    void Status(const std::string& line) const;

    std::string m_strProgramFolder;
    std::function<void(const std::string&)> m_statusLine;
};
