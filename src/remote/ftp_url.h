#pragma once

#include <optional>
#include <string>
#include <string_view>

// The parts of an absolute URL that a logon uses. A user name, password or path in the URL is
// kept apart and never used to log on.
struct FtpUrl {
    std::string scheme;
    std::string host;
    // 0 when the URL names no port.
    int port = 0;
    std::string path;

    // An absolute URL ("scheme://authority/path"); nothing for text without a scheme, with a
    // port that is not a number from 1 to 65535, or with control characters in the host.
    static std::optional<FtpUrl> Parse(std::string_view text);
    // The logon's reading of a server text: as a URL, else as a URL with defaultScheme ("ftp",
    // "sftp") and "://" in front (a bare host name, "host:port", "host/path").
    static std::optional<FtpUrl> ParseServerText(std::string_view text,
                                                 std::string_view defaultScheme = "ftp");

    bool IsFtp() const;
    bool IsSftp() const;
    // The port to connect to: the URL's, else the protocol's standard port.
    int PortOrDefault() const { return port ? port : IsSftp() ? 22 : 21; }
};
