#pragma once

#include <span>
#include <string_view>
#include <vector>

// One line of a robots.txt that the editor keeps: its value and its line number (from 1).
struct RobotsLine {
    std::string_view value;
    int line = 0;
};

// A group of a robots.txt: the user agents of consecutive User-agent lines and the Disallow
// lines that follow them, in file order.
struct RobotsGroup {
    std::span<const RobotsLine> agents;     // trimmed
    std::span<const RobotsLine> disallows;  // the text after the first ":", as written
};

// The groups of a robots.txt text. The lines of all groups are kept in one array, each group's
// agents followed by its Disallow lines; the values are views into the text.
struct ParsedRobots {
    std::vector<RobotsLine> lines;
    std::vector<RobotsGroup> groups;
};

// Reads a robots.txt text. Only User-agent and Disallow lines count (and Allow, which ends a run
// of agents); comments and other lines are skipped. Consecutive User-agent lines form one group;
// a rule line ends the run of agents, so the next User-agent line starts a new group. Disallow
// lines before the first User-agent line belong to no group. Lines end at LF, CR LF or a lone
// CR; a byte-order mark at the start is skipped.
ParsedRobots ParseRobotsTxt(std::string_view text);
