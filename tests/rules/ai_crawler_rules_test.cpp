/*
 * Tests CAiCrawlerRules working on a CDocument. StateOf classifies an agent's rules without regard
 * to letter case. Apply takes agents to block, each with a choice for existing rules, and agents
 * to unblock; it edits the document and returns an Outcome, which OutcomeLines turns into status
 * text. ReplaceQuestion shows an agent's current rules before they are replaced.
 */
#include "rules/ai_crawler_rules.h"

#include <gtest/gtest.h>

#include "rules/document.h"
#include "sandbox.h"
#include "scripted_prompter.h"
#include "test_support.h"

namespace {

using State = CAiCrawlerRules::State;
using Existing = CAiCrawlerRules::Existing;
using Lines = std::vector<std::string>;

// A document opened from a robots.txt with agents in every state; the databases know GPTBot.
class AiCrawlerRulesTest : public ::testing::Test {
protected:
    // The robots.txt holds five groups: only "Disallow: /", "Disallow: /" with another Disallow,
    // "Disallow: /" with a Crawl-delay, another path, and an Allow. The prompt lambda returns
    // false, so opening adds no database records. The status messages from opening are cleared.
    AiCrawlerRulesTest() {
        sandbox.WriteFile("vantor.ini", "[Preferences]\r\nHeader=# H\r\n");
        sandbox.WriteFile("robots.rdb",
                          RobotRecordLine("All", "*") + RobotRecordLine("OpenAI GPTBot", "GPTBot"));
        sandbox.WriteFile("userbots.rdb", "");
        sandbox.WriteFile("in.txt",
                          "User-agent: OnlyRoot\nDisallow: /\n\n"
                          "User-agent: RootAndMore\nDisallow: /\nDisallow: /x\n\n"
                          "User-agent: RootAndDelay\nDisallow: /\nCrawl-delay: 5\n\n"
                          "User-agent: PathBot\nDisallow: /private/\n\n"
                          "User-agent: AllowBot\nAllow: /public/\n");
        document.Rules().CreateSessionFile(sandbox.Temp());
        document.Open(sandbox.Path("in.txt"), [](const std::string&) { return false; });
        document.Rules().SetCurrentAgent("*", 0);
        observer.status.clear();
    }

    // Generate with "\n" line ends, so the expected texts stay short.
    std::string Text() { return document.Generate("\n"); }

    Sandbox sandbox;
    ScriptedPrompter prompter;
    RecordingObserver observer;
    CDocument document{sandbox.Home(), sandbox.Path("vantor.ini"), &observer};
    CAiCrawlerRules rules{document, sandbox.Home()};
};

// BlockedOnly means the group is just "Disallow: /". Blocked means "Disallow: /" plus other lines.
// Other means rules without it. None means no group; this holds for GPTBot, which is known to the
// databases but absent from the document.
TEST_F(AiCrawlerRulesTest, TheStateOfAnAgentIgnoresLetterCase) {
    const std::pair<const char*, State> cases[] = {
        {"OnlyRoot", State::BlockedOnly}, {"onlyroot", State::BlockedOnly},
        {"RootAndMore", State::Blocked},  {"ROOTANDDELAY", State::Blocked},
        {"PathBot", State::Other},        {"AllowBot", State::Other},
        {"GPTBot", State::None},          {"*", State::None},
    };
    for (const auto& [agent, state] : cases) EXPECT_EQ(rules.StateOf(agent), state) << agent;
    // The list being edited counts before it is committed.
    document.Rules().AddPathUnique("/");
    // "*" has no group in the file. The uncommitted "/" in its working list is enough to make it
    // BlockedOnly.
    EXPECT_EQ(rules.StateOf("*"), State::BlockedOnly);
    EXPECT_TRUE(CAiCrawlerRules::IsBlocked(State::Blocked));
    EXPECT_FALSE(CAiCrawlerRules::IsBlocked(State::Other));
}

TEST_F(AiCrawlerRulesTest, ANewAgentGetsASectionSpelledAsTheDatabasesSpellIt) {
    // An entry with no Existing choice is enough for agents without rules. "gptbot" takes the
    // spelling "GPTBot" from robots.rdb, while NewBot is unknown and keeps its typed spelling.
    // Both groups are appended at the end of the document.
    const CAiCrawlerRules::Outcome outcome = rules.Apply({{"gptbot"}, {"NewBot"}}, {});
    EXPECT_EQ(outcome.blocked, 2);
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(
        Text().ends_with("User-agent: GPTBot\nDisallow: /\n\nUser-agent: NewBot\nDisallow: /"))
        << Text();
    EXPECT_EQ(rules.StateOf("GPTBot"), State::BlockedOnly);
    EXPECT_EQ(CAiCrawlerRules::OutcomeLines(outcome),
              Lines{"AI crawlers: 2 blocked, 0 no longer blocked."});
}

TEST_F(AiCrawlerRulesTest, AnAgentWithRulesHasThemReplacedOrKeptAsAnswered) {
    // Replace drops PathBot's "/private/" rule. Keep puts "Disallow: /" ahead of AllowBot's Allow
    // line, which makes AllowBot Blocked and not BlockedOnly.
    rules.Apply({{"pathbot", Existing::Replace}, {"AllowBot", Existing::Keep}}, {});
    const std::string text = Text();
    EXPECT_NE(text.find("User-agent: PathBot\nDisallow: /\n\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("/private/"), std::string::npos) << text;
    EXPECT_NE(text.find("User-agent: AllowBot\nDisallow: /\nAllow: /public/"), std::string::npos)
        << text;
    EXPECT_EQ(rules.StateOf("PathBot"), State::BlockedOnly);
    EXPECT_EQ(rules.StateOf("AllowBot"), State::Blocked);
}

// Opening in2.txt replaces the fixture's document. The header "# H" comes from the ini file, and
// Replace drops the Crawl-delay as well as the Disallow.
TEST_F(AiCrawlerRulesTest, ReplacingDropsTheKeptLinesToo) {
    sandbox.WriteFile("in2.txt", "User-agent: DelayBot\nCrawl-delay: 9\nDisallow: /a\n");
    document.Open(sandbox.Path("in2.txt"), {});
    rules.Apply({{"DelayBot", Existing::Replace}}, {});
    EXPECT_EQ(Text(), "# H\n\nUser-agent: DelayBot\nDisallow: /");
    EXPECT_EQ(rules.StateOf("DelayBot"), State::BlockedOnly);
}

// Only OnlyRoot, matched without regard to case, is removed and counted. The two Blocked agents
// are reported in kept in the order given. PathBot (Other) and GPTBot (None) are neither counted
// nor kept.
TEST_F(AiCrawlerRulesTest, UnCheckingRemovesOnlyAPureDisallowRootSection) {
    const CAiCrawlerRules::Outcome outcome =
        rules.Apply({}, {"onlyroot", "RootAndMore", "RootAndDelay", "PathBot", "GPTBot"});
    EXPECT_EQ(outcome.unblocked, 1);
    EXPECT_EQ(outcome.kept, (Lines{"RootAndMore", "RootAndDelay"}));
    EXPECT_EQ(Text(),
              "# H\n\nUser-agent: RootAndMore\nDisallow: /\nDisallow: /x\n\n"
              "User-agent: RootAndDelay\nDisallow: /\nCrawl-delay: 5\n\n"
              "User-agent: PathBot\nDisallow: /private/\n\nUser-agent: AllowBot\nAllow: /public/");
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(CAiCrawlerRules::OutcomeLines(outcome),
              (Lines{"AI crawlers: 0 blocked, 1 no longer blocked.",
                     "RootAndMore keeps its rules: they are more than \"Disallow: /\".",
                     "RootAndDelay keeps its rules: they are more than \"Disallow: /\"."}));
}

// Blocking agents that are already blocked and unblocking one that is not blocked leaves Changed
// false. The document is not marked modified and OutcomeLines gives no lines.
TEST_F(AiCrawlerRulesTest, NothingToDoLeavesTheDocumentUnmodified) {
    const std::string before = Text();
    const CAiCrawlerRules::Outcome outcome =
        rules.Apply({{"OnlyRoot"}, {"RootAndMore"}}, {"PathBot"});
    EXPECT_FALSE(outcome.Changed());
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(CAiCrawlerRules::OutcomeLines(outcome), Lines{});
}

// The list on show belongs to the current agent: it follows the change, and an edit not yet
// committed is part of the rules that are replaced or kept.
TEST_F(AiCrawlerRulesTest, TheListOnShowFollowsItsAgent) {
    document.Rules().SetCurrentAgent("PathBot", 3);
    document.Rules().AddPathUnique("/tmp/");
    // The question uses the agent as typed and lists the committed rule together with the "/tmp/"
    // still in the working list.
    EXPECT_EQ(rules.ReplaceQuestion("pathbot"),
              "pathbot already has rules in this document:\n\nDisallow: /private/\nDisallow: /tmp/"
              "\n\nReplace them with \"Disallow: /\"?  Yes replaces them; No keeps them and adds "
              "\"Disallow: /\".");
    rules.Apply({{"PathBot", Existing::Keep}}, {});
    // observer.shown mirrors the working list of the current agent. Keep appended "/" to it.
    EXPECT_EQ(observer.shown, (Lines{"/private/", "/tmp/", "/"}));
    EXPECT_EQ(document.Rules().WorkingList(), observer.shown);

    document.Rules().SetCurrentAgent("OnlyRoot", 0);
    EXPECT_EQ(observer.shown, Lines{"/"});
    // Removing the current agent's group also empties the list on show.
    rules.Apply({}, {"OnlyRoot"});
    EXPECT_EQ(observer.shown, Lines{});
    EXPECT_EQ(Text().find("OnlyRoot"), std::string::npos) << "a later commit brings nothing back";
}

// ManyBot has eleven rules: ten Disallow lines and a Crawl-delay. The question shows the first
// eight, /d0 to /d7, and reports the remaining three as "(and 3 more)".
TEST_F(AiCrawlerRulesTest, TheQuestionShowsAFewRulesAndCountsTheRest) {
    std::string file = "User-agent: ManyBot\n";
    for (int i = 0; i < 10; ++i) file += "Disallow: /d" + std::to_string(i) + "\n";
    file += "Crawl-delay: 1\n";
    sandbox.WriteFile("many.txt", file);
    document.Open(sandbox.Path("many.txt"), {});
    const std::string question = rules.ReplaceQuestion("ManyBot");
    EXPECT_NE(question.find("Disallow: /d7\n(and 3 more)\n\nReplace"), std::string::npos)
        << question;
    EXPECT_EQ(question.find("/d8"), std::string::npos);
}

}  // namespace
