// Upload and download of a 500 KiB robots.txt on a local pyftpdlib: the program's paths (the safe
// replace of CRobotsTransfer::Upload: change of directory, STOR to a temporary name, rename; and
// GetFile with its size limit) against a bare libcurl transfer of the same file on a kept
// connection. The goal is at most 1.5 times the bare transfer.
#include <curl/curl.h>

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "bare_curl.h"
#include "ftp_server.h"
#include "platform/atomic_file.h"
#include "remote/ftp_connection.h"
#include "remote/robots_transfer.h"

namespace {

constexpr size_t kBytes = 500 * 1024;

// The server, its writable folder and the local file, made once for every benchmark of the run.
struct TransferSite {
    TransferSite() {
        root = dir.path().toStdString();
        std::filesystem::create_directories(root + "/home/u/docs");
        text = "User-agent: *\r\n";
        while (text.size() < kBytes)
            text += "Disallow: /private/" + std::to_string(text.size()) + "/\r\n";
        text.resize(kBytes);
        local = root + "/local.txt";
        WriteBytes(local, text);
        WriteBytes(root + "/home/u/docs/robots.txt", text);
        FtpTestServer::Options options;
        options.root = root;
        options.user = std::string("u");
        options.password = std::string("secret");
        options.home = std::string("/home/u");
        std::string error;
        server = FtpTestServer::StartPyftpdlib(options, error);
        if (!server) std::fprintf(stderr, "no server: %s\n", error.c_str());
    }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string Url(const std::string& name) const {
        return "ftp://127.0.0.1:" + std::to_string(server->Port()) + "/docs/" + name;
    }

    QTemporaryDir dir;
    std::string root;
    std::string local;
    std::string text;
    std::unique_ptr<FtpTestServer> server;
};

TransferSite& Site() {
    static TransferSite site;
    return site;
}

size_t Discard(char*, size_t size, size_t count, void* bytes) {
    *static_cast<size_t*>(bytes) += size * count;
    return size * count;
}

// The floor: libcurl alone, one kept connection, binary transfers as the program makes them.
// pollMs 0 uses curl_easy_perform; otherwise a multi handle polled as the program polls it
// (easy_perform waits out a whole poll of its own when a passive data connection is ready).
void BareTransfer(benchmark::State& state, bool upload, int pollMs) {
    if (!Site().server) return state.SkipWithError("no server");
    CURL* curl = curl_easy_init();
    CURLM* multi = curl_multi_init();
    std::string bytes;
    ReadWholeFile(Site().local, bytes);
    bare_curl::Source source{&bytes, 0};
    size_t received = 0;
    for (auto _ : state) {
        curl_easy_reset(curl);
        curl_easy_setopt(curl, CURLOPT_USERNAME, "u");
        curl_easy_setopt(curl, CURLOPT_PASSWORD, "secret");
        if (upload) {
            source.at = 0;
            curl_easy_setopt(curl, CURLOPT_URL, Site().Url("bare.txt").c_str());
            curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(curl, CURLOPT_READFUNCTION, &bare_curl::Read);
            curl_easy_setopt(curl, CURLOPT_READDATA, &source);
        } else {
            received = 0;
            curl_easy_setopt(curl, CURLOPT_URL, Site().Url("robots.txt").c_str());
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
        }
        const CURLcode rc = bare_curl::Perform(curl, multi, pollMs);
        if (rc != CURLE_OK) return state.SkipWithError(curl_easy_strerror(rc));
    }
    curl_easy_cleanup(curl);
    curl_multi_cleanup(multi);
}

void BM_BareUpload(benchmark::State& state) {
    BareTransfer(state, true, 0);
}
void BM_BareUploadMultiPoll(benchmark::State& state) {
    BareTransfer(state, true, 20);
}
void BM_BareDownload(benchmark::State& state) {
    BareTransfer(state, false, 0);
}
void BM_BareDownloadMultiPoll(benchmark::State& state) {
    BareTransfer(state, false, 20);
}

std::unique_ptr<CFtpConnection> Connect() {
    Result<std::unique_ptr<CFtpConnection>> opened =
        CFtpConnection::Open({"127.0.0.1", Site().server->Port(), "u", "secret"}, FtpTimeouts{});
    if (!opened) return nullptr;
    return std::move(*opened);
}

void BM_ProgramUpload(benchmark::State& state) {
    if (!Site().server) return state.SkipWithError("no server");
    std::unique_ptr<CFtpConnection> ftp = Connect();
    if (!ftp) return state.SkipWithError("no connection");
    for (auto _ : state) {
        const Status sent =
            CRobotsTransfer::Upload(*ftp, Site().text, "/home/u/docs", "robots.txt", nullptr);
        if (!sent) return state.SkipWithError(sent.text().c_str());
    }
}

void BM_ProgramDownload(benchmark::State& state) {
    if (!Site().server) return state.SkipWithError("no server");
    std::unique_ptr<CFtpConnection> ftp = Connect();
    if (!ftp) return state.SkipWithError("no connection");
    const std::string target = Site().root + "/downloaded.txt";
    for (auto _ : state) {
        const Status fetched =
            ftp->GetFile("/home/u/docs/robots.txt", target, CRobotsTransfer::kMaxDownloadBytes);
        if (!fetched) return state.SkipWithError(fetched.text().c_str());
    }
}

}  // namespace

BENCHMARK(BM_BareUpload)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareUploadMultiPoll)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramUpload)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDownload)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDownloadMultiPoll)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramDownload)->Iterations(30)->Unit(benchmark::kMillisecond);
