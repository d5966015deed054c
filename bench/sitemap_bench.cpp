// Reading a sitemap of 50,000 URLs (about 10 MiB of XML) that a local HTTP server (Python's
// http.server, as in the tests) sends gzip-compressed: the program's reader against a bare
// libcurl fetch of the same file followed by a QXmlStreamReader read of its <loc> elements. The
// goal is at most 1.5 times the bare figure.
#include <curl/curl.h>

#include <benchmark/benchmark.h>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <atomic>
#include <string>
#include <vector>

#include "bare_curl.h"
#include "http_test_server.h"
#include "web/sitemap_reader.h"

namespace {

constexpr int kUrls = 50000;

// The server and its two files, made once for every benchmark of the run: sitemap.xml sent with
// Content-Encoding gzip, sitemap.xml.gz the same sitemap as a gzip file.
struct SitemapSite {
    SitemapSite() : site(dir.path().toStdString()) {
        std::string error;
        server = HttpTestServer::Start(site.Root(), error);
        if (!server) {
            std::fprintf(stderr, "no server: %s\n", error.c_str());
            return;
        }
        // The server reads its files when asked: they are written once its address is known.
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n";
        for (int i = 0; i < kUrls; ++i)
            xml += "  <url>\n    <loc>" + server->Origin() + "/catalogue/section-" +
                   std::to_string(i % 97) + "/products/article-" +
                   std::to_string(i) +
                   ".html</loc>\n    <lastmod>2026-12-01T10:00:00+00:00</lastmod>\n"
                   "    <changefreq>weekly</changefreq>\n    <priority>0.5</priority>\n  </url>\n";
        xml += "</urlset>\n";
        bytes = xml.size();
        site.Write("sitemap.xml", xml);
        site.Meta("sitemap.xml",
                  "gzip\nheader Content-Encoding: gzip\nheader Content-Type: application/xml\n");
        site.Write("sitemap.xml.gz", xml);
        site.Meta("sitemap.xml.gz", "gzip\nheader Content-Type: application/gzip\n");
    }
    std::string Url(const std::string& name) const {
        return server->Origin() + "/" + name;
    }

    QTemporaryDir dir;
    HttpTestSite site;
    size_t bytes = 0;
    std::unique_ptr<HttpTestServer> server;
};

SitemapSite& Site() {
    static SitemapSite site;
    return site;
}

// The floor: libcurl unpacks the answer into memory, QXmlStreamReader reads the <loc> elements.
void BM_BareCurlAndXmlReader(benchmark::State& state) {
    if (!Site().server) return state.SkipWithError("no server");
    const std::string url = Site().Url("sitemap.xml");
    std::string body;
    for (auto _ : state) {
        CURL* curl = curl_easy_init();
        body.clear();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &bare_curl::Append);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        const CURLcode rc = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        if (rc != CURLE_OK) return state.SkipWithError(curl_easy_strerror(rc));
        std::vector<std::string> urls;
        QXmlStreamReader xml(QByteArray::fromRawData(body.data(), static_cast<qsizetype>(body.size())));
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"loc")
                urls.push_back(xml.readElementText().trimmed().toStdString());
        if (xml.hasError() || urls.size() != kUrls) return state.SkipWithError("not read whole");
        benchmark::DoNotOptimize(urls.data());
    }
    state.counters["MiB"] = static_cast<double>(Site().bytes) / (1024 * 1024);
}

// The program's reader: the same answer unpacked by libcurl, or the .xml.gz file unpacked by the
// reader itself, read by QXmlStreamReader as the bytes arrive.
void ReadWithProgram(benchmark::State& state, const std::string& name) {
    if (!Site().server) return state.SkipWithError("no server");
    const SitemapReadOptions options;
    const std::atomic<bool> cancel{false};
    for (auto _ : state) {
        const SitemapReadResult result = ReadSitemaps({Site().Url(name)}, options, cancel);
        if (!result.errors.empty()) return state.SkipWithError(result.errors[0].text.c_str());
        if (result.urls.size() != kUrls) return state.SkipWithError("not read whole");
        benchmark::DoNotOptimize(result.urls.data());
    }
}

void BM_ReadSitemaps(benchmark::State& state) {
    ReadWithProgram(state, "sitemap.xml");
}
void BM_ReadSitemapsGzipFile(benchmark::State& state) {
    ReadWithProgram(state, "sitemap.xml.gz");
}

}  // namespace

BENCHMARK(BM_BareCurlAndXmlReader)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ReadSitemaps)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ReadSitemapsGzipFile)->Unit(benchmark::kMillisecond)->Iterations(20);
