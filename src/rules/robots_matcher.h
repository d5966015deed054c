#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rules/robots_verdict.h"

// Answers whether a crawler may fetch an address under a robots.txt, as RFC 9309 says: the
// crawler's groups (or the "*" group) merged, the longest matching path decides, Allow wins a
// tie. Built once from the text, it answers any number of questions.
class CRobotsMatcher final {
public:
    explicit CRobotsMatcher(std::string_view robotsText);

    // agent: the crawler's name, of which its product token counts; address: a full URL
    // ("https://host/path?query") or a path ("/path").
    RobotsVerdict Test(std::string_view agent, std::string_view address) const;

    // The path, parameters and query of an address, without its fragment; "/" when it has none.
    static std::string PathOfAddress(std::string_view address);
    // A path or rule brought to the one form in which they are compared: octets outside ASCII and
    // controls percent-encoded, unreserved characters decoded, hex digits in upper case.
    static std::string NormalizePath(std::string_view path);
    // Whether a normalized rule pattern ("*" any run of octets, a final "$" the end) matches the
    // start of a normalized path.
    static bool PatternMatches(std::string_view pattern, std::string_view path);

private:
    struct Rule {
        bool allow = false;
        std::string pattern;  // normalized
        std::string path;     // as written
        int line = 0;
    };
    struct Group {
        std::vector<RobotsVerdict::AgentLine> agents;
        std::vector<std::string> tokens;  // lower case, one per agent
        std::vector<Rule> rules;
    };

    std::vector<Group> m_groups;
    // Groups by the lower-case product token of their agents; "*" among them.
    std::unordered_map<std::string, std::vector<size_t>> m_byToken;
};
