/*
 * Keeps a list of directory names read from a text file in the program's folder, and answers
 * whether a given name is on the list. Case and surrounding blanks are ignored when matching.
 */
#include "remote/doc_root_list.h"

#include "platform/atomic_file.h"
#include "platform/strings.h"

void CDocRootList::Load(const std::string& path) {
    std::string text;
    // An unreadable file leaves the list unchanged; names are appended, so two loads add up.
    if (!ReadTextFile(path, text)) return;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        // A line is read up to 999 characters; the rest of a longer one is not a name.
        std::string_view line(text.data() + pos, std::min<size_t>(end - pos, 999));
        pos = end + 1;
        line = TrimView(line);
        // Lines that are blank, or that start with // after trimming, are skipped.
        if (line.empty() || line.starts_with("//")) continue;
        m_names.emplace_back(line);
    }
}

void CDocRootList::LoadFrom(const std::string& programFolder) {
    std::string path = programFolder;
    // The folder and the file name are joined by one "/"; an empty folder gives the bare file
    // name.
    if (!path.empty() && path.back() != '/') path += '/';
    Load(path + kFileName);
}

bool CDocRootList::Contains(std::string_view name) const {
    const std::string_view wanted = TrimView(name);
    for (const std::string& entry : m_names)
        if (EqualsNoCase(TrimView(entry), wanted)) return true;
    return false;
}

std::string CDocRootList::OfferQuestion(const std::string& name) {
    return "A directory called \"" + name +
           "\" has been found on your server.  This directory is most likely where the files that "
           "are accessible by web browsers and web robots must be stored.\n\nFor your Exclusion "
           "File to work properly this directory needs to be your virtual root.  Would you like "
           "to make this directory your document root for this session?\"";
}
