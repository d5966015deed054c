#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rules/robots_verdict.h"

// Answers whether a crawler may fetch an address under a robots.txt, as RFC 9309 says: the
// crawler's groups (or the "*" group) merged, the longest matching path decides, Allow wins a
// tie. Built once from the text, it answers any number of questions.
//
// The rules of a crawler's merged groups are compiled on its first question into a tree of the
// literal starts of their patterns (the text before the first "*" or a final "$"), so that an
// answer costs a walk along the path, whatever the number of rules; a pattern with "*" is tried
// only when the path holds its literal start. The compiled rules are kept and shared by every
// later question for a crawler of the same product token.
class CRobotsMatcher final {
    struct CompiledRules;

public:
    explicit CRobotsMatcher(std::string_view robotsText);
    ~CRobotsMatcher();
    CRobotsMatcher(CRobotsMatcher&&) noexcept;
    CRobotsMatcher& operator=(CRobotsMatcher&&) noexcept;

    // What decided the answer for one path, small enough to compare answers without building a
    // verdict.
    struct Decision {
        int32_t rule = -1;  // the deciding rule when reason is Rule, within its compiled rules
        RobotsVerdict::Reason reason = RobotsVerdict::Reason::NoGroup;
        bool allowed = true;
    };

    // An address in the form rules are compared with (NormalizeAddress), with what the compiled
    // rules want to know of it; made once, it is asked about for any number of crawlers.
    class Path final {
    public:
        Path() = default;
        explicit Path(std::string_view address) { Assign(address); }
        // Reuses the buffer of the address before.
        void Assign(std::string_view address);
        std::string_view Text() const { return m_text; }

    private:
        friend class CRobotsMatcher;
        std::string m_text;
        uint64_t m_bytes[2] = {};  // the bytes it holds, all ASCII after normalizing
    };

    // The rules that apply to one crawler, found and compiled once, answering many addresses.
    // Valid as long as the matcher it came from, which must not be moved meanwhile. Answers from
    // several threads at once are safe.
    class Compiled final {
    public:
        RobotsVerdict Test(std::string_view address) const;
        Decision Decide(const Path& path) const;
        // The full verdict for a decision of this crawler.
        RobotsVerdict Verdict(const Decision& decision) const;
        // Its RuleText alone, without the groups.
        std::string RuleText(const Decision& decision) const;
        // Whether other holds the same rules in the same order (wherever their lines are), so
        // that both decide every path alike, with decisions that either can explain.
        bool SameRules(const Compiled& other) const;

    private:
        friend class CRobotsMatcher;
        explicit Compiled(const CompiledRules* rules) : m_rules(rules) {}
        const CompiledRules* m_rules;  // null when no group applies
    };

    // agent: the crawler's name, of which its product token counts.
    Compiled ForAgent(std::string_view agent) const;

    // agent: as for ForAgent; address: a full URL ("https://host/path?query") or a path ("/path").
    RobotsVerdict Test(std::string_view agent, std::string_view address) const;
    // The same answer found the plain way, each rule of the crawler's groups tried in turn: what
    // the compiled rules must always agree with.
    RobotsVerdict TestByScan(std::string_view agent, std::string_view address) const;

    // The path, parameters and query of an address, without its fragment; "/" when it has none.
    static std::string PathOfAddress(std::string_view address);
    // A path or rule brought to the one form in which they are compared: octets outside ASCII and
    // controls percent-encoded, unreserved characters decoded, hex digits in upper case.
    static std::string NormalizePath(std::string_view path);
    // NormalizePath(PathOfAddress(address)) into out, reusing its buffer.
    static void NormalizeAddress(std::string_view address, std::string& out);
    // Whether a normalized rule pattern ("*" any run of octets, a final "$" the end) matches the
    // start of a normalized path.
    static bool PatternMatches(std::string_view pattern, std::string_view path);

private:
    // Its texts point into the matcher's own copy of the robots.txt, or for a pattern that
    // normalizing changes, into its patterns: a large file's rules cost no allocation each.
    struct Rule {
        bool allow = false;
        std::string_view pattern;  // normalized
        std::string_view path;     // as written
        int line = 0;
    };
    struct Group {
        std::vector<RobotsVerdict::AgentLine> agents;
        std::vector<std::string> tokens;  // lower case, one per agent
        std::vector<Rule> rules;
    };
    struct Cache;

    // The groups of a lower-case product token, or of "*" when none names it; null for none.
    // token becomes the token whose groups were found.
    const std::vector<size_t>* GroupsOf(std::string& token) const;
    // The agent line of a group that names token.
    const RobotsVerdict::AgentLine& AgentLineOf(const Group& group, std::string_view token) const;

    // Held where a move of the matcher leaves them, for the rules that point into them.
    std::unique_ptr<const std::string> m_text;
    std::unique_ptr<const std::string> m_patterns;  // those that differ from their path
    std::vector<Group> m_groups;
    // Groups by the lower-case product token of their agents; "*" among them.
    std::unordered_map<std::string, std::vector<size_t>> m_byToken;
    // The compiled rules of every token asked for so far.
    std::unique_ptr<Cache> m_cache;
};
