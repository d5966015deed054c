#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QProcess>
#include <memory>
#include <string>

#include "ready_server.h"

// The user the tests run as: sshd logs on users of the machine only.
inline std::string OwnUser() {
    const char* user = ::getenv("USER");
    return user && *user ? user : "root";
}

// A real server on 127.0.0.1 and a free port, started by a test and stopped when the object goes:
// FTP with pyftpdlib (most cases) or vsftpd (a second, different server); SFTP with OpenSSH's sshd
// (key logins) or an asyncssh server (password logins, faults).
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
        // Whether the named user may rename files (RNFR/RNTO), and onto an existing name.
        bool rename = true;
        bool renameOver = true;
        // Refuses every login for want of TLS, which it does not offer.
        bool tlsRequired = false;
        // Takes AUTH TLS, then says nothing more ("silent") or answers the handshake with plain
        // text ("garbage"); empty: refuses AUTH, as a server without TLS.
        std::string authTls;
        // Stops answering a session when it receives this command ("CWD", "STOR", ...), and
        // says so (WaitForOutput("frozen CWD")).
        std::string freezeOn = {};
    };

    // vsftpd: anonymous only, serving root; its configuration, empty folder and log go into
    // scratch.
    struct VsftpdOptions {
        std::string root;
        std::string scratch;
        // TLS (explicit, AUTH TLS) with this certificate and key (PEM files); none when empty.
        std::string certificate = {};
        std::string key = {};
        // Refuses a login and transfers without TLS.
        bool requireTls = false;
        // Logs the TLS version of each connection and how it was shut down ("SSL version:").
        bool logTls = false;
        // Anonymous users may upload, rename and delete.
        bool writable = false;
        // Anonymous users must give a password (any): so that a log shows whether PASS came.
        bool askPassword = false;
        // The port to listen on (a server started again in another's place); 0: a free one.
        int port = 0;
    };

    // sshd: the login directory of the test's own user is home (a folder on disk); the user
    // logs on with the key whose public half is in authorizedKeys; host key, configuration and
    // log go into scratch.
    struct SshdOptions {
        std::string home;
        std::string scratch;
        std::string hostKey;
        std::string authorizedKeys;
        // The port to listen on (a server started again in another's place); 0: a free one.
        int port = 0;
    };
    // The asyncssh server: user u, password secret, login directory /home/u below root.
    struct SftpOptions {
        std::string root;
        std::string hostKey;
        std::string freezeOn = {};
        int port = 0;
        // A folder (as the client names it) where no file may be written.
        std::string denyWrite = {};
    };

    // Null when the server could not be started; error says why.
    static std::unique_ptr<FtpTestServer> StartPyftpdlib(const Options& options,
                                                         std::string& error);
    static std::unique_ptr<FtpTestServer> StartSshd(const SshdOptions& options, std::string& error);
    static std::unique_ptr<FtpTestServer> StartSftp(const SftpOptions& options, std::string& error);
    static std::unique_ptr<FtpTestServer> StartVsftpd(const VsftpdOptions& options,
                                                      std::string& error);
    static std::unique_ptr<FtpTestServer> StartVsftpd(const std::string& root,
                                                      const std::string& scratch,
                                                      std::string& error) {
        return StartVsftpd(VsftpdOptions{root, scratch}, error);
    }

    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    int Port() const { return m_port; }
    // Freezes the server (it answers nothing, as a stalled server), lets it go on, or kills it
    // outright (every connection drops).
    void Stop() { ::kill(static_cast<pid_t>(m_process.processId()), SIGSTOP); }
    void Continue() { ::kill(static_cast<pid_t>(m_process.processId()), SIGCONT); }
    void Kill() {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished(kKillWaitMilliseconds);
    }
    std::string Url() const { return "ftp://127.0.0.1:" + std::to_string(m_port) + "/"; }
    // pyftpdlib: waits until the server prints line ("frozen CWD", "closed without quit");
    // false when it does not within the server's start-up time.
    bool WaitForOutput(const std::string& line);
    // vsftpd's log of every command and reply ("FTP command: Client ..., "PASS <password>""), or
    // sshd's ("Accepted publickey for ...").
    std::string ProtocolLog() const;

private:
    static constexpr int kKillWaitMilliseconds = 15000;
    FtpTestServer() = default;

    QProcess m_process;
    int m_port = 0;
    std::string m_log;
};

namespace ftp_test_detail {

inline constexpr const char* kVsftpd = "/usr/sbin/vsftpd";
inline constexpr int kStartMilliseconds = 15000;

// Found from the source tree's own folder: __FILE__ is relative to the build folder where a
// compiler cache rewrites paths (ccache's base_dir), and the tests run in another folder.
inline std::string ScriptPath(const char* name = "pyftpd_server.py") {
#ifdef VANTOR_TEST_SOURCE_DIR
    return std::string(VANTOR_TEST_SOURCE_DIR) + "/remote/" + name;
#else
    return (std::filesystem::path(__FILE__).parent_path() / name).string();
#endif
}

inline constexpr const char* kSshd = "/usr/sbin/sshd";

inline int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

inline bool CanConnect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace ftp_test_detail

// Makes a key pair with ssh-keygen (Ed25519; a passphrase when given): path and path.pub.
inline bool MakeSshKey(const std::string& path, const std::string& passphrase, std::string& error) {
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".pub");
    QProcess keygen;
    keygen.start("ssh-keygen",
                 {"-q", "-t", "ed25519", "-C", "", "-N", QString::fromStdString(passphrase), "-f",
                  QString::fromStdString(path)});
    if (!keygen.waitForFinished(ftp_test_detail::kStartMilliseconds) || keygen.exitCode() != 0) {
        error = "ssh-keygen failed: " + keygen.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

inline std::unique_ptr<FtpTestServer> FtpTestServer::StartPyftpdlib(const Options& options,
                                                                    std::string& error) {
    using namespace ftp_test_detail;
    std::unique_ptr<FtpTestServer> server(new FtpTestServer);
    QStringList arguments{Q(ScriptPath()), "--root", Q(options.root)};
    if (!options.user.empty())
        arguments << "--user" << Q(options.user) << "--password" << Q(options.password) << "--home"
                  << Q(options.home);
    if (!options.anonymous) arguments << "--no-anonymous";
    if (!options.mlsd) arguments << "--no-mlsd";
    if (!options.passive) arguments << "--no-passive";
    if (!options.rename) arguments << "--no-rename";
    if (!options.renameOver) arguments << "--no-rename-over";
    if (options.tlsRequired) arguments << "--tls-required";
    if (!options.authTls.empty()) arguments << "--auth-tls" << Q(options.authTls);
    if (!options.freezeOn.empty()) arguments << "--freeze-on" << Q(options.freezeOn);
    // The server says on which port it listens once it does.
    server->m_port =
        StartReadyServer(server->m_process, arguments, "pyftpdlib", kStartMilliseconds, error);
    if (server->m_port == 0) return nullptr;
    return server;
}

inline bool FtpTestServer::WaitForOutput(const std::string& line) {
    using namespace ftp_test_detail;
    for (;;) {
        while (m_process.canReadLine())
            if (m_process.readLine().trimmed().toStdString() == line) return true;
        if (!m_process.waitForReadyRead(kStartMilliseconds)) return false;
    }
}

inline std::unique_ptr<FtpTestServer> FtpTestServer::StartSshd(const SshdOptions& options,
                                                               std::string& error) {
    using namespace ftp_test_detail;
    std::unique_ptr<FtpTestServer> server(new FtpTestServer);
    const std::filesystem::path folder(options.scratch);
    std::filesystem::create_directories(folder);
    // sshd started by root wants its privilege separation folder.
    std::error_code ignored;
    if (::geteuid() == 0) std::filesystem::create_directories("/run/sshd", ignored);
    server->m_port = options.port ? options.port : FreeLoopbackPort();
    server->m_log = (folder / "sshd.log").string();
    const std::string config = (folder / "sshd_config").string();
    {
        std::ofstream out(config);
        out << "Port " << server->m_port << "\nListenAddress 127.0.0.1\n"
            << "HostKey " << options.hostKey << "\n"
            << "PidFile none\nAuthorizedKeysFile " << options.authorizedKeys << "\n"
            << "PubkeyAuthentication yes\nPasswordAuthentication no\n"
            << "KbdInteractiveAuthentication no\nPermitRootLogin prohibit-password\n"
            << "StrictModes no\nUsePAM no\nLogLevel VERBOSE\n"
            << "Subsystem sftp internal-sftp -d " << options.home << "\n";
    }
    server->m_process.setStandardOutputFile(QString::fromStdString(server->m_log));
    server->m_process.setStandardErrorFile(QString::fromStdString(server->m_log));
    DieWithParent(server->m_process);
    server->m_process.start(kSshd, {"-D", "-e", "-f", Q(config)});
    if (!server->m_process.waitForStarted(kStartMilliseconds)) {
        error = "cannot start " + std::string(kSshd) + ": " +
                server->m_process.errorString().toStdString();
        return nullptr;
    }
    // Tried a bounded number of times, each try after waiting for the process to end (which it
    // does only when it fails).
    for (int tries = 0; tries < 300; ++tries) {
        if (CanConnect(server->m_port)) return server;
        if (server->m_process.waitForFinished(50)) break;
    }
    error = "sshd did not listen on port " + std::to_string(server->m_port) + ": " +
            server->ProtocolLog();
    return nullptr;
}

inline std::unique_ptr<FtpTestServer> FtpTestServer::StartSftp(const SftpOptions& options,
                                                               std::string& error) {
    using namespace ftp_test_detail;
    std::unique_ptr<FtpTestServer> server(new FtpTestServer);
    QStringList arguments{Q(ScriptPath("sftp_server.py")),
                          "--root",
                          Q(options.root),
                          "--user",
                          "u",
                          "--password",
                          "secret",
                          "--home",
                          "/home/u",
                          "--host-key",
                          Q(options.hostKey)};
    if (!options.freezeOn.empty()) arguments << "--freeze-on" << Q(options.freezeOn);
    if (options.port) arguments << "--port" << QString::number(options.port);
    if (!options.denyWrite.empty()) arguments << "--deny-write" << Q(options.denyWrite);
    server->m_port = StartReadyServer(server->m_process, arguments, "the SFTP server",
                                      kStartMilliseconds, error);
    if (server->m_port == 0) return nullptr;
    return server;
}

inline std::string FtpTestServer::ProtocolLog() const {
    std::ifstream in(m_log, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::unique_ptr<FtpTestServer> FtpTestServer::StartVsftpd(const VsftpdOptions& options,
                                                                 std::string& error) {
    using namespace ftp_test_detail;
    std::unique_ptr<FtpTestServer> server(new FtpTestServer);
    const std::filesystem::path folder(options.scratch);
    std::filesystem::create_directories(folder / "vsftpd-empty");
    server->m_port = options.port ? options.port : FreeLoopbackPort();
    server->m_log = (folder / "vsftpd.log").string();
    const std::string config = (folder / "vsftpd.conf").string();
    {
        std::ofstream out(config);
        out << "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\n"
            << "listen_port=" << server->m_port << "\n"
            << "background=NO\nanonymous_enable=YES\n"
            << "no_anon_password=" << (options.askPassword ? "NO" : "YES") << "\n"
            << "anon_root=" << options.root << "\n"
            << "local_enable=NO\nseccomp_sandbox=NO\n"
            << "run_as_launching_user=YES\n"
            << "secure_chroot_dir=" << (folder / "vsftpd-empty").string() << "\n"
            << "pasv_enable=YES\nconnect_from_port_20=NO\ndirmessage_enable=NO\n"
            << "xferlog_enable=YES\nxferlog_std_format=NO\nlog_ftp_protocol=YES\n"
            << "vsftpd_log_file=" << server->m_log << "\n";
        if (options.writable)
            out << "write_enable=YES\nanon_upload_enable=YES\nanon_other_write_enable=YES\n"
                << "anon_umask=022\n";
        else
            out << "write_enable=NO\n";
        if (!options.certificate.empty()) {
            // libcurl does not resume the control connection's session on the data connections.
            out << "ssl_enable=YES\nallow_anon_ssl=YES\nrequire_ssl_reuse=NO\nssl_ciphers=HIGH\n"
                << "rsa_cert_file=" << options.certificate << "\n"
                << "rsa_private_key_file=" << options.key << "\n"
                << "force_anon_logins_ssl=" << (options.requireTls ? "YES" : "NO") << "\n"
                << "force_anon_data_ssl=" << (options.requireTls ? "YES" : "NO") << "\n";
            if (options.logTls) out << "debug_ssl=YES\n";
        }
    }
    server->m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    DieWithParent(server->m_process);
    server->m_process.start(kVsftpd, {Q(config)});
    if (!server->m_process.waitForStarted(kStartMilliseconds)) {
        error = "cannot start " + std::string(kVsftpd) + ": " +
                server->m_process.errorString().toStdString();
        return nullptr;
    }
    // vsftpd says nothing when it is ready: its port is tried a bounded number of times, each
    // try after waiting for the process to end (which it does only when it fails).
    for (int tries = 0; tries < 300; ++tries) {
        if (CanConnect(server->m_port)) return server;
        if (server->m_process.waitForFinished(50)) break;
    }
    error = "vsftpd did not listen on port " + std::to_string(server->m_port);
    return nullptr;
}

inline FtpTestServer::~FtpTestServer() {
    using namespace ftp_test_detail;
    if (m_process.state() == QProcess::NotRunning) return;
    Continue();
    m_process.terminate();
    if (!m_process.waitForFinished(kStartMilliseconds)) {
        m_process.kill();
        m_process.waitForFinished(kStartMilliseconds);
    }
}
