// SFTP on a local OpenSSH sshd (key login as the user running the benchmark): upload and
// download of a 500 KiB robots.txt, and the listing of a 10,000-entry folder, by the program's
// paths (CRobotsTransfer::Upload with its replace of the live file, GetFile with its size limit,
// FindFiles) against bare libcurl doing the same on a kept connection (the faster of its two ways
// to wait, curl_easy_perform or a polled multi handle, is the floor). The goal is at most 1.2
// times the bare transfers. Also the window of the replace: how long the live robots.txt is
// missing while the server renames the new file in.
#include <curl/curl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "bare_curl.h"
#include "ftp_server.h"
#include "remote/host_key_trust.h"
#include "remote/robots_transfer.h"
#include "remote/sftp_connection.h"

namespace {

constexpr size_t kBytes = 500 * 1024;
constexpr int kEntries = 10000;

// sshd, its keys, the served folder with robots.txt and the big folder, made once for every
// benchmark of the run. sshd serves the folder as the user's login directory.
struct SshSite {
    SshSite() {
        root = dir.path().toStdString();
        keys = root + "/keys/";
        home = root + "/home";
        std::filesystem::create_directories(keys);
        std::filesystem::create_directories(home + "/docs");
        std::filesystem::create_directories(home + "/big");
        text = "User-agent: *\r\n";
        while (text.size() < kBytes)
            text += "Disallow: /private/" + std::to_string(text.size()) + "/\r\n";
        text.resize(kBytes);
        WriteBytes(home + "/docs/robots.txt", text);
        WriteBytes(home + "/docs/window.txt", "old");
        for (int i = 0; i < kEntries; ++i) {
            if (i % 10 == 0)
                std::filesystem::create_directory(home + "/big/folder-" + std::to_string(i));
            else
                WriteBytes(home + "/big/page-" + std::to_string(i) + ".htm", "x");
        }
        std::string error;
        if (!MakeSshKey(keys + "host", "", error) || !MakeSshKey(keys + "user", "", error)) {
            std::fprintf(stderr, "no keys: %s\n", error.c_str());
            return;
        }
        std::filesystem::copy_file(keys + "user.pub", keys + "authorized_keys");
        server = FtpTestServer::StartSshd(
            {home, root + "/sshd", keys + "host", keys + "authorized_keys"}, error);
        if (!server) {
            std::fprintf(stderr, "no server: %s\n", error.c_str());
            return;
        }
        const std::string pub = ReadAll(keys + "host.pub");
        const std::vector<CKnownHosts::Entry> entries = CKnownHosts::Parse("x " + pub);
        if (!entries.empty()) hostKeyBlob = entries[0].blob;
        trust.Trust("127.0.0.1", server->Port(), "ssh-ed25519", hostKeyBlob, false);
    }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string Url(const std::string& path) const {
        return "sftp://127.0.0.1:" + std::to_string(server->Port()) + home + path;
    }

    QTemporaryDir dir;
    std::string root;
    std::string keys;
    std::string home;
    std::string text;
    std::string hostKeyBlob;
    CHostKeyTrust trust{"", ""};
    std::unique_ptr<FtpTestServer> server;
};

SshSite& Site() {
    static SshSite site;
    return site;
}

size_t WriteToFile(char* data, size_t size, size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

// The floor: libcurl alone on one kept connection, with the same key and no host-key check; a
// download goes to a local file as the program's does. pollMs 0 uses curl_easy_perform;
// otherwise a multi handle polled as the program polls it.
enum class Bare { kUpload, kDownload, kList };

void BareSftp(benchmark::State& state, Bare what, int pollMs) {
    if (!Site().server) return state.SkipWithError("no server");
    CURL* curl = curl_easy_init();
    CURLM* multi = curl_multi_init();
    bare_curl::Source source{&Site().text, 0};
    std::string received;
    FILE* file = nullptr;
    const std::string target = Site().root + "/bare-downloaded.txt";
    const std::string key = Site().keys + "user";
    for (auto _ : state) {
        curl_easy_reset(curl);
        curl_easy_setopt(curl, CURLOPT_USERNAME, OwnUser().c_str());
        curl_easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE, key.c_str());
        curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, static_cast<long>(CURLSSH_AUTH_PUBLICKEY));
        received.clear();
        if (what == Bare::kUpload) {
            source.at = 0;
            curl_easy_setopt(curl, CURLOPT_URL, Site().Url("/docs/bare.txt").c_str());
            curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(curl, CURLOPT_READFUNCTION, &bare_curl::Read);
            curl_easy_setopt(curl, CURLOPT_READDATA, &source);
            curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE,
                             static_cast<curl_off_t>(Site().text.size()));
        } else if (what == Bare::kDownload) {
            curl_easy_setopt(curl, CURLOPT_URL, Site().Url("/docs/robots.txt").c_str());
            file = std::fopen(target.c_str(), "wb");
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToFile);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
        } else {
            curl_easy_setopt(curl, CURLOPT_URL, Site().Url("/big/").c_str());
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &bare_curl::Append);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
        }
        const CURLcode rc = bare_curl::Perform(curl, multi, pollMs);
        if (file) std::fclose(file);
        file = nullptr;
        if (rc != CURLE_OK) return state.SkipWithError(curl_easy_strerror(rc));
        benchmark::DoNotOptimize(received.data());
    }
    curl_easy_cleanup(curl);
    curl_multi_cleanup(multi);
}

void BM_BareUpload(benchmark::State& state) {
    BareSftp(state, Bare::kUpload, 0);
}
void BM_BareUploadMultiPoll(benchmark::State& state) {
    BareSftp(state, Bare::kUpload, 20);
}
void BM_BareDownload(benchmark::State& state) {
    BareSftp(state, Bare::kDownload, 0);
}
void BM_BareDownloadMultiPoll(benchmark::State& state) {
    BareSftp(state, Bare::kDownload, 20);
}
void BM_BareListing(benchmark::State& state) {
    BareSftp(state, Bare::kList, 0);
}
void BM_BareListingMultiPoll(benchmark::State& state) {
    BareSftp(state, Bare::kList, 20);
}

std::unique_ptr<CSftpConnection> Connect() {
    CSftpConnection::Login login{"127.0.0.1", Site().server->Port(), OwnUser(), ""};
    login.privateKeyFile = Site().keys + "user";
    Result<std::unique_ptr<CSftpConnection>> opened =
        CSftpConnection::Open(login, FtpTimeouts{}, Site().trust);
    if (!opened) {
        std::fprintf(stderr, "no connection: %s\n", opened.status().text().c_str());
        return nullptr;
    }
    return std::move(*opened);
}

void BM_ProgramUpload(benchmark::State& state) {
    if (!Site().server) return state.SkipWithError("no server");
    std::unique_ptr<CSftpConnection> sftp = Connect();
    if (!sftp) return state.SkipWithError("no connection");
    for (auto _ : state) {
        const Status sent = CRobotsTransfer::Upload(*sftp, Site().text, Site().home + "/docs",
                                                    "robots.txt", nullptr);
        if (!sent) return state.SkipWithError(sent.text().c_str());
    }
}

void BM_ProgramDownload(benchmark::State& state) {
    if (!Site().server) return state.SkipWithError("no server");
    std::unique_ptr<CSftpConnection> sftp = Connect();
    if (!sftp) return state.SkipWithError("no connection");
    const std::string target = Site().root + "/downloaded.txt";
    for (auto _ : state) {
        const Status fetched = sftp->GetFile(Site().home + "/docs/robots.txt", target,
                                             CRobotsTransfer::kMaxDownloadBytes);
        if (!fetched) return state.SkipWithError(fetched.text().c_str());
    }
}

void BM_ProgramListing(benchmark::State& state) {
    if (!Site().server) return state.SkipWithError("no server");
    std::unique_ptr<CSftpConnection> sftp = Connect();
    if (!sftp) return state.SkipWithError("no connection");
    size_t entries = 0;
    for (auto _ : state) {
        Result<std::vector<FtpListEntry>> listing = sftp->FindFiles(Site().home + "/big/*");
        if (!listing) return state.SkipWithError(listing.status().text().c_str());
        entries = listing->size();
    }
    state.counters["entries"] = static_cast<double>(entries);
}

// The window of the replace on a server that renames only onto a free name: from the moment the
// live file has been moved aside to the moment the new one has taken its place, which is one
// rename request and its reply.
void BM_ReplaceWindow(benchmark::State& state) {
    if (!Site().server) return state.SkipWithError("no server");
    std::unique_ptr<CSftpConnection> sftp = Connect();
    if (!sftp) return state.SkipWithError("no connection");
    const std::string docs = Site().home + "/docs/";
    for (auto _ : state) {
        state.PauseTiming();
        Status step = sftp->PutBytes("new", docs + "window-new.txt");
        if (step) step = sftp->Rename(docs + "window.txt", docs + "window-old.txt");
        state.ResumeTiming();
        if (step) step = sftp->Rename(docs + "window-new.txt", docs + "window.txt");
        state.PauseTiming();
        if (step) step = sftp->DeleteFile(docs + "window-old.txt");
        state.ResumeTiming();
        if (!step) return state.SkipWithError(step.text().c_str());
    }
}

}  // namespace

BENCHMARK(BM_BareUpload)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareUploadMultiPoll)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramUpload)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDownload)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDownloadMultiPoll)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramDownload)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareListing)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareListingMultiPoll)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramListing)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceWindow)->Iterations(200)->Unit(benchmark::kMicrosecond);
