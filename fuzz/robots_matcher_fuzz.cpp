// URL tester and checker: the input, cut at NUL bytes, is a robots.txt, a crawler's name and
// addresses. Every answer names a rule line of the file that really matches, the compiled rules
// answer as the plain scan of every rule does, the wildcard matching agrees with a plain search
// of every way to match, the normal form of a path is settled after one pass, /robots.txt is
// always allowed, and the checker's findings lie within the file, in line order.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "rules/robots_checker.h"
#include "rules/robots_directives.h"
#include "rules/robots_matcher.h"

namespace {

// Every way a pattern can match the start of a path (or all of it, with a final "$"), tried one
// pattern octet at a time over all reachable path positions.
bool ReferenceMatches(std::string_view pattern, std::string_view path) {
    const bool anchored = !pattern.empty() && pattern.back() == '$';
    if (anchored) pattern.remove_suffix(1);
    std::vector<char> reach(path.size() + 1, 0);
    reach[0] = 1;
    for (const char c : pattern) {
        std::vector<char> next(path.size() + 1, 0);
        if (c == '*') {
            char any = 0;
            for (size_t j = 0; j <= path.size(); ++j) next[j] = any = any || reach[j];
        } else {
            for (size_t j = 0; j < path.size(); ++j) next[j + 1] = reach[j] && path[j] == c;
        }
        reach.swap(next);
    }
    if (anchored) return reach[path.size()];
    return std::find(reach.begin(), reach.end(), 1) != reach.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string_view> parts =
        fuzz::SplitAtNul(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string_view robots = parts.empty() ? std::string_view() : parts[0];
    const std::string_view agent = parts.size() > 1 ? parts[1] : std::string_view("bot");

    const std::vector<RobotsDirective> directives = ReadRobotsDirectives(robots);
    const CRobotsMatcher matcher(robots);
    FUZZ_CHECK(matcher.Test(agent, "/robots.txt").allowed);

    for (size_t i = 2; i < std::max<size_t>(parts.size(), 3); ++i) {
        const std::string_view address = i < parts.size() ? parts[i] : std::string_view("/");
        const std::string path =
            CRobotsMatcher::NormalizePath(CRobotsMatcher::PathOfAddress(address));
        FUZZ_CHECK(!path.empty() && path.front() == '/');
        FUZZ_CHECK(CRobotsMatcher::NormalizePath(path) == path);

        const RobotsVerdict verdict = matcher.Test(agent, address);
        // The compiled rules decide as the plain scan of every rule does.
        const RobotsVerdict scanned = matcher.TestByScan(agent, address);
        FUZZ_CHECK(verdict.reason == scanned.reason && verdict.allowed == scanned.allowed &&
                   verdict.ruleLine == scanned.ruleLine &&
                   verdict.ruleGroup.line == scanned.ruleGroup.line);
        if (verdict.reason != RobotsVerdict::Reason::Rule) {
            FUZZ_CHECK(verdict.allowed);
            continue;
        }
        FUZZ_CHECK(!verdict.groups.empty());
        FUZZ_CHECK(verdict.allowed == verdict.ruleAllows);
        const auto rule =
            std::find_if(directives.begin(), directives.end(),
                         [&](const RobotsDirective& d) { return d.line == verdict.ruleLine; });
        FUZZ_CHECK(rule != directives.end());
        FUZZ_CHECK(rule->kind == (verdict.ruleAllows ? RobotsDirective::Kind::Allow
                                                     : RobotsDirective::Kind::Disallow));
        FUZZ_CHECK(rule->value == verdict.rulePath);
        FUZZ_CHECK(ReferenceMatches(CRobotsMatcher::NormalizePath(rule->value), path));
    }

    // The greedy matcher against the plain search, for every rule of the file and each address.
    for (const RobotsDirective& d : directives) {
        if (d.kind != RobotsDirective::Kind::Allow && d.kind != RobotsDirective::Kind::Disallow)
            continue;
        const std::string pattern = CRobotsMatcher::NormalizePath(d.value);
        for (size_t i = 2; i < parts.size(); ++i) {
            const std::string path =
                CRobotsMatcher::NormalizePath(CRobotsMatcher::PathOfAddress(parts[i]));
            FUZZ_CHECK(CRobotsMatcher::PatternMatches(pattern, path) ==
                       ReferenceMatches(pattern, path));
        }
    }

    int lines = 0;
    ForEachRobotsLine(robots, [&](int number, std::string_view, size_t) { lines = number; });
    int previous = 1;
    for (const RobotsFinding& finding : CheckRobotsText(robots)) {
        FUZZ_CHECK(finding.line >= previous && finding.line <= lines);
        previous = finding.line;
    }
    return 0;
}
