/*
 * Reads whole files and replaces files atomically. A write goes to a unique temporary file beside
 * the target, which is written, given its mode and synced, and only then renamed over the target.
 * Readers therefore see either the old contents or the new ones. Interrupted system calls are
 * retried, and a failed write removes its temporary file.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/text_encoding.h"

namespace {

void SetError(std::string* errorText, int error) {
    if (errorText) *errorText = std::strerror(error);
}

// Loops because write may take fewer bytes than asked; any error other than EINTR stops with errno
// left for the caller.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

ReadableFile::ReadableFile(const std::string& path)
    : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return;
    // A directory can be opened read-only, so it is closed and treated as unopened.
    if (S_ISDIR(st.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_size = static_cast<int64_t>(st.st_size);
}

ReadableFile::~ReadableFile() {
    if (m_fd >= 0) ::close(m_fd);
}

long ReadableFile::Read(char* buffer, size_t size) {
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, size);
        // Returns 0 at end of file and -1 on a real error.
        if (n >= 0 || errno != EINTR) return n;
    }
}

bool ReadWholeFile(const std::string& path, std::string& contents) {
    contents.clear();
    ReadableFile file(path);
    if (!file.IsOpen()) return false;
    // The size only reserves capacity; reading goes on until end of file, so a file reporting size
    // 0 is still read fully.
    if (file.Size() > 0) contents.reserve(static_cast<size_t>(file.Size()));
    char buffer[65536];
    for (;;) {
        const long n = file.Read(buffer, sizeof buffer);
        if (n < 0) {
            contents.clear();
            return false;
        }
        if (n == 0) return true;
        contents.append(buffer, static_cast<size_t>(n));
    }
}

bool ReadTextFile(const std::string& path, std::string& contents) {
    const bool read = ReadWholeFile(path, contents);
    // When SkipByteOrderMark returns a shorter view, the first three bytes are erased.
    if (SkipByteOrderMark(contents).size() != contents.size()) contents.erase(0, 3);
    return read;
}

namespace {

// forcedMode, when set, is the mode of the new file whatever the old one had.
bool ReplaceFile(const std::string& path, std::string_view data, unsigned newFileMode,
                 std::optional<mode_t> forcedMode, std::string* errorText) {
    // mkstemp rewrites the six X's in place, so it needs a writable buffer; keeping the temporary
    // beside the target keeps rename on one file system.
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        SetError(errorText, errno);
        return false;
    }
    const std::string tempPath(name.data());
    mode_t mode = 0;
    struct stat st {};
    if (forcedMode) {
        mode = *forcedMode;
    } else if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is restored at once; newFileMode 0644 with
        // mask 077 gives 0600.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = static_cast<mode_t>(newFileMode) & ~mask;
    }
    bool ok = WriteAll(fd, data) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // Saved before close, which may overwrite errno.
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(tempPath.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
        SetError(errorText, error);
    }
    return ok;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, std::string_view data, unsigned newFileMode,
                        std::string* errorText) {
    return ReplaceFile(path, data, newFileMode, std::nullopt, errorText);
}

bool WritePrivateFileReplacing(const std::string& path, std::string_view data,
                               std::string* errorText) {
    // Forcing 0600 means an existing file's wider permissions are never carried over.
    return ReplaceFile(path, data, 0600, 0600, errorText);
}
