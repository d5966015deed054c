#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Whole-file reads and writes that never leave a torn file behind.

// Reads the whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& contents);
// The bytes of a file read into memory of their own, where they stay while the holder lives.
class FileBytes final {
public:
    std::string_view View() const { return {m_bytes.get(), m_size}; }

private:
    friend bool ReadFileInPieces(const std::string&, FileBytes&,
                                 const std::function<void(std::string_view, bool)>&);
    std::unique_ptr<char[]> m_bytes;
    size_t m_size = 0;
};
// Reads a file whole as ReadWholeFile does, piece by piece straight into bytes, calling
// arrived(the bytes read so far, whether that is all of them) after each piece, so a reader can
// work on each piece while it is still in the cache. The bytes never move once read: views into
// them stay valid. A regular file is read up to the size it had when it was opened. On failure
// bytes is empty, false comes back, and arrived has had what came before the failure.
bool ReadFileInPieces(const std::string& path, FileBytes& bytes,
                      const std::function<void(std::string_view read, bool whole)>& arrived);
// Reads a text file whole, without the UTF-8 byte-order mark that Windows editors put at its
// start (the first line would otherwise begin with it); false as ReadWholeFile.
bool ReadTextFile(const std::string& path, std::string& contents);

// Replaces the file with data: a temporary file beside it is written, synced and renamed over
// the old one, so a reader sees the old or the new file, never a part of one. An existing file
// keeps its permissions; a new one gets newFileMode (limited by the umask). On failure the old
// file is untouched, errorText says why, and false comes back.
bool WriteFileReplacing(const std::string& path, std::string_view data,
                        unsigned newFileMode = 0666, std::string* errorText = nullptr);
