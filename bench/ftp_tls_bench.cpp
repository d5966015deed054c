// What TLS costs an FTP session, on one local vsftpd run with and without TLS: a logon (the
// plain server first refuses AUTH TLS on a connection of its own, then is logged on to in plain
// FTP; the TLS one is logged on to with its pinned certificate), and a listing of 1,000 entries
// on a kept connection (over TLS each listing has a data connection with its own handshake).
#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "ftp_server.h"
#include "remote/ftp_connection.h"
#include "test_certificate.h"

namespace {

constexpr int kEntries = 1000;

// Both servers over one folder, made once for every benchmark of the run.
struct Servers {
    Servers() {
        const std::string root = dir.path().toStdString();
        const std::filesystem::path big = std::filesystem::path(root) / "site" / "big";
        std::filesystem::create_directories(big);
        for (int i = 0; i < kEntries; ++i) std::ofstream(big / ("page-" + std::to_string(i)));
        std::string error;
        if (!certificate.Make(root + "/tls", "bench", {}, error)) {
            std::fprintf(stderr, "no certificate: %s\n", error.c_str());
            return;
        }
        plain = FtpTestServer::StartVsftpd(root + "/site", root + "/plain", error);
        FtpTestServer::VsftpdOptions options{root + "/site", root + "/tls"};
        options.certificate = certificate.CertificateFile();
        options.key = certificate.KeyFile();
        if (plain) tls = FtpTestServer::StartVsftpd(options, error);
        if (!tls) std::fprintf(stderr, "no server: %s\n", error.c_str());
        pin = certificate.Pin();
    }
    FtpTestServer* Server(bool encrypted) const { return encrypted ? tls.get() : plain.get(); }

    QTemporaryDir dir;
    TestCertificate certificate;
    std::string pin;
    std::unique_ptr<FtpTestServer> plain;
    std::unique_ptr<FtpTestServer> tls;
};

Servers& Site() {
    static Servers servers;
    return servers;
}

Result<std::unique_ptr<CFtpConnection>> Connect(bool encrypted) {
    return CFtpConnection::Open({"127.0.0.1", Site().Server(encrypted)->Port(), "", "",
                                 encrypted ? Site().pin : std::string()},
                                FtpTimeouts{});
}

void BM_Logon(benchmark::State& state) {
    const bool encrypted = state.range(0) != 0;
    if (!Site().Server(encrypted)) return state.SkipWithError("no server");
    for (auto _ : state) {
        Result<std::unique_ptr<CFtpConnection>> opened = Connect(encrypted);
        if (!opened) return state.SkipWithError(opened.status().text().c_str());
        (*opened)->Close();
    }
    state.SetLabel(encrypted ? "TLS" : "plain");
}

void BM_FindFiles(benchmark::State& state) {
    const bool encrypted = state.range(0) != 0;
    if (!Site().Server(encrypted)) return state.SkipWithError("no server");
    Result<std::unique_ptr<CFtpConnection>> opened = Connect(encrypted);
    if (!opened) return state.SkipWithError(opened.status().text().c_str());
    const std::string big = *(*opened)->GetCurrentDirectory() + "/big/*";
    size_t entries = 0;
    for (auto _ : state) {
        Result<std::vector<FtpListEntry>> listing = (*opened)->FindFiles(big);
        if (!listing) return state.SkipWithError(listing.status().text().c_str());
        entries = listing->size();
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.SetLabel(encrypted ? "TLS" : "plain");
}

}  // namespace

BENCHMARK(BM_Logon)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFiles)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);
