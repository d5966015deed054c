#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "remote/remote_connection.h"

// Upload and download of robots.txt on an FTP connection, and the rules that name the file and
// its directory, without any window. The upload replaces the live file safely: the new text goes
// to a temporary name beside it first and is then renamed over it.
class CRobotsTransfer final {
public:
    static constexpr const char* kDefaultName = "robots.txt";
    static constexpr const char* kTrailer = "\n\n\n# Uploaded by Vantor SE";
    // A robots.txt larger than this is refused on download.
    static constexpr unsigned long long kMaxDownloadBytes = 16ull * 1024 * 1024;
    // Crawlers read no further than this.
    static constexpr unsigned long long kCrawlerReadBytes = 500ull * 1024;
    static constexpr const char* kAnotherDocumentOpen =
        "Since another Robot Exclusion File is currently open, Vantor will not download the file "
        "from the server.  If you would like to download the file on the server, please create a "
        "blank exclusion file by choosing New from the File menu and then click the Download "
        "button again.";
    static constexpr const char* kUploadLocationText =
        "The directory to which you have selected to upload your ROBOTS.TXT is not the document "
        "root for your server.  Only one robot exclusion file can exist per domain or sub "
        "domain.  If it is not uploaded to the document root, web crawlers will not be able to "
        "find it.";

    // An upload that broke off while the live file was being replaced directly: the file on the
    // server may be incomplete.
    static constexpr int kLiveFileIncomplete = -20;

    using StatusLine = std::function<void(const std::string&)>;

    CRobotsTransfer() = delete;

    // The bytes that reach the server, decided here and nowhere else: the comment block, the
    // generated text and the trailer, every line ended by CR LF as in a saved file (a CR LF
    // given stays one). Transfers carry them unchanged.
    static std::string UploadBytes(std::string_view commentBlock, std::string_view generated);
    // The remote name: blanks around it removed, robots.txt when empty.
    static std::string RemoteFileName(std::string_view stored);
    // The document root as an upload compares it: with "/" after it ("/" when empty).
    static std::string ComparableRoot(std::string_view documentRoot);
    // The directory a download reads from: the current directory, or the document root when the
    // server reports "/", always ending in "/".
    static std::string DownloadDirectory(std::string_view currentDirectory,
                                         std::string_view documentRoot);
    // The directory to change to for the document root ("/" for an empty root).
    static std::string RootDirectory(std::string_view documentRoot);

    // Sends bytes into directory as name: the directory is made current (a failure stops here,
    // so the file never lands elsewhere), the bytes go to a temporary name and are renamed over
    // name. Where the server will not rename over an existing file, the old file is renamed
    // aside, the new one renamed in and the old one deleted; where it renames nothing at all, the
    // old file is replaced directly. status reports either. A temporary file left by a failure
    // is removed.
    static Status Upload(IRemoteConnection& connection, std::string_view bytes,
                         const std::string& directory, const std::string& name,
                         const StatusLine& status);

    // Why a downloaded file cannot be a robots.txt (empty when it can): NUL bytes in it.
    static std::string RefusalOf(std::string_view bytes);
    // The message for a download that is refused.
    static std::string RefusedMessage(const std::string& reason);
    // The status line for a file that crawlers read only in part (empty when they read it all).
    static std::string SizeNotice(unsigned long long bytes);
    // The message for an upload that failed.
    static std::string UploadFailedMessage(const std::string& name, const std::string& directory,
                                           const std::string& reason);
    // The message for a download that failed.
    static std::string DownloadFailedMessage(const Status& failure);
};
