/*
 * Turns document-root texts and tree positions, given as the texts below the root item, into
 * paths, and picks each file's picture from its name.
 */
#include "remote/remote_tree_rules.h"

#include <algorithm>

#include "platform/strings.h"

std::string NormalizeDocumentRoot(std::string_view text) {
    std::string root(TrimView(text));
    // Only one slash goes: "  //www " becomes "/www".
    if (root.starts_with("//")) root.erase(0, 1);
    return root;
}

// Adds a leading and a trailing slash: "www" gives "/www/", and "/" or an empty root give "/" once
// the doubled slash is cut.
std::string RootItemText(std::string_view documentRoot) {
    std::string text;
    text.reserve(documentRoot.size() + 2);
    if (!documentRoot.starts_with("/")) text += '/';
    text += documentRoot;
    text += '/';
    return text.starts_with("//") ? text.substr(1) : text;
}

std::string RemotePathOf(const std::vector<std::string>& textsBelowRoot,
                         std::string_view documentRoot) {
    // Below the root the document root is used as given: "/www" with {a, b} gives "/www/a/b".
    if (textsBelowRoot.empty()) return RootItemText(documentRoot);
    std::string path(documentRoot);
    for (const std::string& text : textsBelowRoot) {
        path += '/';
        path += text;
    }
    return path;
}

int FilePicture(std::string_view name, bool sorted) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    // Each extension is looked for anywhere after the first character; a later test wins.
    const auto after = [&lower](std::string_view extension) {
        // Only the first occurrence counts, and one at the very start does not, so ".txt" alone
        // stays a document; ".html" and ".docx" match through their prefixes.
        const size_t at = lower.find(extension);
        return at != std::string::npos && at > 0;
    };
    int picture = kPictureDocument;
    if (after(".htm") || after(".shtml")) picture = kPictureHtml;
    if (after(".doc")) picture = kPictureWord;
    if (after(".txt")) picture = kPictureText;
    if (after(".exe")) picture = kPictureProgram;
    // Unsorted, robots.txt shows as text.
    if (sorted && lower == "robots.txt") picture = kPictureRobot;
    return picture;
}

std::string RulePathOf(const std::vector<std::string>& textsBelowRoot, bool isDirectory) {
    if (textsBelowRoot.empty()) return "/";
    if (EqualsNoCase(textsBelowRoot.back(), "::Empty::")) return {};
    // Only the last 50 texts are kept.
    const size_t first = textsBelowRoot.size() > 50 ? textsBelowRoot.size() - 50 : 0;
    std::string path;
    for (size_t i = first; i < textsBelowRoot.size(); ++i) {
        path += '/';
        path += textsBelowRoot[i];
    }
    // {a, b} as a directory gives "/a/b/".
    if (isDirectory) path += '/';
    return path;
}

std::vector<std::string> DocumentRootComponents(std::string_view documentRoot) {
    std::vector<std::string> components;
    size_t pos = 0;
    while (pos <= documentRoot.size()) {
        size_t end = documentRoot.find('/', pos);
        if (end == std::string_view::npos) end = documentRoot.size();
        // Pieces from leading, trailing or doubled slashes are skipped: "/www//site/" gives {www,
        // site}, and an empty root gives none.
        if (end > pos) components.emplace_back(documentRoot.substr(pos, end - pos));
        pos = end + 1;
    }
    return components;
}
