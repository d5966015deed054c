#pragma once

#include <QProcess>
#include <memory>
#include <string>

// A real FTP server on 127.0.0.1 and a free port, started by a test and stopped when the object
// goes: pyftpdlib (most cases) or vsftpd (a second, different server).
class FtpTestServer final {
public:
    struct Options {
        // The folder served; anonymous users start at its top.
        std::string root;
        // A named user with this password, whose login directory is home (a server path).
        std::string user;
        std::string password;
        std::string home = "/";
        bool anonymous = true;
        bool mlsd = true;
        bool passive = true;
    };

    // Null when the server could not be started; error says why.
    static std::unique_ptr<FtpTestServer> StartPyftpdlib(const Options& options,
                                                         std::string& error);
    // Anonymous only, serving root; its configuration and empty folder go into scratch.
    static std::unique_ptr<FtpTestServer> StartVsftpd(const std::string& root,
                                                      const std::string& scratch,
                                                      std::string& error);

    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    int Port() const { return m_port; }
    std::string Url() const { return "ftp://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    FtpTestServer() = default;

    QProcess m_process;
    int m_port = 0;
};
