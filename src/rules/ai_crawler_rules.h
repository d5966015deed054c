#pragma once

#include <string>
#include <vector>

class CDocument;

// What the AI crawler controls do to the document: which listed agents are blocked, and the
// sections that blocking and unblocking give or take away. The dialog asks the user; this class
// decides and changes the rules through the document's rule store, so that the agent list, the
// show-used filter, the source view and the writer see the result as any other edit.
class CAiCrawlerRules final {
public:
    // An agent's rules in the document.
    enum class State {
        None,         // no rules
        BlockedOnly,  // exactly "Disallow: /" and nothing else
        Blocked,      // "Disallow: /" with other rules
        Other,        // rules, none of them "Disallow: /"
    };

    // What the user answered for an agent that already had rules.
    enum class Existing { Replace, Keep };

    struct Block {
        std::string agent;
        Existing existing = Existing::Keep;  // read only for an agent with rules
    };

    // What Apply did, for the status area.
    struct Outcome {
        int blocked = 0;
        int unblocked = 0;
        // Agents left as they were on un-checking: their rules are more than "Disallow: /".
        std::vector<std::string> kept;
        bool Changed() const { return blocked > 0 || unblocked > 0; }
    };

    // programDirectory: the folder of the robot databases, ending in "/", whose spelling of an
    // agent a new section takes.
    CAiCrawlerRules(CDocument& document, std::string programDirectory);
    CAiCrawlerRules(const CAiCrawlerRules&) = delete;
    CAiCrawlerRules& operator=(const CAiCrawlerRules&) = delete;

    // The agent's rules as the document holds them now, the list being edited included. Letter
    // case does not matter, as it does not to crawlers.
    State StateOf(const std::string& agent);
    // Whether the dialog shows the agent checked: "Disallow: /" is among its rules.
    static bool IsBlocked(State state) {
        return state == State::BlockedOnly || state == State::Blocked;
    }

    // Checked agents get "Disallow: /": an agent without rules a section of its own, one with
    // rules has them replaced by it or keeps them with "Disallow: /" added, as answered.
    // Un-checked agents lose their section when it is exactly "Disallow: /"; any other rules stay.
    // The document is marked modified when anything changed; the change is one step of its undo
    // stack.
    Outcome Apply(const std::vector<Block>& block, const std::vector<std::string>& unblock);

    // The question for a checked agent that already has rules (Yes replaces, No keeps).
    std::string ReplaceQuestion(const std::string& agent);
    // The status lines that tell what Apply did.
    static std::vector<std::string> OutcomeLines(const Outcome& outcome);

private:
    Outcome ApplyNow(const std::vector<Block>& block, const std::vector<std::string>& unblock);

    CDocument& m_document;
    std::string m_programDirectory;
};
