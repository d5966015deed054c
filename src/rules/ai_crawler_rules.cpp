#include "rules/ai_crawler_rules.h"

#include <algorithm>

#include "platform/strings.h"
#include "robotdb/agent_list.h"
#include "robotdb/record_file.h"
#include "robotdb/robot_record.h"
#include "rules/document.h"

namespace {

constexpr std::string_view kRoot = "/";
// A question that listed hundreds of kept lines would not fit on the screen.
constexpr size_t kRulesShown = 8;

}  // namespace

CAiCrawlerRules::CAiCrawlerRules(CDocument& document, std::string programDirectory)
    : m_document(document), m_programDirectory(std::move(programDirectory)) {}

namespace {

// Whether two agents share a section: the session file finds sections without regard to case.
bool SameAgent(const std::string& a, const std::string& b) {
    return !a.empty() && EqualsNoCase(CSessionFile::SectionOf(a), CSessionFile::SectionOf(b));
}

// The robot databases' spelling of agents, the databases read once for all the agents of a change.
class Spellings final {
public:
    explicit Spellings(const std::string& programDirectory)
        : m_programDirectory(programDirectory) {}
    // The agent as the first database that knows it spells it; as given when none does.
    std::string Of(const std::string& agent) {
        if (!m_loaded) {
            for (const int database :
                 {CAgentList::kKnownRobots, CAgentList::kPopularEngines, CAgentList::kUserDefined})
                m_databases[database - 1].Load(
                    CAgentList::DatabaseFile(m_programDirectory, database));
            m_loaded = true;
        }
        for (const CRecordFile& records : m_databases) {
            const int found = records.FindByUserAgent(agent);
            if (found < 0) continue;
            const std::optional<std::string_view> spelling =
                RobotRecord::UserAgentOf(records.GetLineView(found));
            if (spelling && !TrimView(*spelling).empty()) return std::string(TrimView(*spelling));
        }
        return agent;
    }

private:
    const std::string& m_programDirectory;
    CRecordFile m_databases[3];
    bool m_loaded = false;
};

}  // namespace

CAiCrawlerRules::State CAiCrawlerRules::StateOf(const std::string& agent) {
    CRuleStore& rules = m_document.Rules();
    // The list on show may not be committed yet: it is the agent's list all the same.
    const std::vector<std::string> paths =
        SameAgent(rules.CurrentAgent(), agent)
            ? rules.WorkingList()
            : rules.Session().ReadList(agent).value_or(std::vector<std::string>());
    const bool kept = !rules.Session().KeptLines(agent).empty();
    const bool root = std::find(paths.begin(), paths.end(), kRoot) != paths.end();
    if (root) return paths.size() == 1 && !kept ? State::BlockedOnly : State::Blocked;
    return paths.empty() && !kept ? State::None : State::Other;
}

CAiCrawlerRules::Outcome CAiCrawlerRules::Apply(const std::vector<Block>& block,
                                                const std::vector<std::string>& unblock) {
    // One step of the undo stack, over every agent named.
    std::vector<std::string> agents;
    for (const Block& b : block) agents.push_back(b.agent);
    agents.insert(agents.end(), unblock.begin(), unblock.end());
    Outcome outcome;
    m_document.Edit("Block AI Crawlers", [&] { outcome = ApplyNow(block, unblock); }, {}, agents);
    return outcome;
}

CAiCrawlerRules::Outcome CAiCrawlerRules::ApplyNow(const std::vector<Block>& block,
                                                   const std::vector<std::string>& unblock) {
    CRuleStore& rules = m_document.Rules();
    CSessionFile& session = rules.Session();
    // From here on the session file alone holds every agent's rules.
    rules.CommitAgentList();
    Outcome outcome;
    Spellings spellings(m_programDirectory);
    bool currentTouched = false;
    const auto touch = [&](const std::string& agent) {
        currentTouched = currentTouched || SameAgent(rules.CurrentAgent(), agent);
    };
    for (const Block& b : block) {
        const State state = StateOf(b.agent);
        if (IsBlocked(state)) continue;
        std::vector<std::string> paths{std::string(kRoot)};
        if (state == State::None) {
            // A new section takes the databases' spelling, so the agent list finds it as its own.
            session.StoreList(spellings.Of(b.agent), rules.Database(), paths);
        } else if (b.existing == Existing::Replace) {
            session.StoreList(b.agent, rules.Database(), paths);
            session.DropKeptLines(b.agent);
        } else {
            paths = session.ReadList(b.agent).value_or(std::vector<std::string>());
            paths.emplace_back(kRoot);
            session.StoreList(b.agent, rules.Database(), paths);
        }
        ++outcome.blocked;
        touch(b.agent);
    }
    for (const std::string& agent : unblock) {
        const State state = StateOf(agent);
        if (state == State::BlockedOnly) {
            session.Forget(agent);
            ++outcome.unblocked;
            touch(agent);
        } else if (state == State::Blocked) {
            outcome.kept.push_back(agent);
        }
    }
    session.Flush();
    // The list on show follows its agent's new rules.
    if (currentTouched) rules.SetCurrentAgent(rules.CurrentAgent(), rules.CurrentAgentIndex());
    if (outcome.Changed()) m_document.MarkModified();
    return outcome;
}

std::string CAiCrawlerRules::ReplaceQuestion(const std::string& agent) {
    std::vector<std::string> lines;
    CRuleStore& rules = m_document.Rules();
    const std::vector<std::string> paths =
        SameAgent(rules.CurrentAgent(), agent)
            ? rules.WorkingList()
            : rules.Session().ReadList(agent).value_or(std::vector<std::string>());
    for (const std::string& path : paths) lines.push_back("Disallow: " + path);
    for (std::string& line : rules.Session().KeptLines(agent)) lines.push_back(std::move(line));
    std::string text = agent + " already has rules in this document:\n";
    for (size_t i = 0; i < lines.size() && i < kRulesShown; ++i) text += "\n" + lines[i];
    if (lines.size() > kRulesShown)
        text += "\n(and " + std::to_string(lines.size() - kRulesShown) + " more)";
    return text +
           "\n\nReplace them with \"Disallow: /\"?  Yes replaces them; No keeps them and adds "
           "\"Disallow: /\".";
}

std::vector<std::string> CAiCrawlerRules::OutcomeLines(const Outcome& outcome) {
    std::vector<std::string> lines;
    if (outcome.Changed())
        lines.push_back("AI crawlers: " + std::to_string(outcome.blocked) + " blocked, " +
                        std::to_string(outcome.unblocked) + " no longer blocked.");
    for (const std::string& agent : outcome.kept)
        lines.push_back(agent + " keeps its rules: they are more than \"Disallow: /\".");
    return lines;
}
