/*
 * Creates a private temporary file and holds an exclusive flock on it for as long as the
 * HeldTempFile lives. The destructor or Delete removes the file and closes the descriptor, which
 * drops the lock. RemoveAbandonedTempFiles scans a folder for matching files whose lock it can
 * take, meaning no holder is left, and unlinks them.
 */
#include "platform/held_temp_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace {

// Younger files may be on their way to being held: made, not yet locked.
constexpr time_t kMinimumAgeSeconds = 60;

}  // namespace

HeldTempFile::HeldTempFile(const TempFolder& folder, const std::string& prefix)
    : m_path(folder.CreateFile(prefix)) {
    if (m_path.empty()) return;
    m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (m_fd >= 0) ::flock(m_fd, LOCK_EX | LOCK_NB);
}

HeldTempFile::~HeldTempFile() { Delete(); }

void HeldTempFile::Delete() {
    if (!m_path.empty()) std::remove(m_path.c_str());
    m_path.clear();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

int RemoveAbandonedTempFiles(const TempFolder& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.Path().c_str());
    if (!dir) return 0;
    int removed = 0;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The name must be longer than the prefix plus ".tmp", start with the prefix and end in
        // ".tmp". With prefix "dl", "dl.tmp" is skipped and "dlx.tmp" is kept.
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
            continue;
        const std::string path = folder.Path() + name;
        struct stat info {};
        // lstat plus S_ISREG keep out links and non-files, the uid check keeps out other users'
        // files, and the age check spares files made in the last minute that may not be locked
        // yet.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::getuid() || now - info.st_mtime < kMinimumAgeSeconds)
            continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        // A file whose lock can be taken has no owner left.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.c_str()) == 0) ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}
