/*
 * Builds the display texts of a RobotsVerdict from its fields: the one-word answer, the applying
 * groups with or without their line numbers, and the deciding rule with or without its group.
 */
#include "rules/robots_verdict.h"

std::string RobotsVerdict::AnswerText() const {
    return allowed ? "Allowed" : "Disallowed";
}

std::string RobotsVerdict::GroupText() const {
    if (groups.empty()) return "no group applies: allowed";
    std::string text;
    for (const AgentLine& group : groups) {
        if (!text.empty()) text += "; ";
        text += "User-agent: " + group.agent + " (line " + std::to_string(group.line) + ")";
    }
    return text;
}

std::string RobotsVerdict::GroupNames() const {
    if (groups.empty()) return "no group applies: allowed";
    std::string text;
    for (const AgentLine& group : groups) {
        if (!text.empty()) text += "; ";
        text += "User-agent: " + group.agent;
    }
    return text;
}

std::string RobotsVerdict::RuleInGroupText() const {
    // Any reason but Rule has no deciding line or group, so both forms share the RuleText wording.
    if (reason != Reason::Rule) return RuleText();
    return std::string(ruleAllows ? "Allow: " : "Disallow: ") + rulePath +
           " in the group of User-agent: " + ruleGroup.agent;
}

std::string RobotsVerdict::RuleText() const {
    switch (reason) {
        case Reason::RobotsTxt:
            return "/robots.txt is always allowed";
        case Reason::NoGroup:
            return "no group applies: allowed";
        case Reason::NoRule:
            return "no rule matches: allowed";
        case Reason::Rule:
            break;
    }
    return "line " + std::to_string(ruleLine) + ": " + (ruleAllows ? "Allow: " : "Disallow: ") +
           rulePath;
}
