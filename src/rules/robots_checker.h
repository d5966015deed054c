#pragma once

#include <string>
#include <string_view>
#include <vector>

// A problem of a robots.txt that crawlers would trip over, at its line.
struct RobotsFinding {
    int line = 0;  // from 1
    std::string problem;

    // "Line 7: ...", as a status line or the command line shows it.
    std::string Text() const { return "Line " + std::to_string(line) + ": " + problem; }
};

// Files larger than this may be read only up to here: RFC 9309 asks crawlers to read at least
// 500 KiB.
inline constexpr size_t kRobotsReadLimit = 500 * 1024;

// Checks the bytes of a robots.txt file as crawlers read them: rule paths that do not begin with
// "/" or "*", a file beyond kRobotsReadLimit, a crawler named by several groups (which crawlers
// merge), rules before the first User-agent line, bytes that are not UTF-8, lines whose
// directive no crawler knows, lines that only Google's leniency reads (no ":", a misspelt name),
// and user agents with a blank, of which crawlers match only the product token. In line order;
// empty for a clean file.
std::vector<RobotsFinding> CheckRobotsText(std::string_view bytes);
