#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "remote/ftp_timeouts.h"
#include "web/site_origin.h"

// How the sitemaps of a site are read: limits that keep a large or hostile site from holding the
// program for long or filling its memory. Every limit reached is said in the result.
struct SitemapReadOptions {
    // The connection must be made within connectSeconds, and a file that moves no byte for
    // stallSeconds fails (replySeconds is not used).
    FtpTimeouts timeouts;
    // Sitemap indexes are followed this many levels deep: index, index, sitemap of pages.
    int maxIndexDepth = 2;
    // The sitemaps protocol's own limits of one file: 50,000 addresses, 50 MiB unpacked.
    size_t maxUrlsPerFile = 50'000;
    uint64_t maxFileBytes = 50ull * 1024 * 1024;
    // Of the whole run.
    size_t maxUrls = 1'000'000;
    size_t maxFiles = 1'000;
    int maxRedirects = 5;
    // The site whose pages are wanted (scheme, host and port); unset: the site of the first
    // sitemap address, or for a local file of the first address found in it.
    std::optional<SiteOrigin> site;
};

// How far a run has come, for a progress bar.
struct SitemapProgress {
    size_t filesRead = 0;
    size_t urlsFound = 0;
};
// Called on the worker that reads, after each file and every thousand addresses or so.
using SitemapProgressFn = std::function<void(const SitemapProgress&)>;

// A sitemap file that could not be read, or not to its end.
struct SitemapFileError {
    std::string source;  // its address, or the local file
    std::string text;    // why, in the user's words
};

// What the sitemaps list. Every text is safe to show: control characters from the network or
// the file are escaped, and the addresses hold none.
struct SitemapReadResult {
    // The pages on the site, each once, in the order found.
    std::vector<std::string> urls;
    // Each limit reached, each sitemap or redirect refused, the addresses left out.
    std::vector<std::string> notes;
    std::vector<SitemapFileError> errors;
    size_t filesRead = 0;
    bool cancelled = false;
};

// Reads the sitemaps at addresses (the Sitemap lines of a robots.txt, or typed by the user; an
// address without a scheme is taken as https), following sitemap indexes on the same site. Each
// address is read once. Runs on a worker: cancel, set from another thread, stops it within about
// a second; progress (may be empty) hears how far it has come.
SitemapReadResult ReadSitemaps(const std::vector<std::string>& addresses,
                               const SitemapReadOptions& options, const std::atomic<bool>& cancel,
                               const SitemapProgressFn& progress = {});

// Reads a local sitemap (XML, gzip, or a list of addresses, one a line); the sitemaps that an
// index in it lists are read from the site.
SitemapReadResult ReadSitemapFile(const std::string& path, const SitemapReadOptions& options,
                                  const std::atomic<bool>& cancel,
                                  const SitemapProgressFn& progress = {});
