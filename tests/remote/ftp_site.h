#pragma once

#include <filesystem>
#include "sandbox.h"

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

inline FtpSite::FtpSite(std::string root) : m_root(std::move(root)) {
    MakeDirectory("home/u/docs/a");
    MakeDirectory("home/u/docs/b");
    Write("home/u/docs/index.htm", "<html></html>\n");
    Write("home/u/docs/robots.txt", "User-agent: *\r\nDisallow: /a/\r\n");
    Write("home/u/docs/logo.gif", "GIF89a");
    SetServerOrder("home/u/docs", "index.htm\na\nrobots.txt\nlogo.gif\nb\n");
    MakeDirectory("home/u/empty");
    MakeDirectory("home/u/public_html/img");
    Write("home/u/public_html/ROBOTS.TXT", "User-agent: *\r\n");
    Write("home/u/public_html/Robots.txt.old", "");
    SetServerOrder("home/u/public_html", "ROBOTS.TXT\nRobots.txt.old\nimg\n");
    std::filesystem::create_directory_symlink("public_html",
                                              std::filesystem::path(m_root) / "home/u/www");
    std::filesystem::create_symlink("docs/index.htm",
                                    std::filesystem::path(m_root) / "home/u/start.htm");
    MakeDirectory("pub");
}

inline void FtpSite::Write(std::string_view relative, std::string_view bytes) const {
    const std::filesystem::path path = std::filesystem::path(m_root) / relative;
    std::filesystem::create_directories(path.parent_path());
    WriteBytes(path.string(), bytes);
}

inline std::string FtpSite::Read(std::string_view relative) const {
    return ReadBytes((std::filesystem::path(m_root) / relative).string());
}

inline void FtpSite::MakeDirectory(std::string_view relative) const {
    std::filesystem::create_directories(std::filesystem::path(m_root) / relative);
}

inline void FtpSite::SetServerOrder(std::string_view directory, std::string_view names) const {
    Write(std::string(directory) + "/.order", names);
}
