#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/text_encoding.h"

namespace {

void SetError(std::string* errorText, int error) {
    if (errorText) *errorText = std::strerror(error);
}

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

bool ReadWholeFile(const std::string& path, std::string& contents) {
    contents.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (st.st_size > 0) contents.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            contents.clear();
            return false;
        }
        if (n == 0) break;
        contents.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool ReadFileInPieces(const std::string& path, FileBytes& bytes,
                      const std::function<void(std::string_view read, bool whole)>& arrived) {
    bytes = FileBytes();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    if (statted && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (!statted || !S_ISREG(st.st_mode) || st.st_size == 0) {
        // A pipe or a device tells no size: read whole, then hand it over at once.
        ::close(fd);
        std::string contents;
        if (!ReadWholeFile(path, contents)) return false;
        bytes.m_bytes = std::make_unique_for_overwrite<char[]>(contents.size());
        std::memcpy(bytes.m_bytes.get(), contents.data(), contents.size());
        bytes.m_size = contents.size();
        arrived(bytes.View(), true);
        return true;
    }
    // Sized once, so the bytes never move; read in pieces small enough to stay in the cache.
    constexpr size_t kPiece = 128 * 1024;
    const auto size = static_cast<size_t>(st.st_size);
    bytes.m_bytes = std::make_unique_for_overwrite<char[]>(size);
    char* const data = bytes.m_bytes.get();
    size_t filled = 0;
    while (filled < size) {
        const ssize_t n = ::read(fd, data + filled, std::min(kPiece, size - filled));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            bytes = FileBytes();
            return false;
        }
        if (n == 0) break;  // the file became shorter
        filled += static_cast<size_t>(n);
        if (filled < size) arrived(std::string_view(data, filled), false);
    }
    ::close(fd);
    bytes.m_size = filled;
    arrived(bytes.View(), true);
    return true;
}

bool ReadTextFile(const std::string& path, std::string& contents) {
    const bool read = ReadWholeFile(path, contents);
    if (SkipByteOrderMark(contents).size() != contents.size()) contents.erase(0, 3);
    return read;
}

bool WriteFileReplacing(const std::string& path, std::string_view data, unsigned newFileMode,
                        std::string* errorText) {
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
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = static_cast<mode_t>(newFileMode) & ~mask;
    }
    bool ok = WriteAll(fd, data) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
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
