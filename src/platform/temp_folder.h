#pragma once

#include <string>

// A folder for temporary files: the user's temporary folder in the program, any folder a test
// chooses. Handed down to whoever creates temporary files.
class TempFolder final {
public:
    // path: an existing folder; a final "/" is added when missing.
    explicit TempFolder(std::string path);
    // The user's temporary folder ($TMPDIR, else /tmp here).
    static TempFolder System();

    // The folder, ending in "/".
    const std::string& Path() const { return m_path; }

    // Creates an empty file with a unique name (prefix, then random letters, then ".tmp") in the
    // folder, readable and writable by the user only. Returns its full path, or an empty string
    // when no file could be created.
    std::string CreateFile(const std::string& prefix) const;

private:
    std::string m_path;
};
