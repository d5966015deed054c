#pragma once

#include <QProcess>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ready_server.h"

// A real HTTP server on 127.0.0.1 and a free port (Python's http.server), serving a folder whose
// files and their .meta companions say what each path answers; started by a test and stopped
// when the object goes.
class HttpTestServer final {
public:
    // Null when the server could not be started; error says why. With certificate and key
    // (PEM files) it speaks HTTPS.
    static std::unique_ptr<HttpTestServer> Start(const std::string& root, std::string& error,
                                                 const std::string& certificate = {},
                                                 const std::string& key = {});
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int Port() const { return m_port; }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    // The process, whose output says "stalled <path>" when a request stalls.
    QProcess& Process() { return m_process; }
    // Waits until the server says that a request for path stalls; false when it never does.
    bool WaitForStall(const std::string& path);

private:
    static constexpr int kStartMilliseconds = 15000;
    HttpTestServer() = default;

    QProcess m_process;
    int m_port = 0;
};

// The files a test's site serves: Write puts a file (and its folders) under the root, Meta its
// .meta companion.
class HttpTestSite final {
public:
    explicit HttpTestSite(std::string root) : m_root(std::move(root)) {
        std::filesystem::create_directories(m_root);
    }
    const std::string& Root() const { return m_root; }
    void Write(const std::string& path, const std::string& bytes) const {
        const std::filesystem::path file = std::filesystem::path(m_root) / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    void Meta(const std::string& path, const std::string& lines) const {
        Write(path + ".meta", lines);
    }
    void Remove(const std::string& path) const {
        std::filesystem::remove(std::filesystem::path(m_root) / path);
        std::filesystem::remove(std::filesystem::path(m_root) / (path + ".meta"));
    }

private:
    std::string m_root;
};

inline std::unique_ptr<HttpTestServer> HttpTestServer::Start(const std::string& root,
                                                             std::string& error,
                                                             const std::string& certificate,
                                                             const std::string& key) {
    // From the source folder that CMake names: __FILE__ may be relative to the compiler's folder.
    const std::string script = std::string(VANTOR_TEST_SOURCE_DIR) + "/support/http_test_server.py";
    std::unique_ptr<HttpTestServer> server(new HttpTestServer);
    QStringList arguments{QString::fromStdString(script), "--root", QString::fromStdString(root)};
    if (!certificate.empty())
        arguments << "--cert" << QString::fromStdString(certificate) << "--key"
                  << QString::fromStdString(key);
    server->m_port =
        StartReadyServer(server->m_process, arguments, "the HTTP server", kStartMilliseconds, error);
    if (server->m_port == 0) return nullptr;
    return server;
}

inline bool HttpTestServer::WaitForStall(const std::string& path) {
    const QByteArray wanted = QByteArray::fromStdString("stalled " + path);
    for (;;) {
        while (m_process.canReadLine())
            if (m_process.readLine().trimmed() == wanted) return true;
        if (!m_process.waitForReadyRead(kStartMilliseconds)) return false;
    }
}

inline HttpTestServer::~HttpTestServer() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    if (!m_process.waitForFinished(kStartMilliseconds)) {
        m_process.kill();
        m_process.waitForFinished(kStartMilliseconds);
    }
}
