/*
 * Lists one remote directory and turns the result into a RemoteListing for the tree. ListDirectory
 * changes to the directory, fetches its entries, treats a listing of nothing but dot entries as
 * empty, and otherwise makes a child for each entry, with its picture, while counting files and
 * directories and noting robots.txt and any common document-root name. Every step is reported
 * through the status callback given at construction; with no callback, the lines are dropped.
 */
#include "remote/remote_lister.h"

#include "platform/strings.h"
#include "remote/doc_root_list.h"
#include "remote/remote_failure.h"
#include "remote/remote_tree_rules.h"

CRemoteLister::CRemoteLister(std::string programFolder,
                             std::function<void(const std::string&)> statusLine)
    : m_strProgramFolder(std::move(programFolder)), m_statusLine(std::move(statusLine)) {}

void CRemoteLister::Status(const std::string& line) const {
    if (m_statusLine) m_statusLine(line);
}

RemoteListing CRemoteLister::ListDirectory(IRemoteConnection& connection,
                                           const std::string& remotePath, bool isRoot,
                                           const std::string& documentRoot,
                                           const Options& options) const {
    RemoteListing listing;
    CDocRootList commonRoots;
    // The list of common root names is loaded even when options.checkCommonRoots is off; it is
    // then never consulted.
    commonRoots.LoadFrom(m_strProgramFolder);
    const std::string pattern = (isRoot ? documentRoot : remotePath) + "/*";
    Status("Loading directory information for " + pattern + "\r\nAwaiting Response from Server...");
    // A refused change of directory shows in the listing that follows.
    (void)connection.SetCurrentDirectory(remotePath);
    Result<std::vector<FtpListEntry>> entries = connection.FindFiles(pattern);
    if (entries) {
        // "." and ".." alone make a directory as empty as no entry at all.
        bool any = false;
        // any turns true at the first entry that is not a dot entry and then stays true.
        for (const FtpListEntry& entry : *entries) any = any || !entry.isDots;
        if (!any) entries = std::vector<FtpListEntry>{};
    }
    // A failed listing and an empty directory both end with one placeholder child, "::Empty::"
    // with the robot picture and no expand button; only the failure sets failed and error.
    if (!entries || entries->empty()) {
        Status(kNoFiles);
        if (!entries) {
            // Tells a refused listing from an empty directory.
            listing.failed = true;
            listing.error = entries.status().text();
            Status("ERROR: " +
                   RemoteFailure::OneLine(entries.status(), RemoteFailure::Operation::kListing));
        }
        listing.empty = true;
        listing.children.push_back({kEmptyItem, kPictureRobot, false});
        return listing;
    }
    Status("Connected to Server.  Processing File Structure.");
    std::vector<RemoteListing::Child> files;
    for (const FtpListEntry& entry : *entries) {
        // Entries may carry a path; only the last component is kept, so "/www/robots.txt" becomes
        // "robots.txt".
        const size_t slash = entry.name.rfind('/');
        const std::string name =
            slash == std::string::npos ? entry.name : entry.name.substr(slash + 1);
        // Unsorted listings report every entry, dot entries included, before they are skipped;
        // sorted ones report only real entries, naming their kind.
        if (!options.sorted) Status("Reading [" + name + "]...");
        // An entry named "." or ".." is skipped even when isDots is not set on it.
        if (entry.isDots || name == "." || name == "..") continue;
        if (options.sorted)
            Status((entry.isDirectory ? "Reading Directory [" : "Reading File [") + name + "]...");
        // Files and directories alike can set commonRootFound.
        if (options.checkCommonRoots && commonRoots.Contains(name)) listing.commonRootFound = true;
        if (EqualsNoCase(name, "robots.txt")) listing.robotsFound = true;
        RemoteListing::Child child{name, kPictureFolder, entry.isDirectory};
        // Directories keep the folder picture; files get theirs from their name.
        if (!entry.isDirectory) child.picture = FilePicture(name, options.sorted);
        if (entry.isDirectory)
            ++listing.directories;
        else
            ++listing.files;
        // When sorted, directories go into children as they come and files wait in files, appended
        // after the loop, so directories come first and each group keeps the server's order.
        if (options.sorted && !entry.isDirectory)
            files.push_back(std::move(child));
        else
            listing.children.push_back(std::move(child));
    }
    for (RemoteListing::Child& file : files) listing.children.push_back(std::move(file));
    if (listing.directories > 0)
        Status(options.sorted ? "Processing Sub Directories..."
                              : "Processing Child Directories...");
    // The counts leave out the skipped dot entries.
    Status("Done.  " + std::to_string(listing.files) + " file(s) and " +
           std::to_string(listing.directories) + " subs in directory.");
    // The name is taken from children, not from the server's order, so with sorting a directory is
    // found before any file of a common root name.
    if (options.checkCommonRoots && listing.commonRootFound) {
        for (const RemoteListing::Child& child : listing.children)
            if (commonRoots.Contains(child.name)) {
                listing.commonRootName = child.name;
                break;
            }
    }
    return listing;
}
