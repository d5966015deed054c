#pragma once

#include <string>
#include <vector>

// The answer to "may this crawler fetch this address?" and what decided it, with the texts that
// the URL tester and the command line show.
struct RobotsVerdict {
    enum class Reason {
        RobotsTxt,  // /robots.txt itself, which is always allowed
        NoGroup,    // no group names the crawler and there is no "*" group
        NoRule,     // a group applies, but none of its rules matches the path
        Rule,       // the longest matching rule decided
    };
    // A User-agent line of a group that applied.
    struct AgentLine {
        std::string agent;  // as written
        int line = 0;
    };

    bool allowed = true;
    Reason reason = Reason::NoGroup;
    // Every group that names the crawler, merged as crawlers merge them.
    std::vector<AgentLine> groups;
    // The deciding rule when reason is Rule.
    bool ruleAllows = false;
    std::string rulePath;  // as written, comment removed
    int ruleLine = 0;
    AgentLine ruleGroup;   // the User-agent line of the deciding rule's group

    // "Allowed" or "Disallowed".
    std::string AnswerText() const;
    // "User-agent: Googlebot (line 3)", the groups joined by "; ", or "no group applies: allowed".
    std::string GroupText() const;
    // "line 9: Disallow: /private/", or why no line decided.
    std::string RuleText() const;

    // The same without line numbers, for a text the user does not see as it is read (the
    // document's, with its header): "User-agent: Googlebot", the groups joined by "; ".
    std::string GroupNames() const;
    // "Disallow: /drafts/ in the group of User-agent: *", or why no line decided.
    std::string RuleInGroupText() const;
};
