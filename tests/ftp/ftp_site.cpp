/*
 * Builds a fixed tree of files, directories and symbolic links under a root folder, with helpers
 * that resolve every path relative to that root. The constructor lays out /home/u and pub. Write
 * creates any missing parent folders before it writes, and SetServerOrder stores a directory's
 * listing order as a .order file inside that directory.
 */
#include "ftp_site.h"

#include <filesystem>

#include "sandbox.h"

namespace fs = std::filesystem;

FtpSite::FtpSite(std::string root) : m_root(std::move(root)) {
    MakeDirectory("home/u/docs/a");
    MakeDirectory("home/u/docs/b");
    Write("home/u/docs/index.htm", "<html></html>\n");
    Write("home/u/docs/robots.txt", "User-agent: *\r\nDisallow: /a/\r\n");
    Write("home/u/docs/logo.gif", "GIF89a");
    // Files and folders are interleaved here, so a listing that follows this order never comes
    // back grouped or sorted.
    SetServerOrder("home/u/docs", "index.htm\na\nrobots.txt\nlogo.gif\nb\n");
    MakeDirectory("home/u/empty");
    MakeDirectory("home/u/public_html/img");
    Write("home/u/public_html/ROBOTS.TXT", "User-agent: *\r\n");
    Write("home/u/public_html/Robots.txt.old", "");
    SetServerOrder("home/u/public_html", "ROBOTS.TXT\nRobots.txt.old\nimg\n");
    // Both link targets are relative, so they resolve inside the tree wherever root lies; these
    // calls throw if a link of that name already exists.
    fs::create_directory_symlink("public_html", fs::path(m_root) / "home/u/www");
    fs::create_symlink("docs/index.htm", fs::path(m_root) / "home/u/start.htm");
    MakeDirectory("pub");
}

void FtpSite::Write(std::string_view relative, std::string_view bytes) const {
    const fs::path path = fs::path(m_root) / relative;
    // Parents are created first, so Write also works for paths whose folders were never made.
    fs::create_directories(path.parent_path());
    WriteBytes(path.string(), bytes);
}

std::string FtpSite::Read(std::string_view relative) const {
    return ReadBytes((fs::path(m_root) / relative).string());
}

void FtpSite::MakeDirectory(std::string_view relative) const {
    fs::create_directories(fs::path(m_root) / relative);
}

void FtpSite::SetServerOrder(std::string_view directory, std::string_view names) const {
    Write(std::string(directory) + "/.order", names);
}
