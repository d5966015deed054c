#pragma once

#include <string>
#include <vector>

// What one listing of a remote directory gives the tree: its children in the order they are
// inserted, and what the listing met.
struct RemoteListing {
    struct Child {
        std::string name;
        int picture = 0;
        // A directory gets a placeholder child so that it shows an expand button.
        bool isDirectory = false;
    };
    std::vector<Child> children;
    // No entries: the directory shows "::Empty::".
    bool empty = false;
    // The server refused the listing (empty is set too); error holds its reply.
    bool failed = false;
    std::string error;
    bool robotsFound = false;
    bool commonRootFound = false;
    // The first child, in the order shown, whose name is a common document-root name; empty
    // when there is none or none was looked for.
    std::string commonRootName;
    int files = 0;
    int directories = 0;
};
