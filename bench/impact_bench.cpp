// What a change of a large robots.txt does to a large site: 100,000 addresses (category pages,
// items, queries, some percent-encoded) against a 500 KiB robots.txt of 770 groups and its new
// version, for 8 crawlers. "Compiled" is the whole check as the program makes it (both texts
// read, each crawler's rules compiled, every address answered under both); "PlainScan" answers
// the same questions by trying every rule of the crawler's groups for each address, and gives
// how many times the compiled check's throughput is its own ("times_faster_compiled"). Both
// figures are processor time, which other work on the machine disturbs less than the wall clock,
// and each is the fastest of its repetitions: a slow one measured the machine's other work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "rules/robots_impact.h"

namespace {

constexpr int kGroups = 770;
constexpr size_t kTargetBytes = 500 * 1024;
constexpr int kAddresses = 100000;

const std::vector<std::string> kCrawlers = {
    "*",         "Googlebot", "Bingbot",       "GPTBot",
    "ClaudeBot", "CCBot",     "PerplexityBot", "Google-Extended"};

// Crawler names as robots.txt files of large sites list them, made distinct with a variant.
const char* const kAgentNames[] = {"AhrefsBot",
                                   "SemrushBot",
                                   "MJ12bot",
                                   "DotBot",
                                   "YandexBot",
                                   "Baiduspider",
                                   "Sogou",
                                   "Exabot",
                                   "SeznamBot",
                                   "PetalBot",
                                   "BLEXBot",
                                   "DataForSeoBot",
                                   "MegaIndex",
                                   "serpstatbot",
                                   "Barkrowler",
                                   "Screaming",
                                   "rogerbot",
                                   "linkdexbot",
                                   "spbot",
                                   "AspiegelBot",
                                   "Qwantify",
                                   "coccocbot",
                                   "Applebot",
                                   "DuckDuckBot",
                                   "facebookexternalhit",
                                   "Twitterbot",
                                   "LinkedInBot",
                                   "Pinterestbot",
                                   "ia_archiver",
                                   "archive.org_bot",
                                   "Mediapartners-Google",
                                   "AdsBot-Google",
                                   "Slurp",
                                   "teoma",
                                   "ZoominfoBot"};

// The crawlers asked about, and the groups that name them (Googlebot and Bingbot in several).
struct Named {
    int group;
    const char* agent;
};
constexpr Named kNamedGroups[] = {
    {10, "Googlebot"},      {300, "Googlebot"},       {700, "Googlebot"}, {20, "Bingbot"},
    {400, "Bingbot"},       {500, "GPTBot"},          {510, "ClaudeBot"}, {520, "CCBot"},
    {530, "PerplexityBot"}, {540, "Google-Extended"},
};

std::string Number(std::mt19937& random, int below) {
    return std::to_string(std::uniform_int_distribution<int>(0, below - 1)(random));
}

// One rule line of a group; a few with "*" or "$".
std::string RuleLine(std::mt19937& random) {
    const int kind = std::uniform_int_distribution<int>(0, 19)(random);
    const std::string category = "/category-" + Number(random, 60);
    switch (kind) {
        case 0:
            return "Disallow: /*?sessionid=\n";
        case 1:
            return "Disallow: " + category + "/*.pdf$\n";
        case 2:
            return "Allow: " + category + "/sub-" + Number(random, 40) + "/*.html$\n";
        case 3:
            return "Disallow: /*/print/\n";
        case 4:
        case 5:
            return "Allow: " + category + "/sub-" + Number(random, 40) + "/\n";
        case 6:
            return "Disallow: /search?q=" + Number(random, 1000) + "\n";
        case 7:
            return "Disallow: /caf%C3%A9/" + Number(random, 50) + "/\n";
        default:
            return "Disallow: " + category + "/sub-" + Number(random, 40) + "/item-" +
                   Number(random, 5000) + "\n";
    }
}

// The old file, or the new one: the "*" group, one Googlebot group and the GPTBot group changed.
std::string RobotsText(bool changed) {
    std::mt19937 random(20261217);
    std::string text = "# robots.txt of a large shop\n";
    // The rule lines per group that bring the file to about its size.
    const size_t perGroup = kTargetBytes / kGroups / 33;
    for (int g = 0; g < kGroups - 1; ++g) {
        text += '\n';
        const Named* named = nullptr;
        for (const Named& n : kNamedGroups)
            if (n.group == g) named = &n;
        if (named) {
            text += "User-agent: " + std::string(named->agent) + "\n";
        } else {
            const std::string name = kAgentNames[g % std::size(kAgentNames)];
            text += "User-agent: " + name + "-" + std::to_string(g) + "\n";
            if (g % 7 == 0) text += "User-agent: " + name + "-Mobile-" + std::to_string(g) + "\n";
        }
        for (size_t r = 0; r < perGroup; ++r) text += RuleLine(random);
        if (changed && named && g == 300) text += "Allow: /category-3/\nDisallow: /cart/\n";
        if (changed && named && g == 500) text += "Disallow: /\n";
    }
    text += "\nUser-agent: *\nDisallow: /cart/\nDisallow: /checkout/\nDisallow: /account/\n";
    for (int r = 0; r < 300; ++r) {
        const std::string line = RuleLine(random);
        // The new file drops the rules of one category and closes another.
        if (changed && line.find("/category-12/") != std::string::npos) continue;
        text += line;
    }
    if (changed) text += "Disallow: /category-7/\nDisallow: /*.pdf$\n";
    return text;
}

std::vector<std::string> Addresses(int count) {
    std::mt19937 random(42);
    std::vector<std::string> addresses;
    addresses.reserve(count);
    for (int i = 0; i < count; ++i) {
        std::string address = "https://www.example.com";
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);
        if (kind == 0) {
            address +=
                "/caf%c3%a9/" + Number(random, 50) + "/menu-" + Number(random, 100) + ".html";
        } else if (kind == 1) {
            address += "/search?q=" + Number(random, 1000) + "&page=" + Number(random, 9);
        } else {
            address += "/category-" + Number(random, 60) + "/sub-" + Number(random, 40) + "/item-" +
                       Number(random, 5000) + (kind == 2 ? ".pdf" : ".html");
            if (kind == 3) address += "?sort=price&sessionid=" + Number(random, 100000);
            if (kind == 4) address += "?colour=r%C3%B6d";
        }
        addresses.push_back(std::move(address));
    }
    return addresses;
}

struct Site {
    std::string oldText = RobotsText(false);
    std::string newText = RobotsText(true);
    std::vector<std::string> addresses = Addresses(kAddresses);
};

const Site& TheSite() {
    static const Site site;
    return site;
}

// The processor time of one compiled check, and what it found.
double g_compiledSeconds = 0;
size_t g_compiledChanged = 0, g_compiledStill = 0;

double ProcessorSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

void BM_ImpactCompiled(benchmark::State& state) {
    const Site& site = TheSite();
    size_t changed = 0, still = 0;
    double seconds = 1e9;
    for (auto _ : state) {
        const double start = ProcessorSeconds();
        const CRobotsImpact impact(site.oldText, site.newText, kCrawlers);
        const ImpactReport report = impact.Report(site.addresses);
        seconds = std::min(seconds, ProcessorSeconds() - start);
        changed = still = 0;
        for (const CrawlerImpact& crawler : report.crawlers) {
            changed += crawler.newlyDisallowed.count + crawler.newlyAllowed.count;
            still += crawler.stillDisallowed.count;
        }
        benchmark::DoNotOptimize(changed);
    }
    g_compiledSeconds = seconds;
    g_compiledChanged = changed;
    g_compiledStill = still;
    state.counters["KiB"] = static_cast<double>(site.oldText.size()) / 1024;
    state.counters["changed"] = static_cast<double>(changed);
    state.counters["still_disallowed"] = static_cast<double>(still);
    state.counters["cpu_ms"] = g_compiledSeconds * 1000;
    state.counters["answers_per_s"] = kAddresses * kCrawlers.size() / g_compiledSeconds;
}

void BM_ImpactPlainScan(benchmark::State& state) {
    const Site& site = TheSite();
    size_t changed = 0, still = 0;
    double seconds = 1e9;
    for (auto _ : state) {
        const double start = ProcessorSeconds();
        const CRobotsMatcher before(site.oldText), after(site.newText);
        changed = still = 0;
        for (int u = 0; u < kAddresses; ++u)
            for (const std::string& crawler : kCrawlers) {
                const bool was = before.TestByScan(crawler, site.addresses[u]).allowed;
                const bool is = after.TestByScan(crawler, site.addresses[u]).allowed;
                changed += was != is;
                still += !was && !is;
            }
        seconds = std::min(seconds, ProcessorSeconds() - start);
        benchmark::DoNotOptimize(changed);
    }
    state.counters["changed"] = static_cast<double>(changed);
    state.counters["still_disallowed"] = static_cast<double>(still);
    state.counters["cpu_ms"] = seconds * 1000;
    state.counters["answers_per_s"] = kAddresses * kCrawlers.size() / seconds;
    if (g_compiledSeconds > 0)
        state.counters["times_faster_compiled"] = seconds / g_compiledSeconds;
}

// Both texts read into matchers: the part that both ways share.
void BM_ReadBothTexts(benchmark::State& state) {
    const Site& site = TheSite();
    for (auto _ : state) {
        const CRobotsMatcher before(site.oldText), after(site.newText);
        benchmark::DoNotOptimize(&before);
        benchmark::DoNotOptimize(&after);
    }
}

BENCHMARK(BM_ReadBothTexts)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImpactCompiled)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_ImpactPlainScan)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
