/*
 * Checks how a change of robots rules affects a site's pages. It reads an old and a new version of
 * the rules, each given as text, as a file or fetched from a live site. It collects page addresses
 * from the sitemaps the rules name, from one given sitemap, or from a file of addresses. It then
 * gives both texts, the addresses and the user agents to CRobotsImpact for a report.
 * RunImpactCheck takes these steps in order, stops at the first failure with what it has gathered
 * so far in the result, and checks the cancel flag after each long step.
 */
#include "web/impact_check.h"

#include <cerrno>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/strings.h"
#include "rules/robots_directives.h"

namespace {

// The text of one version, or why it cannot be had.
Result<std::string> ReadRules(const ImpactRulesSource& source, const RobotsFetchOptions& options,
                              const std::atomic<bool>& cancel) {
    // Text comes back as given. A file failure quotes the system error, and a live-site failure
    // passes on FetchRobotsTxt's status unchanged.
    switch (source.kind) {
    case ImpactRulesSource::Kind::Text:
        return source.value;
    case ImpactRulesSource::Kind::File: {
        std::string text;
        // The path goes through EscapeControls, so control characters in a file name cannot garble
        // the message.
        if (!ReadWholeFile(source.value, text))
            return Status::Failure(errno, "The file " + EscapeControls(source.value) +
                                              " cannot be read: " + std::strerror(errno) + ".");
        return text;
    }
    case ImpactRulesSource::Kind::LiveSite: {
        Result<FetchedRobots> fetched = FetchRobotsTxt(source.value, options, cancel);
        if (!fetched) return fetched.status();
        return std::move(fetched->body);
    }
    }
    // Reached only for a kind outside the enum, and gives empty rules.
    return std::string();
}

// The notes are moved out of read, and each file error becomes a "source: text" note after them.
// filesRead adds up across calls.
void TakeNotes(SitemapReadResult& read, ImpactCheckResult& result) {
    for (std::string& note : read.notes) result.notes.push_back(std::move(note));
    for (const SitemapFileError& error : read.errors)
        result.notes.push_back(error.source + ": " + error.text);
    result.filesRead += read.filesRead;
}

}  // namespace

// Only Sitemap lines count; the name is compared without case and an empty value is skipped.
// Repeats are kept once, in their first order. Example: "Sitemap: a", "sitemap: a", "SITEMAP: b"
// give [a, b].
std::vector<std::string> SitemapAddresses(std::string_view robotsText) {
    std::vector<std::string> addresses;
    for (const RobotsDirective& directive : ReadRobotsDirectives(robotsText)) {
        if (directive.kind != RobotsDirective::Kind::Other ||
            !EqualsNoCase(directive.name, "sitemap") || directive.value.empty())
            continue;
        std::string address(directive.value);
        bool seen = false;
        // Addresses are compared exactly, so two that differ only in case are both kept.
        for (const std::string& known : addresses) seen = seen || known == address;
        if (!seen) addresses.push_back(std::move(address));
    }
    return addresses;
}

ImpactCheckResult RunImpactCheck(const ImpactCheckRequest& request,
                                 const std::atomic<bool>& cancel,
                                 const SitemapProgressFn& progress) {
    ImpactCheckResult result;
    // Every cancellation goes through here, so it is always reported with kFetchCancelled and the
    // same words, and whatever was already read stays in the result.
    const auto stopped = [&] {
        result.cancelled = true;
        result.status = Status::Failure(kFetchCancelled, "The check was cancelled.");
        return result;
    };
    // Each version read in turn; a failure names the one that could not be had.
    const auto readRules = [&](const ImpactRulesSource& source, const char* which, std::string& text) {
        Result<std::string> rules = ReadRules(source, request.fetchOptions, cancel);
        // Cancel is checked before the failure, so a read cut short by cancelling reports the
        // cancellation and not the fetch error it caused.
        if (cancel) return false;
        if (!rules) {
            result.status = Status::Failure(rules.status().code(), std::string("The ") + which +
                                                                       " rules cannot be read. " +
                                                                       rules.status().text());
            return false;
        }
        text = std::move(*rules);
        return true;
    };
    // The new rules are not read when the old ones fail.
    if (!readRules(request.oldRules, "old", result.oldText) ||
        !readRules(request.newRules, "new", result.newText))
        return cancel ? stopped() : result;

    SitemapReadResult read;
    switch (request.urls.kind) {
    case ImpactUrlSource::Kind::SitemapLines:
        // The new rules' Sitemap lines come first; the old rules' lines are used only when the new
        // ones name none.
        result.sitemaps = SitemapAddresses(result.newText);
        if (result.sitemaps.empty()) result.sitemaps = SitemapAddresses(result.oldText);
        if (result.sitemaps.empty()) {
            result.status = Status::Failure(
                0, "Neither version of the rules has a Sitemap line: give the address of a "
                   "sitemap or a file of addresses.");
            return result;
        }
        read = ReadSitemaps(result.sitemaps, request.sitemapOptions, cancel, progress);
        break;
    case ImpactUrlSource::Kind::SitemapAddress:
        result.sitemaps = {Trim(request.urls.value)};
        read = ReadSitemaps(result.sitemaps, request.sitemapOptions, cancel, progress);
        break;
    case ImpactUrlSource::Kind::File:
        read = ReadSitemapFile(request.urls.value, request.sitemapOptions, cancel, progress);
        break;
    }
    // Checked before the addresses are taken, so a cancelled read leaves result.urls empty.
    if (read.cancelled || cancel) return stopped();
    result.urls = std::move(read.urls);
    TakeNotes(read, result);
    if (result.urls.empty()) {
        std::string why = "No page addresses were found";
        // Example: a first note of "s.xml: 404" gives "No page addresses were found: s.xml: 404."
        // A full stop is added only when the text does not already end with one.
        if (!result.notes.empty()) why += ": " + result.notes.front();
        result.status = Status::Failure(0, why + (why.back() == '.' ? "" : "."));
        return result;
    }
    // An empty agent list means defaults taken from the new rules and the aiCrawlers choice.
    const std::vector<std::string> agents =
        request.agents.empty() ? DefaultImpactAgents(result.newText, request.aiCrawlers)
                               : request.agents;
    auto impact = std::make_shared<CRobotsImpact>(result.oldText, result.newText, agents);
    // Rules the program holds are not seen by their line numbers.
    impact->NameLinesByText(request.oldRules.kind == ImpactRulesSource::Kind::Text,
                            request.newRules.kind == ImpactRulesSource::Kind::Text);
    // The report is made before impact is moved into the result; the shared pointer keeps the
    // analysis alive for whoever holds the result.
    result.report = impact->Report(result.urls);
    result.impact = std::move(impact);
    return result;
}
