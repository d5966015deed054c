#pragma once

#include <string>
#include <string_view>
#include <vector>

// The names that web servers commonly give their document root (vroots.dat in the program
// folder), looked up without regard to letter case.
class CDocRootList final {
public:
    static constexpr const char* kFileName = "vroots.dat";

    CDocRootList() = default;

    // Appends the names of the file: one a line, blanks around it removed, empty lines and lines
    // starting with "//" skipped. A file that cannot be read adds nothing.
    void Load(const std::string& path);
    // Load of vroots.dat in programFolder.
    void LoadFrom(const std::string& programFolder);
    // Whether the name, blanks around it removed, is one of the names.
    bool Contains(std::string_view name) const;

    const std::vector<std::string>& Names() const { return m_names; }

    // The question that offers a directory of the listing as the document root.
    static std::string OfferQuestion(const std::string& name);

private:
    std::vector<std::string> m_names;
};
