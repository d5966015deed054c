#include "app/impact_command.h"

#include "app/command_line.h"
#include "platform/atomic_file.h"
#include "platform/program_directory.h"
#include "platform/strings.h"
#include "robotdb/ai_crawler_list.h"
#include "rules/robots_impact.h"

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

}  // namespace

bool ReadSitemap(const std::string&, std::vector<std::string>&, std::string& error) {
    error = "Reading sitemaps from the command line needs the sitemap reader";
    return false;
}

ImpactSources ProgramImpactSources() {
    ImpactSources sources;
    sources.readSitemap = ReadSitemap;
    sources.aiCrawlers = [] {
        // The shipped copy, not the user's data folder, which the command line never creates.
        const std::string executable = GetExecutableDirectory();
        CAiCrawlerList::Loaded loaded = CAiCrawlerList::Load(executable);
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
        if (args[i] == "--agent" && i + 1 < args.size()) {
            agents.push_back(args[++i]);
        } else if (args[i].starts_with("--")) {
            return std::nullopt;
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 3) return std::nullopt;

    std::string oldText, newText;
    if (!ReadFile(files[0], oldText, err) || !ReadFile(files[1], newText, err)) return kUnusable;
    std::vector<std::string> urls;
    if (IsWebAddress(files[2])) {
        std::string error;
        if (!sources.readSitemap || !sources.readSitemap(files[2], urls, error)) {
            err << "vantor: " << EscapeControls(files[2]) << ": " << EscapeControls(error) << "\n";
            return kUnusable;
        }
    } else {
        std::string list;
        if (!ReadFile(files[2], list, err)) return kUnusable;
        urls = ReadUrlList(list);
    }
    if (agents.empty())
        agents = DefaultImpactAgents(
            newText, sources.aiCrawlers ? sources.aiCrawlers() : std::vector<std::string>());

    const CRobotsImpact impact(oldText, newText, agents);
    // The counts of the verdict line; the lists are the lines printed.
    ImpactReport report;
    report.urls = urls.size();
    for (const std::string& agent : impact.Agents()) report.crawlers.push_back({agent, {}, {}, {}});
    impact.ForEachRow(urls, [&](const ImpactRow& row) {
        CrawlerImpact& crawler = report.crawlers[row.agent];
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
    return report.Changes() ? kChanged : kNoChange;
}

}  // namespace command_line
