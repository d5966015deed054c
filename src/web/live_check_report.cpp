/*
 * Turns a fetch outcome into report lines: the failure text alone, or the address read (with the
 * first redirect when there was one), a note when the file was cut, a blank line, then
 * CompareRobots's lines for the live body against the document.
 */
#include "web/live_check_report.h"

#include "web/robots_comparison.h"

std::vector<std::string> LiveCheckReport(const Result<FetchedRobots>& fetched,
                                         std::string_view documentText) {
    if (!fetched) return {fetched.status().text()};
    std::vector<std::string> lines;
    if (fetched->redirectedFrom.empty())
        lines.push_back("Read " + fetched->url + ".");
    else
        lines.push_back("Read " + fetched->url + ", redirected from " +
                        fetched->redirectedFrom.front() + ".");
    // The size in KiB is the body kept, rounded down: a body of 512000 bytes gives 500.
    if (fetched->truncated)
        lines.push_back("The live file is larger than " +
                        std::to_string(fetched->body.size() / 1024) + " KiB: only its first " +
                        std::to_string(fetched->body.size() / 1024) +
                        " KiB were read, as crawlers read it.");
    lines.emplace_back();
    for (std::string& line : CompareRobots(fetched->body, documentText).ReportLines())
        lines.push_back(std::move(line));
    return lines;
}
