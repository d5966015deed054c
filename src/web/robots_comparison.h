#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The differences between two robots.txt files as crawlers read them (RFC 9309), rules rather
// than text: the live file of a site and the one the document would upload.
//
// What counts: per user agent (matched without regard to case, as crawlers match them; groups
// that name one agent count together), the set of its rule lines, each as its field name without
// regard to case and its value as written ("disallow: /x" is "Disallow: /x"); the lines before
// the first User-agent line; the Sitemap and Host lines, wherever they stand. What does not:
// comments, blank lines, lines without ":", the order of lines and a line written twice.
struct RobotsComparison {
    // The agents whose rules differ in one and the same way (a group of several agents usually
    // does), or the lines before the first User-agent line.
    struct Section {
        // As the live file spells them, else as the document does; empty for the lines before
        // the first group.
        std::vector<std::string> agents;
        bool outside = false;
        bool inLive = false;
        bool inDocument = false;
        std::vector<std::string> onlyLive;      // "Disallow: /x", in file order
        std::vector<std::string> onlyDocument;  // the same, in the document's order
    };

    // At most this many agent names and differing lines are kept: a live file of 500 KiB can
    // name thousands of agents for thousands of rules, more than anyone reads.
    static constexpr size_t kMaxLines = 5000;
    static constexpr const char* kMatches = "The live file matches your document.";

    std::vector<Section> sections;  // the lines outside every group first, then in file order
    std::vector<std::string> siteLinesOnlyLive;  // Sitemap and Host lines
    std::vector<std::string> siteLinesOnlyDocument;
    // More differences were found than kMaxLines: the rest is not listed.
    bool cut = false;

    bool Matches() const {
        return sections.empty() && siteLinesOnlyLive.empty() && siteLinesOnlyDocument.empty() &&
               !cut;
    }
    // The differences as lines for the user to read; kMatches alone when there is none.
    // other: what the first file compared is called ("the live file", "this version").
    std::vector<std::string> ReportLines(std::string_view other = "the live file") const;
};

RobotsComparison CompareRobots(std::string_view live, std::string_view document);
