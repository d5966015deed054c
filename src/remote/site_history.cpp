/*
 * Keeps past versions of each site's robots.txt, one private folder per site under m_folder.
 * FolderOf derives a folder from the site's fields plus a hash of its text. Keep writes a "site"
 * file describing the site, adds a timestamped version file and trims the folder to m_limit
 * versions. VersionsIn turns the version file names back into Versions, newest first. Sites reads
 * each folder's site file and keeps only folders whose recomputed name matches and that hold a
 * version; HistorySiteOf builds a Site from logon details.
 */
#include "remote/site_history.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstdint>

#include "platform/atomic_file.h"
#include "platform/text_encoding.h"
#include "remote/ftp_url.h"

namespace {

constexpr const char* kSiteFile = "site";
// Read, write and enter for the owner only.
constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// A stable hash of the site's text, so that two sites whose readable names coincide get
// folders of their own.
uint64_t Fnv1a(std::string_view text) {
    // These are the 64-bit FNV-1a offset basis and, below, its prime.
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Only letters, digits, '.' and '-' pass, so '/' and ".." separators can never form in a folder
// name.
bool SafeNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '.' || c == '-';
}

// A folder made for this user alone.
bool MakePrivateFolder(const QString& path) {
    // mkpath also makes missing parents, but the owner-only permissions are set on the last folder
    // alone.
    if (!QDir().mkpath(path)) return false;
    return QFile::setPermissions(path, kPrivateFolder);
}

// "20261217T104914123Z-uploaded.txt", with "-2", "-3"... before the kind when two versions share
// their millisecond.
const QRegularExpression& VersionName() {
    // Group 1 is the stamp, group 2 the optional sequence number, and group 3 the kind.
    static const QRegularExpression name(
        QStringLiteral("^(\\d{8}T\\d{9}Z)(?:-(\\d+))?-(live|uploaded)\\.txt$"));
    return name;
}

QString StampOf(long long timeMs) {
    // Gives 8 date digits, 'T', 9 time digits (HHmmss plus milliseconds) and 'Z', which is the
    // shape the file-name pattern expects.
    return QDateTime::fromMSecsSinceEpoch(timeMs, Qt::UTC).toString("yyyyMMdd'T'HHmmsszzz'Z'");
}

}  // namespace

std::string CSiteHistory::Site::Text() const {
    const std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return protocol + "://" + shownHost + ":" + std::to_string(port) + path;
}

RemoteOrigin CSiteHistory::Site::Origin() const {
    // As a download names it: the directory ends in "/".
    const size_t slash = path.rfind('/');
    RemoteOrigin origin;
    origin.directory = slash == std::string::npos ? "/" : path.substr(0, slash + 1);
    origin.fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    return origin;
}

std::string CSiteHistory::Version::TimeText() const {
    return QDateTime::fromMSecsSinceEpoch(timeMs, Qt::UTC)
               .toString("yyyy-MM-dd HH:mm:ss")
               .toStdString() +
           " UTC";
}

// The limit is clamped to 1..kMaxLimit, so at least one version is always kept. A non-empty folder
// gets a trailing "/" so names can be appended directly.
CSiteHistory::CSiteHistory(std::string folder, int limit)
    : m_folder(std::move(folder)), m_limit(std::clamp(limit, 1, kMaxLimit)) {
    if (!m_folder.empty() && m_folder.back() != '/') m_folder += '/';
}

long long CSiteHistory::NowMs() { return QDateTime::currentMSecsSinceEpoch(); }

const char* CSiteHistory::KindText(Kind kind) {
    return kind == Kind::kUploaded ? "uploaded" : "live before upload";
}

std::string CSiteHistory::KeptLine(const Version& version) {
    return std::string("Kept in the site history: the ") + KindText(version.kind) +
           " version of " + version.TimeText() + " (File > Site History puts it back).";
}

std::string CSiteHistory::FolderOf(const Site& site) const {
    // A readable name for whoever looks into the folder, and the hash that makes it unique:
    // nothing of the server's names can lead the path out of the history folder.
    const std::string text = site.Text();
    std::string name;
    for (const char c : site.protocol + "_" + site.host + "_" + std::to_string(site.port) + "_" +
                            site.path) {
        // The readable part is cut at 80 characters. The hash covers the full Text, so two sites
        // whose cut or '_'-replaced names coincide still differ.
        if (name.size() >= 80) break;
        name += SafeNameChar(c) ? c : '_';
    }
    char hash[17];
    // The 17-byte buffer holds 16 hex digits plus the terminator.
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(text)));
    return m_folder + name + "-" + hash + "/";
}

std::vector<CSiteHistory::Version> CSiteHistory::VersionsIn(const std::string& folder) {
    std::vector<Version> versions;
    const QDir dir(ToDisplayText(folder));
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
        const QRegularExpressionMatch match = VersionName().match(info.fileName());
        // Files that do not match, such as the "site" file, are skipped.
        if (!match.hasMatch()) continue;
        // Read as UTC field by field: a local reading could fall into a clock change.
        const QString stamp = match.captured(1);
        // The first 8 characters are the date; the 9 characters after the 'T' are the time.
        const QDateTime when(QDate::fromString(stamp.left(8), "yyyyMMdd"),
                             QTime::fromString(stamp.mid(9, 9), "HHmmsszzz"), Qt::UTC);
        if (!when.isValid()) continue;
        Version version;
        // A missing number counts as 1, so the first version of a millisecond sorts after its "-2"
        // sibling.
        version.sequence = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
        version.file = FromDisplayText(info.filePath());
        version.timeMs = when.toMSecsSinceEpoch();
        version.kind = match.captured(3) == "uploaded" ? Kind::kUploaded : Kind::kLiveBeforeUpload;
        version.size = info.size();
        versions.push_back(std::move(version));
    }
    // Newest first; within one millisecond the one kept later first.
    std::sort(versions.begin(), versions.end(), [](const Version& a, const Version& b) {
        if (a.timeMs != b.timeMs) return a.timeMs > b.timeMs;
        return a.sequence > b.sequence;
    });
    return versions;
}

std::vector<CSiteHistory::Version> CSiteHistory::Versions(const Site& site) const {
    return VersionsIn(FolderOf(site));
}

Result<CSiteHistory::Version> CSiteHistory::Keep(const Site& site, Kind kind,
                                                 std::string_view bytes, long long timeMs) {
    const std::string folder = FolderOf(site);
    if (!MakePrivateFolder(ToDisplayText(m_folder)) || !MakePrivateFolder(ToDisplayText(folder)))
        return Status::Failure(0, "The folder " + folder + " cannot be made.");
    std::vector<Version> versions = VersionsIn(folder);
    // When the newest version already holds these bytes, it is returned and nothing is written.
    // Only the newest version is compared, so text matching an older version is stored again.
    if (!versions.empty()) {
        std::string newest;
        if (Read(versions.front(), newest) && newest == bytes) return versions.front();
    }
    std::string error;
    const std::string siteFile = folder + kSiteFile;
    const std::string siteText = "protocol=" + site.protocol + "\nhost=" + site.host +
                                 "\nport=" + std::to_string(site.port) + "\npath=" + site.path +
                                 "\n";
    std::string written;
    // The site file is rewritten only when it is missing or its text differs.
    if ((!ReadWholeFile(siteFile, written) || written != siteText) &&
        !WritePrivateFileReplacing(siteFile, siteText, &error))
        return Status::Failure(0, "The history of " + site.Text() + " cannot be written: " + error);

    // Versions of one millisecond are numbered in the order they were kept.
    const std::string stamp = StampOf(timeMs).toStdString();
    std::string prefix = stamp;
    // Numbering starts at 2 and checks both kinds. For example, if "…Z-live.txt" exists, an
    // uploaded version of the same millisecond becomes "…Z-2-uploaded.txt".
    for (int n = 2; QFileInfo::exists(ToDisplayText(folder + prefix + "-live.txt")) ||
                    QFileInfo::exists(ToDisplayText(folder + prefix + "-uploaded.txt"));
         ++n)
        prefix = stamp + "-" + std::to_string(n);
    const std::string name = prefix + (kind == Kind::kUploaded ? "-uploaded.txt" : "-live.txt");
    if (!WritePrivateFileReplacing(folder + name, bytes, &error))
        return Status::Failure(0, "The version cannot be kept in " + folder + ": " + error);

    versions = VersionsIn(folder);
    // The list is sorted newest first, so every entry from index m_limit on is among the oldest
    // and is removed.
    for (size_t i = static_cast<size_t>(m_limit); i < versions.size(); ++i)
        QFile::remove(ToDisplayText(versions[i].file));
    // The new version is found by its full path in the list read before the trimming.
    for (const Version& version : versions)
        if (version.file == folder + name) return version;
    return Status::Failure(0, "The version kept in " + folder + " cannot be found.");
}

bool CSiteHistory::Read(const Version& version, std::string& bytes) {
    return ReadWholeFile(version.file, bytes);
}

std::vector<CSiteHistory::Site> CSiteHistory::Sites() const {
    std::vector<Site> sites;
    const QDir dir(ToDisplayText(m_folder));
    for (const QFileInfo& info : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::string text;
        const std::string folder = FromDisplayText(info.filePath()) + "/";
        if (!ReadWholeFile(folder + kSiteFile, text)) continue;
        Site site;
        size_t start = 0;
        // The site file is read as key=value lines. Lines without '=' and unknown keys are
        // skipped, and a port that is not a number reads as 0 through atoi.
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            const std::string_view line = std::string_view(text).substr(start, end - start);
            start = end + 1;
            const size_t equals = line.find('=');
            if (equals == std::string_view::npos) continue;
            const std::string_view key = line.substr(0, equals);
            const std::string value(line.substr(equals + 1));
            if (key == "protocol")
                site.protocol = value;
            else if (key == "host")
                site.host = value;
            else if (key == "port")
                site.port = std::atoi(value.c_str());
            else if (key == "path")
                site.path = value;
        }
        // Only a folder that is the site's own and holds a version counts.
        if (site.host.empty() || FolderOf(site) != folder || VersionsIn(folder).empty()) continue;
        sites.push_back(std::move(site));
    }
    // Sites are ordered by their Text, as Site::Text writes it.
    std::sort(sites.begin(), sites.end(),
              [](const Site& a, const Site& b) { return a.Text() < b.Text(); });
    return sites;
}

std::optional<CSiteHistory::Site> HistorySiteOf(const FtpLogonInfo& logon, std::string path) {
    // The default scheme comes from logon.protocol and applies only when the server text names
    // none.
    const std::optional<FtpUrl> url = FtpUrl::ParseServerText(
        logon.strServer, logon.protocol == SiteProtocol::kSftp ? "sftp" : "ftp");
    if (!url || url->host.empty()) return std::nullopt;
    CSiteHistory::Site site;
    site.protocol = url->IsSftp() ? "sftp" : "ftp";
    // The host is lower-cased, so "Example.COM" and "example.com" share one history folder.
    for (const char c : url->host)
        site.host += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    site.port = url->PortOrDefault();
    site.path = std::move(path);
    return site;
}
