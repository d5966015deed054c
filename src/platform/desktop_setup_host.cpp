// GIO first: its headers use names that Qt's keyword macros would take.
#include <gio/gio.h>

#include "platform/desktop_setup_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// The folders of the shared MIME database, looked up anew on each question (GIO keeps its own
// from the first use on).
std::vector<std::string> MimeDataFolders() {
    std::vector<std::string> folders;
    // The user's folder comes first: XDG_DATA_HOME when it is set and not empty, else
    // $HOME/.local/share; with neither, no user folder is added.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome) {
        folders.emplace_back(dataHome);
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folders.push_back(std::string(home) + "/.local/share");
    }
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    // An unset or empty XDG_DATA_DIRS falls back to these two system folders. Their trailing
    // slashes leave a double slash in the paths built from them, which POSIX reads as one.
    const std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share/:/usr/share/";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        // Empty pieces, from "::" or a colon at either end, are skipped. For "a::b", "a" is taken,
        // the empty piece at 2 is passed over, then "b"; start becomes 5, past the size of 4, and
        // the loop ends.
        if (end > start) folders.push_back(dirs.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

// The system's words for the first database file that is there but cannot be read.
std::optional<Status> UnreadableMimeDatabase() {
    for (const std::string& folder : MimeDataFolders()) {
        for (const char* name : {"mime.cache", "globs2"}) {
            const std::string path = folder + "/mime/" + name;
            struct stat info {};
            if (stat(path.c_str(), &info) != 0) {
                // A missing file or folder is no failure. Any other stat error, such as denied
                // search permission, is returned at once.
                if (errno == ENOENT || errno == ENOTDIR) continue;
                return Status::Failure(errno, std::strerror(errno));
            }
            const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return Status::Failure(errno, std::strerror(errno));
            char byte = 0;
            // Reading one byte shows that the file can really be read. errno is kept before close,
            // which could change it.
            const ssize_t got = read(fd, &byte, 1);
            const int error = errno;
            close(fd);
            if (got < 0) return Status::Failure(error, std::strerror(error));
        }
    }
    return std::nullopt;
}

}  // namespace

std::string DesktopSetupHost::LauncherPath() {
    std::error_code error;
    // /proc/self/exe links to this process's executable. An error gives an empty path rather than
    // a failure.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

std::optional<OsVersion> DesktopSetupHost::QueryVersion() {
    struct utsname name {};
    if (uname(&name) != 0) return std::nullopt;
    OsVersion version;
    char* end = nullptr;
    // A release such as "6.8.0-31" gives major 6 and minor 8, since strtoul stops at the first
    // non-digit. Without a dot after the major number, minor stays as OsVersion initialises it.
    version.major = static_cast<unsigned>(std::strtoul(name.release, &end, 10));
    if (end && *end == '.')
        version.minor = static_cast<unsigned>(std::strtoul(end + 1, nullptr, 10));
    return version;
}

Result<bool> DesktopSetupHost::HasInstallerFor(const std::string& packagePath) {
    // An unreadable MIME database comes back as its failure Status before GIO is asked at all.
    if (std::optional<Status> failure = UnreadableMimeDatabase()) return *failure;
    // The type is guessed from the path alone, with no file data. An unknown type, or one with no
    // default application, gives false.
    gchar* type = g_content_type_guess(packagePath.c_str(), nullptr, 0, nullptr);
    bool present = false;
    if (type && !g_content_type_is_unknown(type)) {
        if (GAppInfo* application = g_app_info_get_default_for_type(type, FALSE)) {
            present = true;
            g_object_unref(application);
        }
    }
    g_free(type);
    return present;
}

bool DesktopSetupHost::OpenPackage(const std::string& packagePath) {
    GFile* file = g_file_new_for_path(packagePath.c_str());
    GError* error = nullptr;
    bool opened = false;
    // The default application for the file's own type, not a handler of "file:" addresses.
    if (GAppInfo* application = g_file_query_default_handler(file, nullptr, &error)) {
        // A one-element list on the stack that holds the file, so no GList needs to be allocated
        // or freed.
        GList files{file, nullptr, nullptr};
        opened = g_app_info_launch(application, &files, nullptr, &error);
        g_object_unref(application);
    }
    // error may have been set by the query or by the launch; either way it is freed here once.
    if (error) g_error_free(error);
    g_object_unref(file);
    return opened;
}
