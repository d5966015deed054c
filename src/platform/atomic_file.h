#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Whole-file reads and writes that never leave a torn file behind.

// Reads the whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& contents);
// A file open for reading, closed with the object. A folder does not open.
class ReadableFile final {
public:
    explicit ReadableFile(const std::string& path);
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // The size the file had when it was opened (0 for a pipe or a device).
    int64_t Size() const { return m_size; }
    // Reads at most size bytes into buffer: how many were read, 0 at the end, -1 on failure.
    long Read(char* buffer, size_t size);

private:
    int m_fd = -1;
    int64_t m_size = 0;
};
// Reads a text file whole, without the UTF-8 byte-order mark that Windows editors put at its
// start (the first line would otherwise begin with it); false as ReadWholeFile.
bool ReadTextFile(const std::string& path, std::string& contents);

// Replaces the file with data: a temporary file beside it is written, synced and renamed over
// the old one, so a reader sees the old or the new file, never a part of one. An existing file
// keeps its permissions; a new one gets newFileMode (limited by the umask). On failure the old
// file is untouched, errorText says why, and false comes back.
bool WriteFileReplacing(const std::string& path, std::string_view data,
                        unsigned newFileMode = 0666, std::string* errorText = nullptr);
// The same for a file that holds secrets: afterwards it is readable and writable by its owner
// alone, whatever the file it replaces allowed.
bool WritePrivateFileReplacing(const std::string& path, std::string_view data,
                               std::string* errorText = nullptr);
