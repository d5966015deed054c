#include <zlib.h>

#include <atomic>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "http_test_server.h"
#include "sandbox.h"
#include "web/sitemap_reader.h"

// Sitemaps read from a real HTTP server on 127.0.0.1 (Python's http.server) and from local files:
// indexes, gzip, broken files, addresses off the site, and every limit said in words.
namespace {

using Lines = std::vector<std::string>;

constexpr const char* kNamespace = "http://www.sitemaps.org/schemas/sitemap/0.9";

std::string Gzip(const std::string& bytes) {
    z_stream zip{};
    deflateInit2(&zip, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string packed(deflateBound(&zip, bytes.size()), '\0');
    zip.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zip.avail_in = static_cast<uInt>(bytes.size());
    zip.next_out = reinterpret_cast<Bytef*>(packed.data());
    zip.avail_out = static_cast<uInt>(packed.size());
    deflate(&zip, Z_FINISH);
    packed.resize(zip.total_out);
    deflateEnd(&zip);
    return packed;
}

std::string UrlSet(const Lines& urls) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<urlset xmlns=\"" +
                      std::string(kNamespace) + "\">\n";
    for (const std::string& url : urls) xml += "  <url><loc>" + url + "</loc></url>\n";
    return xml + "</urlset>\n";
}

std::string Index(const Lines& sitemaps) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sitemapindex xmlns=\"" +
                      std::string(kNamespace) + "\">\n";
    for (const std::string& sitemap : sitemaps)
        xml += "  <sitemap><loc>" + sitemap + "</loc></sitemap>\n";
    return xml + "</sitemapindex>\n";
}

std::string ErrorsText(const SitemapReadResult& result) {
    std::string text;
    for (const SitemapFileError& error : result.errors) text += error.source + ": " + error.text + "\n";
    return text;
}

class SitemapReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        server = HttpTestServer::Start(site.Root(), error);
        ASSERT_TRUE(server) << error;
        options.site = SiteOrigin{"http", "127.0.0.1", server->Port()};
    }

    std::string Url(const std::string& path) const { return server->Origin() + path; }
    // Page addresses of the test's site.
    Lines Pages(const std::string& prefix, int count) const {
        Lines pages;
        for (int i = 0; i < count; ++i) pages.push_back(Url("/" + prefix + std::to_string(i)));
        return pages;
    }
    SitemapReadResult Read(const Lines& addresses) {
        return ReadSitemaps(addresses, options, cancel, [this](const SitemapProgress& now) {
            progress.push_back(now);
        });
    }
    SitemapReadResult Read(const std::string& path) { return Read(Lines{Url(path)}); }

    Sandbox sandbox;
    HttpTestSite site{sandbox.Scratch() + "site"};
    std::unique_ptr<HttpTestServer> server;
    SitemapReadOptions options;
    std::atomic<bool> cancel{false};
    std::vector<SitemapProgress> progress;
};

// An index of two gzip sitemaps: one a .xml.gz file served as application/gzip, the other
// compressed on the way (Content-Encoding); each sitemap is read once however often it is named.
TEST_F(SitemapReaderTest, AnIndexOfGzipSitemapsIsRead) {
    const Lines first = Pages("a/", 3);
    const Lines second = Pages("b/", 2);
    site.Write("sitemap.xml", Index({Url("/a.xml.gz"), Url("/b.xml"), Url("/a.xml.gz")}));
    site.Write("a.xml.gz", Gzip(UrlSet(first)));
    site.Meta("a.xml.gz", "header Content-Type: application/gzip\n");
    site.Write("b.xml", UrlSet(second));
    site.Meta("b.xml", "gzip\nheader Content-Encoding: gzip\nheader Content-Type: application/xml\n");
    const SitemapReadResult result = Read(Lines{Url("/sitemap.xml"), Url("/sitemap.xml")});
    EXPECT_EQ(ErrorsText(result), "");
    EXPECT_EQ(result.notes, Lines{});
    Lines expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(result.urls, expected);
    EXPECT_EQ(result.filesRead, 3u);
    EXPECT_FALSE(result.cancelled);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().filesRead, 3u);
    EXPECT_EQ(progress.back().urlsFound, 5u);
}

// What a single file holds, read from a local file: the forms a sitemap takes, and faults.
TEST_F(SitemapReaderTest, LocalFilesOfEveryForm) {
    const std::string a = Url("/a");
    const std::string b = Url("/b?x=1&y=2");
    const std::string bInXml = Url("/b?x=1&amp;y=2");
    const std::string ns = kNamespace;
    const struct {
        const char* what;
        std::string bytes;
        Lines urls;
        Lines notes;
        std::string error;  // of the file, empty: none
    } cases[] = {
        {"a sitemap with blanks around its addresses, an entity and CDATA",
         "<urlset xmlns=\"" + ns + "\">\n<url>\n <loc>\n  " + a +
             "  \n</loc><lastmod>2026-01-01</lastmod></url>"
             "<url><loc><![CDATA[" + b + "]]></loc></url><url><loc>" + bInXml + "</loc></url></urlset>",
         {a, b},
         {"1 URL was listed more than once: each is counted once."}, ""},
        {"a namespace with a prefix",
         "<s:urlset xmlns:s=\"" + ns + "\"><s:url><s:loc>" + a + "</s:loc></s:url></s:urlset>",
         {a}, {}, ""},
        {"no namespace at all", "<urlset><url><loc>" + a + "</loc></url></urlset>", {a}, {}, ""},
        {"the address of an image is no page",
         "<urlset xmlns=\"" + ns + "\" xmlns:image=\"http://www.google.com/schemas/sitemap-image/1.1\">"
             "<url><loc>" + a + "</loc><image:image><image:loc>" + Url("/pic.png") +
             "</image:loc></image:image></url></urlset>",
         {a}, {}, ""},
        {"a byte-order mark and blank lines before the XML declaration",
         "\xEF\xBB\xBF\n\r\n<?xml version=\"1.0\"?>\n<urlset><url><loc>" + a + "</loc></url></urlset>",
         {a}, {}, ""},
        {"a list of addresses, one a line",
         "\xEF\xBB\xBF" + a + "\r\n\r\n  " + b + "  \r\n" + a, {a, b},
         {"1 URL was listed more than once: each is counted once."}, ""},
        {"gzip, whatever the file is called", Gzip(UrlSet({a, bInXml})), {a, b}, {}, ""},
        {"addresses off the site and addresses that are none",
         UrlSet({a, "http://localhost:1/x", "https://127.0.0.1:" + std::to_string(server->Port()) +
                     "/y", "/relative", "javascript:alert(1)"}),
         {a},
         {"2 URLs on other sites than " + server->Origin() +
              " were left out, such as http://localhost:1/x: its robots.txt does not govern "
              "them.",
          "2 entries were not an http or https address and left out, such as \"/relative\"."},
         ""},
        {"control characters from the file are shown escaped",
         a + "\n" + a + "/\x1b]0;owned\x07\n", {a},
         {"1 entry was not an http or https address and left out, such as \"" + a +
          "/\\x1b]0;owned\\x07\"."},
         ""},
        {"broken XML: the addresses before the fault are kept",
         "<urlset>\n<url><loc>" + a + "</loc></url>\n<url><loc>" + bInXml + "</loc></uri>\n</urlset>",
         {a, b}, {},
         "It is not well-formed XML: line 3, column " +
             std::to_string(23 + bInXml.size()) +
             ": Opening and ending tag mismatch. The 2 addresses read before were kept."},
        {"bytes that are not UTF-8",
         "<urlset>\n<url><loc>" + a + "</loc></url>\n<url><loc>" + a + "/\xFF</loc></url></urlset>",
         {a}, {},
         "It is not well-formed XML: line 3, column " + std::to_string(12 + a.size()) +
             ": the bytes there are not UTF-8, the encoding of sitemaps. The 1 address read "
             "before was kept."},
        {"XML cut short", "<urlset><url><loc>" + a + "</loc></url>\n<url><lo", {a}, {},
         "The file ends before its XML does: line 2, column 9. The 1 address read before was "
         "kept."},
        {"gzip cut short", Gzip(UrlSet({a})).substr(0, 30), {}, {},
         "The file ends before its gzip data does."},
        {"a web page", "<!DOCTYPE html>\n<html><body>Not here</body></html>", {}, {},
         "The file is not a sitemap: its first element is <html>, not <urlset> or "
         "<sitemapindex>."},
        {"an empty file", "\n \n", {}, {}, "The file is empty."},
        {"neither XML nor addresses", std::string("\x89PNG\r\n\x1a\n\0\0", 10), {}, {},
         "The file is neither a sitemap in XML nor a list of addresses."},
    };
    const std::string path = sandbox.Scratch() + "local sitemap";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        const SitemapReadResult result = ReadSitemapFile(path, options, cancel);
        EXPECT_EQ(result.urls, c.urls);
        EXPECT_EQ(result.notes, c.notes);
        EXPECT_EQ(ErrorsText(result), c.error.empty() ? "" : path + ": " + c.error + "\n");
        EXPECT_EQ(result.filesRead, 1u);
    }
}

// A broken file is an error of its own; the rest of the run goes on, and HTTP failures say the
// status.
TEST_F(SitemapReaderTest, AFaultyFileDoesNotStopTheRun) {
    site.Write("sitemap.xml", Index({Url("/broken.xml"), Url("/missing.xml"), Url("/good.xml"),
                                     "ftp://127.0.0.1/sitemap.xml", Url("/again.xml")}));
    site.Meta("again.xml", "status 301\nheader Location: /good.xml\n");
    site.Write("broken.xml", "<urlset>\n<url><loc>" + Url("/kept") + "</loc></url>\n<url><loc>\n");
    site.Write("good.xml", UrlSet({Url("/good")}));
    const SitemapReadResult result = Read("/sitemap.xml");
    EXPECT_EQ(result.urls, (Lines{Url("/kept"), Url("/good")}));
    EXPECT_EQ(ErrorsText(result),
              Url("/broken.xml") +
                  ": The file ends before its XML does: line 4, column 1. The 1 address read "
                  "before was kept.\n" +
                  Url("/missing.xml") + ": The server answered 404 Not Found.\n");
    EXPECT_EQ(result.notes, Lines{"1 entry was not an http or https address and left out, such "
                                  "as \"ftp://127.0.0.1/sitemap.xml\"."});
    // The redirect to a sitemap read already is taken, its sitemap not read twice.
    EXPECT_EQ(result.filesRead, 5u);
}

// Sitemaps, and redirects, that lead off the site are refused and named; a redirect on the site
// is followed.
TEST_F(SitemapReaderTest, SitemapsAndRedirectsOffTheSiteAreRefused) {
    const std::string other = "http://localhost:" + std::to_string(server->Port());
    site.Write("sitemap.xml",
               Index({other + "/elsewhere.xml", Url("/away.xml"), Url("/moved.xml"),
                      "https://127.0.0.1:" + std::to_string(server->Port()) + "/tls.xml"}));
    site.Meta("away.xml", "status 301\nheader Location: " + other + "/away.xml\n");
    site.Meta("moved.xml", "status 302\nheader Location: /new/moved.xml\n");
    site.Write("new/moved.xml", UrlSet({Url("/moved-page")}));
    const SitemapReadResult result = Read(Lines{Url("/sitemap.xml"), other + "/sitemap.xml"});
    EXPECT_EQ(ErrorsText(result), "");
    EXPECT_EQ(result.urls, Lines{Url("/moved-page")});
    const std::string onSite = ", which is not on the site " + server->Origin() + ": it was not read.";
    EXPECT_EQ(result.notes,
              (Lines{"The sitemap " + other + "/elsewhere.xml is not on the site " +
                         server->Origin() + ": it was not read.",
                     "The sitemap " + Url("/away.xml") + " redirects to " + other + "/away.xml" +
                         onSite,
                     "The sitemap https://127.0.0.1:" + std::to_string(server->Port()) +
                         "/tls.xml is not on the site " + server->Origin() + ": it was not read.",
                     "The sitemap " + other + "/sitemap.xml is not on the site " +
                         server->Origin() + ": it was not read."}));
}

// Index, index, sitemap of pages: an index one level deeper is not read.
TEST_F(SitemapReaderTest, IndexesAreFollowedTwoLevelsDeep) {
    site.Write("top.xml", Index({Url("/middle.xml"), Url("/top-pages.xml")}));
    site.Write("middle.xml", Index({Url("/deep.xml"), Url("/middle-pages.xml")}));
    site.Write("deep.xml", Index({Url("/deep-pages.xml")}));
    site.Write("top-pages.xml", UrlSet({Url("/1")}));
    site.Write("middle-pages.xml", UrlSet({Url("/2")}));
    site.Write("deep-pages.xml", UrlSet({Url("/3")}));
    const SitemapReadResult result = Read("/top.xml");
    EXPECT_EQ(ErrorsText(result), "");
    EXPECT_EQ(result.urls, (Lines{Url("/2"), Url("/1")}));
    EXPECT_EQ(result.notes, Lines{"The sitemap index " + Url("/deep.xml") +
                                  " lies more than 2 levels deep: the sitemaps it lists were not "
                                  "read."});
}

// The limits of a file and of the run, small here: each one reached is said.
TEST_F(SitemapReaderTest, EveryLimitReachedIsSaid) {
    site.Write("five.xml", UrlSet(Pages("five/", 5)));
    site.Write("three.xml", UrlSet(Pages("three/", 3)));
    site.Write("index.xml", Index({Url("/three.xml"), Url("/five.xml"), Url("/other.xml")}));
    site.Write("other.xml", UrlSet(Pages("other/", 1)));
    const Lines three = Pages("three/", 3);
    Lines threeAndFive = three;
    for (const std::string& page : Pages("five/", 5)) threeAndFive.push_back(page);
    const struct {
        const char* what;
        size_t perFile, total, files;
        std::string address;
        Lines urls;
        Lines notes;
    } cases[] = {
        {"URLs of a file", 4, 100, 100, "/five.xml", Pages("five/", 4),
         {Url("/five.xml") + " lists more than 4 URLs: only the first 4 were read."}},
        {"a file of exactly the limit", 3, 100, 100, "/three.xml", three, {}},
        {"sitemaps of an index", 2, 100, 100, "/index.xml", {three[0], three[1], Url("/five/0"),
                                                             Url("/five/1")},
         {Url("/index.xml") + " lists more than 2 sitemaps: only the first 2 were read.",
          Url("/three.xml") + " lists more than 2 URLs: only the first 2 were read.",
          Url("/five.xml") + " lists more than 2 URLs: only the first 2 were read."}},
        {"URLs of the run", 100, 5, 100, "/index.xml",
         {three[0], three[1], three[2], Url("/five/0"), Url("/five/1")},
         {"The sitemaps list more than 5 URLs: only the first 5 were read."}},
        {"files of the run", 100, 100, 3, "/index.xml", threeAndFive,
         {"The sitemaps are more than 3 files: only the first 3 were read."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        options.maxUrlsPerFile = c.perFile;
        options.maxUrls = c.total;
        options.maxFiles = c.files;
        const SitemapReadResult result = Read(c.address);
        EXPECT_EQ(ErrorsText(result), "");
        EXPECT_EQ(result.urls, c.urls);
        EXPECT_EQ(result.notes, c.notes);
    }
}

// A file larger than 50 MiB, made by the server as it is sent, is read up to 50 MiB and the
// transfer ended; gzip that unpacks to more stops at the same point.
TEST_F(SitemapReaderTest, AFileIsReadUpTo50MiB) {
    site.Meta("huge.xml", "generate 62914560\n");
    site.Meta("bomb.xml.gz", "generate 62914560\ngzip\nheader Content-Type: application/gzip\n");
    const struct {
        const char* path;
        std::string note;
    } cases[] = {
        {"/huge.xml", Url("/huge.xml") + " is larger than 50 MiB: only its first 50 MiB were read."},
        {"/bomb.xml.gz",
         Url("/bomb.xml.gz") + " is larger than 50 MiB unpacked: only its first 50 MiB were read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const SitemapReadResult result = Read(c.path);
        EXPECT_EQ(ErrorsText(result), "");
        EXPECT_EQ(result.notes, Lines{c.note});
        // Each address with its padding takes 4,045 bytes or so: about 12,950 fit in 50 MiB.
        EXPECT_GT(result.urls.size(), 12000u);
        EXPECT_LT(result.urls.size(), 13500u);
        ASSERT_FALSE(result.urls.empty());
        EXPECT_EQ(result.urls.front(), Url("/page/0"));
        // A progress bar moves while the file is read, not only at its end.
        EXPECT_GT(progress.size(), 5u);
        progress.clear();
    }
}

// A server that stops sending ends at the stall time-out; the run goes on with the next file.
TEST_F(SitemapReaderTest, AStalledServerEndsAtTheStallTimeOut) {
    site.Meta("stalled.xml", "stall\n");
    site.Write("good.xml", UrlSet({Url("/good")}));
    options.timeouts.stallSeconds = 1;
    const SitemapReadResult result = Read(Lines{Url("/stalled.xml"), Url("/good.xml")});
    EXPECT_EQ(ErrorsText(result),
              Url("/stalled.xml") + ": The server 127.0.0.1 did not answer for 1 second.\n");
    EXPECT_EQ(result.urls, Lines{Url("/good")});
}

// Cancel from another thread ends a run that would otherwise wait for the full time-out.
TEST_F(SitemapReaderTest, CancelStopsTheRun) {
    site.Write("first.xml", UrlSet({Url("/first")}));
    site.Meta("stalled.xml", "stall\n");
    site.Write("never.xml", UrlSet({Url("/never")}));
    options.timeouts = FtpTimeouts{};
    std::optional<SitemapReadResult> result;
    std::thread worker([&] {
        result.emplace(Read(Lines{Url("/first.xml"), Url("/stalled.xml"), Url("/never.xml")}));
    });
    const bool stalled = server->WaitForStall("/stalled.xml");
    cancel = true;
    worker.join();
    ASSERT_TRUE(stalled);
    EXPECT_TRUE(result->cancelled);
    EXPECT_EQ(result->urls, Lines{Url("/first")});
    EXPECT_EQ(ErrorsText(*result), "");
    EXPECT_EQ(result->notes,
              Lines{"The reading was cancelled; 1 URL was found before."});
}

// Addresses that are not http or https never reach libcurl; one without a scheme is https.
TEST_F(SitemapReaderTest, OnlyHttpAndHttpsAddressesAreRead) {
    options.site.reset();
    const SitemapReadResult result =
        Read(Lines{"file:///etc/passwd", "ftp://127.0.0.1/sitemap.xml", "127.0.0.1:1/sitemap.xml"});
    EXPECT_EQ(ErrorsText(result),
              "file:///etc/passwd: This is not an http or https address.\n"
              "ftp://127.0.0.1/sitemap.xml: This is not an http or https address.\n"
              "https://127.0.0.1:1/sitemap.xml: The server 127.0.0.1 on port 1 refused the "
              "connection.\n");
    EXPECT_EQ(result.filesRead, 1u);
}

}  // namespace
