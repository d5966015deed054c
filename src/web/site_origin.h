#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

// The origin of a web site (scheme, host and port) whose robots.txt is read: the address the user
// typed, or where a redirect leads.
struct SiteOrigin {
    std::string scheme;  // "http" or "https"
    std::string host;    // ASCII letters in lower case; an IPv6 address keeps its brackets
    int port = 0;        // 0: the scheme's own port

    // The port in use: the one given, else 80 for http and 443 for https.
    int EffectivePort() const;
    // "https://example.com" or "http://example.com:8080", without a final "/".
    std::string Text() const;
    // The only file that is ever fetched from a site: /robots.txt of its origin.
    std::string RobotsUrl() const;
};

// Reads an address as the user types it: "example.com", "https://example.com/",
// "http://example.com:8080" (a path after the host is ignored: robots.txt lives at the top).
// http and https only, and no user name or password: anything else could make the fetch read a
// local file or send a secret.
Result<SiteOrigin> ParseSiteAddress(std::string_view address);

// Whether a redirect from one origin to another stays on the same site: the same host (letter
// case and a final "." aside) and the same port, with the same scheme, or from http on its own
// port to https on its own port. A move to another host, to another port or from https down to
// http leaves the site.
bool IsSameSite(const SiteOrigin& from, const SiteOrigin& to);
