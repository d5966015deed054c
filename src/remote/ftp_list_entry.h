#pragma once

#include <string>

// One entry of a remote directory listing, as the listing parser reads it from the server.
struct FtpListEntry {
    // The name exactly as the server sent its bytes (for a link, the part before " -> ").
    std::string name;
    // Directories and links: a link is offered as a directory so that it can be expanded.
    bool isDirectory = false;
    bool isLink = false;
    // "." or "..": the listing's own entries for the directory and its parent.
    bool isDots = false;
    std::string linkTarget;
};
