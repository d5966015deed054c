#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// vantor --impact OLD NEW URLS [--agent NAME]...: which addresses of a site a change of its
// robots.txt from OLD to NEW opens or closes, for which crawlers, for scripts and CI. URLS is a
// plain list of addresses, one a line, a sitemap file (XML or gzip), or the http:// or https://
// address of a sitemap.
namespace command_line {

// --impact: nothing changes for any crawler.
inline constexpr int kNoChange = 0;
// --impact: an address is newly disallowed or newly allowed.
inline constexpr int kChanged = 1;

// What --impact reads besides its files.
struct ImpactSources {
    // The addresses of the sitemap at source: an http:// or https:// address, or a sitemap file
    // (XML or gzip) whose indexes lead to the site. notes: the limits reached and the sitemaps
    // refused. False with the reason in error when a sitemap cannot be read.
    std::function<bool(const std::string& source, std::vector<std::string>& urls,
                       std::vector<std::string>& notes, std::string& error)>
        readSitemap;
    // The user-agent tokens of the AI crawler list, of which the default crawlers take those the
    // new text names.
    std::function<std::vector<std::string>()> aiCrawlers;
};

// The program's own: ReadSitemap below, and the AI crawler list shipped with the program (beside
// the executable or in the share/vantor folder of its install), read and never copied.
ImpactSources ProgramImpactSources();

// The sitemap reader of the command line: the program's, with its usual limits.
bool ReadSitemap(const std::string& source, std::vector<std::string>& urls,
                 std::vector<std::string>& notes, std::string& error);

// args: "--impact" and what follows it. Prints one tab-separated line per address and crawler
// whose answer changes (newly-disallowed or newly-allowed, the crawler, the address, the line of
// NEW that decides), then the verdict line; with no --agent the crawlers are "*", Googlebot,
// Bingbot and the AI crawlers that NEW names, else "*" and those given. Nothing when the
// arguments are wrong (the caller prints the usage); else kNoChange, kChanged, or kUnusable
// when a file or the sitemap cannot be read.
std::optional<int> Impact(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err, const ImpactSources& sources = ProgramImpactSources());

}  // namespace command_line
