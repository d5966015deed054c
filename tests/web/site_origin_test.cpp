#include <gtest/gtest.h>

#include "web/site_origin.h"

// The site address the user types, and which redirects stay on the same site.
namespace {

TEST(SiteOrigin, AcceptedAddressesFetchRobotsTxtAtTheTopOfTheirOrigin) {
    const struct {
        const char* typed;
        const char* robots;
    } cases[] = {
        {"example.com", "https://example.com/robots.txt"},
        {"  Example.COM  ", "https://example.com/robots.txt"},
        {"https://example.com/", "https://example.com/robots.txt"},
        {"http://example.com:8080", "http://example.com:8080/robots.txt"},
        {"HTTP://www.example.com/shop/index.html?x=1#top", "http://www.example.com/robots.txt"},
        {"example.com:8443/", "https://example.com:8443/robots.txt"},
        {"localhost:8080", "https://localhost:8080/robots.txt"},
        {"http://127.0.0.1:1", "http://127.0.0.1:1/robots.txt"},
        {"http://[::1]:8080/", "http://[::1]:8080/robots.txt"},
        {"https://example.com/robots.txt", "https://example.com/robots.txt"},
        {"b\xc3\xbc"
         "cher.example",
         "https://b\xc3\xbc"
         "cher.example/robots.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const Result<SiteOrigin> origin = ParseSiteAddress(c.typed);
        ASSERT_TRUE(origin) << origin.status().text();
        EXPECT_EQ(origin->RobotsUrl(), c.robots);
    }
}

// Outside input must never make the fetch read a local file, speak another protocol or send a
// secret.
TEST(SiteOrigin, OtherSchemesCredentialsAndBrokenHostsAreRefusedWithAReason) {
    const char* const kScheme = "Only http and https addresses can be checked.";
    const char* const kHost = "The address names no valid host.";
    const char* const kPort = "The port of the address must be a number from 1 to 65535.";
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"", "Type the address of your web site, such as example.com."},
        {"   ", "Type the address of your web site, such as example.com."},
        {"file:///etc/passwd", kScheme},
        {"file:/etc/passwd", kScheme},
        {"FTP://example.com/", kScheme},
        {"gopher://example.com", kScheme},
        {"javascript:alert(1)", kScheme},
        {"mailto:me@example.com", kScheme},
        {"https://user:secret@example.com/",
         "An address with a user name or password is not checked: type the site's address "
         "alone."},
        {"https:///robots.txt", kHost},
        {"https://exa mple.com/", kHost},
        {"https://.example.com", kHost},
        {"https://example..com", kHost},
        {"http://[::1/", kHost},
        {"http://[zz]:80/", kHost},
        {"example.com:0", kPort},
        {"example.com:65536", kPort},
        {"example.com:", kPort},
        {"http://example.com:80a/", kPort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const Result<SiteOrigin> origin = ParseSiteAddress(c.typed);
        ASSERT_FALSE(origin) << origin->RobotsUrl();
        EXPECT_EQ(origin.status().text(), c.message);
    }
}

// The same site: the same host and port; http may move up to https on the usual ports, never
// down; another host (a "www." more or less included) or another port is another site.
TEST(SiteOrigin, SameSiteKeepsHostAndPortAndMayMoveUpToHttps) {
    const struct {
        const char* from;
        const char* to;
        bool same;
    } cases[] = {
        {"https://example.com", "https://example.com/new/robots.txt", true},
        {"https://example.com", "https://EXAMPLE.com./robots.txt", true},
        {"https://example.com", "https://example.com:443/robots.txt", true},
        {"http://example.com", "https://example.com/robots.txt", true},
        {"http://example.com:80", "https://example.com:443/robots.txt", true},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/a/robots.txt", true},
        {"https://example.com", "http://example.com/robots.txt", false},
        {"http://example.com:8080", "https://example.com:8080/robots.txt", false},
        {"http://example.com:8080", "https://example.com/robots.txt", false},
        {"https://example.com", "https://www.example.com/robots.txt", false},
        {"https://www.example.com", "https://example.com/robots.txt", false},
        {"https://example.com", "https://example.com.evil.example/robots.txt", false},
        {"https://example.com", "https://example.com:8443/robots.txt", false},
        {"http://127.0.0.1:8080", "http://localhost:8080/robots.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const Result<SiteOrigin> from = ParseSiteAddress(c.from);
        const Result<SiteOrigin> to = ParseSiteAddress(c.to);
        ASSERT_TRUE(from && to);
        EXPECT_EQ(IsSameSite(*from, *to), c.same);
    }
}

}  // namespace
