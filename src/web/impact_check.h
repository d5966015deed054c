#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/robots_impact.h"
#include "web/robots_fetch.h"
#include "web/sitemap_reader.h"

// The impact check as the window runs it: two versions of the rules, each the live file of the
// site, a text the program holds (the document as it stands) or a file on disk; the addresses of
// the site from its sitemaps or a list; and the comparison of the two for a set of crawlers.

// Where a version of the rules comes from.
struct ImpactRulesSource {
    enum class Kind {
        LiveSite,  // the site's /robots.txt, read as Compare with Live Site reads it
        Text,      // rules the program holds
        File,      // a robots.txt on disk
    };
    Kind kind = Kind::Text;
    // LiveSite: the site's address; Text: the rules; File: the file's path.
    std::string value;
};

// Where the addresses to test come from.
struct ImpactUrlSource {
    enum class Kind {
        SitemapLines,    // the Sitemap lines of the new rules, else of the old
        SitemapAddress,  // a sitemap (or sitemap index) on the web
        File,            // a local sitemap, gzip sitemap or list of addresses, one a line
    };
    Kind kind = Kind::SitemapLines;
    std::string value;  // the address or the path
};

struct ImpactCheckRequest {
    ImpactRulesSource oldRules;
    ImpactRulesSource newRules;
    ImpactUrlSource urls;
    // The crawlers; empty for the usual ones (DefaultImpactAgents of the new rules).
    std::vector<std::string> agents;
    // The product tokens of the AI crawler list, for the usual crawlers.
    std::vector<std::string> aiCrawlers;
    RobotsFetchOptions fetchOptions;
    SitemapReadOptions sitemapOptions;
};

struct ImpactCheckResult {
    // A failure says why in the user's words: a version or every sitemap could not be read.
    Status status;
    bool cancelled = false;
    std::string oldText;
    std::string newText;
    // The sitemaps asked for, when the addresses came from sitemaps.
    std::vector<std::string> sitemaps;
    std::vector<std::string> urls;
    // Limits reached, sitemaps refused or unreadable: each said once, safe to show.
    std::vector<std::string> notes;
    size_t filesRead = 0;
    // Set when the check ran.
    std::shared_ptr<const CRobotsImpact> impact;
    ImpactReport report;
};

// Runs the whole check on the calling thread (a worker): reads both versions, the sitemaps, and
// compares. cancel, set from another thread, stops it within about a second; progress hears how
// many files were read and addresses found.
ImpactCheckResult RunImpactCheck(const ImpactCheckRequest& request,
                                 const std::atomic<bool>& cancel,
                                 const SitemapProgressFn& progress = {});

// The values of the Sitemap lines of a robots.txt, in file order, each once.
std::vector<std::string> SitemapAddresses(std::string_view robotsText);
