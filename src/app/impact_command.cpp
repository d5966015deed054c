/*
 * Carries out --impact. Impact separates the three paths from the --agent names and reads OLD and
 * NEW. Any web address, or a file that looks like a sitemap, goes through the injectable
 * readSitemap; any other file is read as a plain address list. It then compares both texts per
 * address and crawler, prints each change and ends with a verdict line. ProgramImpactSources
 * supplies the program's sitemap reader and the shipped AI crawler list.
 */
#include "app/impact_command.h"

#include <atomic>
#include <string_view>

#include "app/command_line.h"
#include "platform/atomic_file.h"
#include "platform/program_directory.h"
#include "platform/strings.h"
#include "robotdb/ai_crawler_list.h"
#include "rules/robots_impact.h"
#include "web/sitemap_reader.h"

namespace command_line {

namespace {

bool ReadFile(const std::string& path, std::string& text, std::ostream& err) {
    if (ReadWholeFile(path, text)) return true;
    err << "vantor: cannot read " << EscapeControls(path) << "\n";
    return false;
}

bool IsWebAddress(const std::string& argument) {
    return argument.starts_with("http://") || argument.starts_with("https://");
}

// A sitemap file rather than a list of addresses: XML, or gzip by its magic bytes.
bool LooksLikeSitemap(std::string_view text) {
    if (text.starts_with("\x1f\x8b")) return true;
    // Leading blanks and the byte-order-mark bytes are skipped. For example, "\n<urlset" gives
    // first = 1 and '<', while an empty or all-blank list gives npos and is read as a plain list.
    const size_t first = text.find_first_not_of(" \t\r\n\xef\xbb\xbf");
    return first != std::string_view::npos && text[first] == '<';
}

}  // namespace

bool ReadSitemap(const std::string& source, std::vector<std::string>& urls,
                 std::vector<std::string>& notes, std::string& error) {
    // Stays false; the command line has no way to stop a read part way.
    const std::atomic<bool> cancel{false};
    const SitemapReadOptions options;
    SitemapReadResult read = IsWebAddress(source) ? ReadSitemaps({source}, options, cancel)
                                                  : ReadSitemapFile(source, options, cancel);
    // Notes and addresses are handed back even when reading fails, so the caller can print the
    // notes before the error.
    notes = std::move(read.notes);
    urls = std::move(read.urls);
    // A sitemap that cannot be read leaves the check incomplete: that is an error, not a note.
    for (const SitemapFileError& failure : read.errors)
        error += (error.empty() ? "" : "; ") + failure.source + ": " + failure.text;
    // Errors are joined with "; ", so two failures give "a: x; b: y". A read with no errors and no
    // addresses still fails, so an empty sitemap cannot pass as "no changes".
    if (error.empty() && urls.empty()) error = "no page addresses were found";
    return error.empty();
}

ImpactSources ProgramImpactSources() {
    ImpactSources sources;
    sources.readSitemap = ReadSitemap;
    sources.aiCrawlers = [] {
        // The shipped copy, not the user's data folder, which the command line never creates.
        const std::string executable = GetExecutableDirectory();
        CAiCrawlerList::Loaded loaded = CAiCrawlerList::Load(executable);
        // Beside the executable first, then the install's share/vantor folder one level up; if
        // that fails too, the second result is used as it is.
        if (!loaded.error.empty()) loaded = CAiCrawlerList::Load(executable + "../share/vantor/");
        std::vector<std::string> tokens;
        for (const CAiCrawlerList::Crawler& crawler : loaded.crawlers)
            tokens.push_back(crawler.agent);
        return tokens;
    };
    return sources;
}

std::optional<int> Impact(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err, const ImpactSources& sources) {
    std::vector<std::string> files;
    std::vector<std::string> agents;
    for (size_t i = 1; i < args.size(); ++i) {
        // --agent takes the next argument even when it begins with "--". A final --agent with
        // nothing after it falls to the next branch and rejects the arguments.
        if (args[i] == "--agent" && i + 1 < args.size()) {
            agents.push_back(args[++i]);
        } else if (args[i].starts_with("--")) {
            return std::nullopt;
        } else {
            files.push_back(args[i]);
        }
    }
    // Exactly OLD, NEW and URLS, in that order, mixed in any way with the --agent pairs.
    if (files.size() != 3) return std::nullopt;

    std::string oldText, newText;
    // When OLD cannot be read, NEW is not tried, so only one error line is printed.
    if (!ReadFile(files[0], oldText, err) || !ReadFile(files[1], newText, err)) return kUnusable;
    std::vector<std::string> urls;
    std::string list;
    const bool web = IsWebAddress(files[2]);
    // A web address is never opened as a local file, and list stays empty for it.
    if (!web && !ReadFile(files[2], list, err)) return kUnusable;
    if (web || LooksLikeSitemap(list)) {
        std::vector<std::string> notes;
        std::string error;
        const bool read =
            sources.readSitemap && sources.readSitemap(files[2], urls, notes, error);
        for (const std::string& note : notes) err << "vantor: " << EscapeControls(note) << "\n";
        if (!read) {
            err << "vantor: " << EscapeControls(files[2]) << ": " << EscapeControls(error) << "\n";
            return kUnusable;
        }
    } else {
        urls = ReadUrlList(list);
    }
    if (agents.empty())
        agents = DefaultImpactAgents(
            newText, sources.aiCrawlers ? sources.aiCrawlers() : std::vector<std::string>());

    const CRobotsImpact impact(oldText, newText, agents);
    // The counts of the verdict line; the lists are the lines printed.
    ImpactReport report;
    report.urls = urls.size();
    // One entry per crawler in the order of impact.Agents(), so row.agent indexes report.crawlers
    // directly.
    for (const std::string& agent : impact.Agents()) report.crawlers.push_back({agent, {}, {}, {}});
    impact.ForEachRow(urls, [&](const ImpactRow& row) {
        CrawlerImpact& crawler = report.crawlers[row.agent];
        // Still-disallowed rows are counted for the verdict but print no line.
        if (row.change == ImpactChange::StillDisallowed) {
            ++crawler.stillDisallowed.count;
            return;
        }
        ++(row.change == ImpactChange::NewlyDisallowed ? crawler.newlyDisallowed
                                                       : crawler.newlyAllowed)
              .count;
        // Tab-separated, so that scripts can cut the fields apart; text from the files or the
        // command line never reaches the terminal raw.
        out << ImpactChangeName(row.change) << '\t' << EscapeControls(crawler.agent) << '\t'
            << EscapeControls(urls[row.url]) << '\t' << EscapeControls(impact.NewRuleText(row))
            << '\n';
    });
    out << EscapeControls(report.VerdictText()) << '\n';
    // The verdict line is printed either way; only the exit status tells the two outcomes apart.
    return report.Changes() ? kChanged : kNoChange;
}

}  // namespace command_line
