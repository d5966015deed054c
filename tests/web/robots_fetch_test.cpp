#include <QProcess>
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "http_test_server.h"
#include "sandbox.h"
#include "web/live_check_report.h"
#include "web/robots_fetch.h"

// The live robots.txt read from a real HTTP server on 127.0.0.1 (Python's http.server), and what
// the check reports about it.
namespace {

using Lines = std::vector<std::string>;

// What the document would upload in these tests.
constexpr const char* kDocument =
    "# Halvex  -- www.halvex.example\r\n# Robot Exclusion File -- robots.txt\r\n\r\n"
    "User-agent: *\r\nDisallow: /private/\r\n\r\n"
    "User-agent: Googlebot\r\nDisallow: /tmp/\r\nCrawl-delay: 5\r\n\r\n"
    "Sitemap: https://www.halvex.example/sitemap.xml\r\n";

class RobotsFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        server = HttpTestServer::Start(site.Root(), error);
        ASSERT_TRUE(server) << error;
    }

    Result<FetchedRobots> Fetch(const std::string& address) {
        return FetchRobotsTxt(address, options, cancel);
    }
    Result<FetchedRobots> Fetch() { return Fetch(server->Origin()); }
    std::string Url(const std::string& path = "/robots.txt") const {
        return server->Origin() + path;
    }

    Sandbox sandbox;
    HttpTestSite site{sandbox.Scratch() + "site"};
    std::unique_ptr<HttpTestServer> server;
    RobotsFetchOptions options;
    std::atomic<bool> cancel{false};
};

TEST_F(RobotsFetchTest, TheLiveFileIsComparedWithTheDocument) {
    const struct {
        const char* what;
        const char* live;
        Lines differences;
    } cases[] = {
        {"the same rules, written otherwise",
         "user-agent: googlebot\ncrawl-delay: 5\ndisallow: /tmp/\n\n"
         "User-agent: *   # everyone\nDisallow: /private/\n"
         "SITEMAP: https://www.halvex.example/sitemap.xml\n",
         {"The live file matches your document."}},
        {"a rule only in the live file and one only in the document",
         "User-agent: *\nDisallow: /old/\nUser-agent: Googlebot\nDisallow: /tmp/\n"
         "Crawl-delay: 5\nSitemap: https://www.halvex.example/sitemap.xml\n",
         {"User-agent: *", "  Only in the live file:", "    Disallow: /old/",
          "  Only in your document:", "    Disallow: /private/"}},
        {"an agent only in the live file, one only in the document",
         "User-agent: *\nDisallow: /private/\nUser-agent: GPTBot\nDisallow: /\n"
         "Sitemap: https://www.halvex.example/sitemap.xml\n",
         {"User-agent: GPTBot  (only in the live file)", "  Only in the live file:",
          "    Disallow: /", "", "User-agent: Googlebot  (only in your document)",
          "  Only in your document:", "    Disallow: /tmp/", "    Crawl-delay: 5"}},
        {"other Sitemap lines, and a line before the first group",
         "Crawl-delay: 1\nUser-agent: *\nDisallow: /private/\nUser-agent: Googlebot\n"
         "Disallow: /tmp/\nCrawl-delay: 5\nSitemap: https://www.halvex.example/old.xml\n",
         {"Lines before the first User-agent line",
          "  Only in the live file:", "    Crawl-delay: 1", "", "Sitemap and Host lines",
          "  Only in the live file:", "    Sitemap: https://www.halvex.example/old.xml",
          "  Only in your document:", "    Sitemap: https://www.halvex.example/sitemap.xml"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        site.Write("robots.txt", c.live);
        const Result<FetchedRobots> fetched = Fetch();
        ASSERT_TRUE(fetched) << fetched.status().text();
        EXPECT_EQ(fetched->body, c.live);
        EXPECT_EQ(fetched->httpStatus, 200);
        EXPECT_EQ(fetched->contentType, "text/plain");
        EXPECT_FALSE(fetched->truncated);
        Lines expected{"Read " + Url() + ".", ""};
        expected.insert(expected.end(), c.differences.begin(), c.differences.end());
        EXPECT_EQ(LiveCheckReport(fetched, kDocument), expected);
    }
}

// Statuses, redirects and bodies that the check cannot compare: each says why.
TEST_F(RobotsFetchTest, FailuresSayWhy) {
    const std::string other = "http://localhost:" + std::to_string(server->Port());
    const struct {
        const char* what;
        std::string meta;  // of /robots.txt; empty: no file at all
        std::string body;
        std::string message;
    } cases[] = {
        {"no file", "", "",
         "The server answered 404 Not Found for " + Url() +
             ". Crawlers take this as a site without robots.txt: they may crawl everything."},
        {"a server error", "status 503\n", "busy",
         "The server answered 503 Service Unavailable for " + Url() +
             ". Crawlers take this as a site that they may not crawl for now."},
        {"a redirect to another host", "status 301\nheader Location: " + other + "/robots.txt\n",
         "",
         "The site redirects " + Url() + " to " + other +
             "/robots.txt, which is not on the same site: check that address instead."},
        {"a redirect to another scheme",
         "status 302\nheader Location: ftp://127.0.0.1/robots.txt\n", "",
         "The site redirects " + Url() +
             " to ftp://127.0.0.1/robots.txt, which is not on the same site: check that "
             "address instead."},
        {"a redirect to itself", "status 302\nheader Location: /robots.txt\n", "",
         "The site redirects more than 5 times: crawlers give up before the end."},
        {"a picture", "header Content-Type: image/png\n", "\x89PNG\r\n\x1a\n",
         "The server sent " + Url() + " as image/png, which is not text."},
        {"NUL bytes in text", "", std::string("User-agent: *\n\0\0\0", 17),
         "The file at " + Url() + " holds NUL bytes: it is not text."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        site.Remove("robots.txt");
        if (!c.meta.empty()) site.Meta("robots.txt", c.meta);
        if (!c.body.empty()) site.Write("robots.txt", c.body);
        const Result<FetchedRobots> fetched = Fetch();
        ASSERT_FALSE(fetched);
        EXPECT_EQ(fetched.status().text(), c.message);
        EXPECT_EQ(LiveCheckReport(fetched, kDocument), Lines{c.message});
    }
}

TEST_F(RobotsFetchTest, ARedirectToAnotherPathOfTheSiteIsFollowed) {
    site.Meta("robots.txt", "status 301\nheader Location: /moved/robots.txt\n");
    site.Meta("moved/robots.txt",
              "status 302\nheader Location: " + Url("/final/robots.txt") + "\n");
    site.Write("final/robots.txt", kDocument);
    const Result<FetchedRobots> fetched =
        Fetch("http://127.0.0.1:" + std::to_string(server->Port()) + "/some/page.html");
    ASSERT_TRUE(fetched) << fetched.status().text();
    EXPECT_EQ(fetched->url, Url("/final/robots.txt"));
    EXPECT_EQ(fetched->redirectedFrom, (Lines{Url(), Url("/moved/robots.txt")}));
    EXPECT_EQ(LiveCheckReport(fetched, kDocument),
              (Lines{"Read " + Url("/final/robots.txt") + ", redirected from " + Url() + ".", "",
                     "The live file matches your document."}));
}

// Crawlers read the first 500 KiB and ignore the rest; so does the check, and it says so.
TEST_F(RobotsFetchTest, ALargeFileIsReadUpTo500KiB) {
    std::string live = "User-agent: *\nDisallow: /private/\n";
    while (live.size() < 1024 * 1024) live += "# filler filler filler filler filler filler\n";
    live += "Disallow: /beyond-the-limit/\n";
    while (live.size() < 2 * 1024 * 1024) live += "# filler filler filler filler filler filler\n";
    site.Write("robots.txt", live);
    const Result<FetchedRobots> fetched = Fetch();
    ASSERT_TRUE(fetched) << fetched.status().text();
    EXPECT_TRUE(fetched->truncated);
    EXPECT_EQ(fetched->body, live.substr(0, 500 * 1024));
    EXPECT_EQ(LiveCheckReport(fetched, "User-agent: *\nDisallow: /private/\n"),
              (Lines{"Read " + Url() + ".",
                     "The live file is larger than 500 KiB: only its first 500 KiB were read, as "
                     "crawlers read it.",
                     "", "The live file matches your document."}));
}

TEST_F(RobotsFetchTest, AServerThatNeverAnswersTimesOut) {
    site.Meta("robots.txt", "stall\n");
    options.timeouts.stallSeconds = 1;
    const Result<FetchedRobots> fetched = Fetch();
    ASSERT_FALSE(fetched);
    EXPECT_EQ(fetched.status().text(), "The server 127.0.0.1 did not answer for 1 second.");
}

// Cancel from another thread ends a fetch that would otherwise wait for the full time-out.
TEST_F(RobotsFetchTest, CancelStopsAStalledFetch) {
    site.Meta("robots.txt", "stall\n");
    options.timeouts = FtpTimeouts{};
    std::optional<Result<FetchedRobots>> fetched;
    std::thread worker([&] { fetched.emplace(Fetch()); });
    const bool stalled = server->WaitForStall("/robots.txt");
    cancel = true;
    worker.join();
    ASSERT_TRUE(stalled);
    ASSERT_FALSE(*fetched);
    EXPECT_EQ(fetched->status().code(), kFetchCancelled);
    EXPECT_EQ(fetched->status().text(), "The check was cancelled.");
}

TEST_F(RobotsFetchTest, NoServerOrNoHost) {
    const int port = server->Port();
    server.reset();
    options.timeouts.connectSeconds = 5;
    const Result<FetchedRobots> refused = Fetch("http://127.0.0.1:" + std::to_string(port));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.status().text(),
              "The server 127.0.0.1 on port " + std::to_string(port) + " refused the connection.");
    const Result<FetchedRobots> unknown = Fetch("http://nonexistent.invalid");
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.status().text(), "No such host: nonexistent.invalid.");
}

// Outside input never reaches libcurl as anything but an http or https address.
TEST_F(RobotsFetchTest, AnAddressOfAnotherSchemeIsRefusedBeforeAnyRequest) {
    const Result<FetchedRobots> fetched = Fetch("file:///etc/passwd");
    ASSERT_FALSE(fetched);
    EXPECT_EQ(fetched.status().code(), kFetchBadAddress);
    EXPECT_EQ(fetched.status().text(), "Only http and https addresses can be checked.");
}

// A site whose certificate no authority signed: the message gives libcurl's reason.
TEST_F(RobotsFetchTest, AnUntrustedCertificateIsReported) {
    const std::string key = sandbox.Scratch() + "key.pem";
    const std::string certificate = sandbox.Scratch() + "cert.pem";
    QProcess openssl;
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                   "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                   QString::fromStdString(key), "-out", QString::fromStdString(certificate)});
    ASSERT_TRUE(openssl.waitForFinished(60000)) << "openssl did not finish";
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    std::string error;
    const auto tls = HttpTestServer::Start(site.Root(), error, certificate, key);
    ASSERT_TRUE(tls) << error;
    site.Write("robots.txt", kDocument);
    const Result<FetchedRobots> fetched = Fetch("https://127.0.0.1:" + std::to_string(tls->Port()));
    ASSERT_FALSE(fetched);
    EXPECT_EQ(fetched.status().code(), 60) << "CURLE_PEER_FAILED_VERIFICATION";
    EXPECT_TRUE(fetched.status().text().starts_with(
        "The certificate of 127.0.0.1 was not accepted: SSL certificate problem: "))
        << fetched.status().text();
}

}  // namespace
