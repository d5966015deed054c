#pragma once

#include <string>
#include <string_view>
#include <vector>

// How the remote tree names its items and paths: the rules of the tree without the tree.

// The pictures of the tree's image list.
enum RemotePicture {
    kPictureNoConnection = 0,
    kPictureFolder = 1,
    kPictureDocument = 2,
    kPictureHtml = 3,
    kPictureWord = 4,
    kPictureText = 5,
    kPictureProgram = 6,
    kPictureRobot = 7,
};

// The document root as stored: blanks around it removed and a leading "//" made "/".
std::string NormalizeDocumentRoot(std::string_view text);

// The root item's text: the document root followed by "/", always starting with "/" ("" and "/"
// both give "/").
std::string RootItemText(std::string_view documentRoot);

// The server path of an item from the texts of its ancestors below the root and its own text
// (top first); an empty list is the root item itself.
std::string RemotePathOf(const std::vector<std::string>& textsBelowRoot,
                         std::string_view documentRoot);

// The picture of a file by its name; robots.txt gets the robot only in the sorted order.
int FilePicture(std::string_view name, bool sorted);

// The path added to the rules by "<<<": "/" for the root item, else "/" and the texts below the
// root joined by "/" (at most the item and its 49 nearest ancestors), with a "/" after a
// directory. Empty for the "::Empty::" item (nothing is added).
std::string RulePathOf(const std::vector<std::string>& textsBelowRoot, bool isDirectory);

// The document root's own path components, empty ones skipped: the walk from the root item down.
std::vector<std::string> DocumentRootComponents(std::string_view documentRoot);
