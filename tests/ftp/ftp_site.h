#pragma once

#include <string>
#include <string_view>

// A web site's files on disk as an FTP server serves them in the tests: a login directory
// /home/u with the edge-case directory docs/ (a, b, index.htm, robots.txt, logo.gif, listed by
// the server in that mixed order), an empty directory, links and a public_html.
class FtpSite final {
public:
    explicit FtpSite(std::string root);

    const std::string& Root() const { return m_root; }
    void Write(std::string_view relative, std::string_view bytes) const;
    std::string Read(std::string_view relative) const;
    void MakeDirectory(std::string_view relative) const;
    // Lists the entries of the directory in this order (one name a line).
    void SetServerOrder(std::string_view directory, std::string_view names) const;

private:
    std::string m_root;
};
