// List a directory of 10,000 entries from a local pyftpdlib: the program's listing (the
// connection's FindFiles, and the whole listing worker with its status lines) against a bare
// libcurl fetch of the same MLSD listing on a kept connection. The goal is at most 1.5 times the
// bare fetch.
#include <curl/curl.h>

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "bare_curl.h"
#include "ftp_server.h"
#include "remote/ftp_connection.h"
#include "remote/remote_lister.h"

namespace {

constexpr int kEntries = 10000;

// The server and its big directory, made once for every benchmark of the run.
struct BigSite {
    BigSite() {
        const std::filesystem::path big = std::filesystem::path(dir.path().toStdString()) / "big";
        std::filesystem::create_directories(big);
        for (int i = 0; i < kEntries; ++i) {
            if (i % 10 == 0)
                std::filesystem::create_directory(big / ("folder-" + std::to_string(i)));
            else
                std::ofstream(big / ("page-" + std::to_string(i) + ".htm")) << "x";
        }
        FtpTestServer::Options options;
        options.root = dir.path().toStdString();
        std::string error;
        server = FtpTestServer::StartPyftpdlib(options, error);
        if (!server) std::fprintf(stderr, "no server: %s\n", error.c_str());
    }
    std::string Url() const { return server->Url() + "big/"; }

    QTemporaryDir dir;
    std::unique_ptr<FtpTestServer> server;
};

BigSite& Site() {
    static BigSite site;
    return site;
}

// The floor: libcurl alone, one kept connection, the listing into memory. pollMs 0 uses
// curl_easy_perform; otherwise a multi handle polled as the program polls it.
void BareFetch(benchmark::State& state, int pollMs) {
    if (!Site().server) return state.SkipWithError("no server");
    CURL* curl = curl_easy_init();
    CURLM* multi = curl_multi_init();
    std::string listing;
    const std::string url = Site().Url();
    for (auto _ : state) {
        listing.clear();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MLSD");
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &bare_curl::Append);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &listing);
        const CURLcode rc = bare_curl::Perform(curl, multi, pollMs);
        if (rc != CURLE_OK) return state.SkipWithError(curl_easy_strerror(rc));
        benchmark::DoNotOptimize(listing.data());
    }
    state.counters["bytes"] = static_cast<double>(listing.size());
    curl_easy_cleanup(curl);
    curl_multi_cleanup(multi);
}

void BM_BareCurlEasyPerform(benchmark::State& state) {
    BareFetch(state, 0);
}
void BM_BareCurlMultiPoll(benchmark::State& state) {
    BareFetch(state, 20);
}

std::unique_ptr<CFtpConnection> Connect() {
    Result<std::unique_ptr<CFtpConnection>> opened =
        CFtpConnection::Open({"127.0.0.1", Site().server->Port(), "", ""}, FtpTimeouts{});
    if (!opened) return nullptr;
    return std::move(*opened);
}

void BM_FindFiles(benchmark::State& state) {
    if (!Site().server) return state.SkipWithError("no server");
    std::unique_ptr<CFtpConnection> ftp = Connect();
    if (!ftp) return state.SkipWithError("no connection");
    size_t entries = 0;
    for (auto _ : state) {
        Result<std::vector<FtpListEntry>> listing = ftp->FindFiles("/big/*");
        if (!listing) return state.SkipWithError(listing.status().text().c_str());
        entries = listing->size();
    }
    state.counters["entries"] = static_cast<double>(entries);
}

void BM_ListDirectory(benchmark::State& state) {
    if (!Site().server) return state.SkipWithError("no server");
    std::unique_ptr<CFtpConnection> ftp = Connect();
    if (!ftp) return state.SkipWithError("no connection");
    std::vector<std::string> lines;
    CRemoteLister lister(Site().dir.path().toStdString() + "/",
                         [&lines](const std::string& line) { lines.push_back(line); });
    size_t children = 0;
    for (auto _ : state) {
        lines.clear();
        const RemoteListing listing = lister.ListDirectory(*ftp, "/big", false, "/", {true, true});
        children = listing.children.size();
    }
    state.counters["children"] = static_cast<double>(children);
    state.counters["lines"] = static_cast<double>(lines.size());
}

}  // namespace

BENCHMARK(BM_BareCurlEasyPerform)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCurlMultiPoll)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFiles)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListDirectory)->Iterations(10)->Unit(benchmark::kMillisecond);
