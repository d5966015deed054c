#pragma once

#include <string>

#include "platform/temp_folder.h"

// A private temporary file that says it is in use for as long as its owner lives: the file is
// locked while this object holds it, and the lock goes with the process, however it ends. So a
// file of the same kind left by a process that was killed can be told apart from one in use, and
// removed (RemoveAbandonedTempFiles).
class HeldTempFile final {
public:
    HeldTempFile() = default;
    // Creates the file as TempFolder::CreateFile does and holds it.
    HeldTempFile(const TempFolder& folder, const std::string& prefix);
    // Deletes the file and lets it go.
    ~HeldTempFile();
    HeldTempFile(const HeldTempFile&) = delete;
    HeldTempFile& operator=(const HeldTempFile&) = delete;

    // Empty when no file could be made.
    const std::string& Path() const { return m_path; }
    // Deletes the file now.
    void Delete();

private:
    std::string m_path;
    int m_fd = -1;
};

// Removes the files prefix*.tmp of the folder that belong to this user and that no process holds
// any more (their HeldTempFile owner ended without deleting them). Files in use, other users'
// files, links and anything younger than a minute stay. Returns how many were removed.
int RemoveAbandonedTempFiles(const TempFolder& folder, const std::string& prefix);
