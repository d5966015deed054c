#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "remote/ftp_logon_info.h"
#include "rules/remote_origin.h"
#include "settings/vantor_settings.h"

// The versions of a site's robots.txt kept on this computer: the live file as it was before an
// upload replaced it, and each file uploaded. One private folder per site (protocol, host, port,
// remote path) under the history folder; each version a file named by its UTC time, written
// whole or not at all. At most a set number of versions are kept per site, the oldest going
// first.
class CSiteHistory final {
public:
    static constexpr int kDefaultLimit = VantorSettings::kDefaultVersionsKept;
    static constexpr int kMaxLimit = VantorSettings::kMaxVersionsKept;

    enum class Kind { kLiveBeforeUpload, kUploaded };

    // Where a robots.txt lives: the site's protocol ("ftp" or "sftp"), host, port and the
    // remote file's path ("/public_html/robots.txt").
    struct Site {
        std::string protocol;
        std::string host;
        int port = 0;
        std::string path;
        // "sftp://example.com:22/public_html/robots.txt".
        std::string Text() const;
        // The directory and name of the remote file, as an upload takes them.
        RemoteOrigin Origin() const;
        bool operator==(const Site&) const = default;
    };

    struct Version {
        std::string file;         // the kept file's path
        long long timeMs = 0;     // UTC, milliseconds since 1970
        Kind kind = Kind::kUploaded;
        long long size = 0;
        int sequence = 1;  // among the versions of one millisecond, in the order kept
        // "2026-12-17 10:49:14 UTC".
        std::string TimeText() const;
    };

    // folder: the history folder (made when the first version is kept); limit: the versions kept
    // per site, at least 1.
    CSiteHistory(std::string folder, int limit = kDefaultLimit);

    // Keeps bytes as a version of site made at timeMs, then removes the oldest versions beyond
    // the limit. Bytes equal to the newest version kept are not kept again: that version comes
    // back instead.
    Result<Version> Keep(const Site& site, Kind kind, std::string_view bytes, long long timeMs);
    // The site's versions, newest first.
    std::vector<Version> Versions(const Site& site) const;
    // The sites that have versions, ordered by their text.
    std::vector<Site> Sites() const;
    // The bytes of a version; false when it cannot be read.
    static bool Read(const Version& version, std::string& bytes);

    // "live before upload", "uploaded".
    static const char* KindText(Kind kind);
    // The status line that names a version just kept.
    static std::string KeptLine(const Version& version);

    // The current time as Keep takes it.
    static long long NowMs();

private:
    std::string FolderOf(const Site& site) const;
    static std::vector<Version> VersionsIn(const std::string& folder);

    std::string m_folder;
    int m_limit;
};

// The site of a logon (its server text read as the logon reads it, the host in lower case) with
// a remote file's path; nothing when the text names no server.
std::optional<CSiteHistory::Site> HistorySiteOf(const FtpLogonInfo& logon, std::string path);
