#pragma once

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
    // One user agent, or the lines before the first group, that differs.
    struct Agent {
        std::string name;      // as the live file spells it, else as the document does
        bool outside = false;  // the lines before the first User-agent line, not an agent
        bool inLive = false;
        bool inDocument = false;
        std::vector<std::string> onlyLive;      // "Disallow: /x", in file order
        std::vector<std::string> onlyDocument;  // the same, in the document's order
    };

    std::vector<Agent> agents;  // the lines outside every group first, then in file order
    std::vector<std::string> siteLinesOnlyLive;  // Sitemap and Host lines
    std::vector<std::string> siteLinesOnlyDocument;

    static constexpr const char* kMatches = "The live file matches your document.";

    bool Matches() const {
        return agents.empty() && siteLinesOnlyLive.empty() && siteLinesOnlyDocument.empty();
    }
    // The differences as lines for the user to read; kMatches alone when there is none.
    std::vector<std::string> ReportLines() const;
};

RobotsComparison CompareRobots(std::string_view live, std::string_view document);
