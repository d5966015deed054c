/*
 * Tests the AI crawler list. Parse reads a JSON object keyed by user-agent token into crawlers,
 * each with an operator, a description and a purpose classified from its function text. Markdown
 * fields become plain text. Parse drops entries that are not objects, lack text fields or have
 * unusable tokens, and merges tokens that differ only in case or share a product token. It orders
 * crawlers by purpose group. Load reads the list and a date from a companion ini file, reports an
 * absent or broken list in its error text, and still returns a valid date.
 */
#include "robotdb/ai_crawler_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "sandbox.h"

namespace {

using Purpose = CAiCrawlerList::Purpose;

// Only the agent tokens, in result order, so that grouping and order are checked in one
// comparison.
std::vector<std::string> Agents(const CAiCrawlerList::Loaded& loaded) {
    std::vector<std::string> agents;
    for (const auto& crawler : loaded.crawlers) agents.push_back(crawler.agent);
    return agents;
}

// The grouping rule on the kinds of text the shipped list holds in its "function" field.
TEST(AiCrawlerList, ClassifiesTheFunctionByItsFirstMatchingWord) {
    // Each function text with the group it must fall in. The earliest matching word decides, so
    // "AI search, assistants and agents" is Search because "search" comes before "assistants".
    const struct {
        const char* function;
        Purpose purpose;
    } cases[] = {
        {"AI Data Scrapers", Purpose::Training},
        {"AI Data Providers", Purpose::Training},
        {"LLM training.", Purpose::Training},
        {"Scrapes data to train Anthropic's AI products.", Purpose::Training},
        {"Content is used to train open language models.", Purpose::Training},
        {"Scrapes/analyzes data for the YandexGPT LLM.", Purpose::Training},
        {"A massive, artificial intelligence/machine learning, automated system.",
         Purpose::Training},
        {"Build and manage AI models for businesses employing Vertex AI", Purpose::Training},
        {"AI Search Crawlers", Purpose::Search},
        {"Collects data for AI search", Purpose::Search},
        {"Scrapes data for search engine and LLMs.", Purpose::Search},
        {"Claude-SearchBot navigates the web to improve search result quality", Purpose::Search},
        {"AI search, assistants and agents", Purpose::Search},
        {"AI Assistants", Purpose::Assistant},
        {"Undocumented AI Agents", Purpose::Assistant},
        {"AI Coding Agents", Purpose::Assistant},
        {"Retrieves data to provide responses to user-initiated prompts.", Purpose::Assistant},
        {"Crawls sites to provide answers to user queries.", Purpose::Assistant},
        {"Live chat support and lead generation.", Purpose::Assistant},
        {"AI Learning Companion", Purpose::Assistant},
        // "search" inside another word is no search.
        {"AI research crawler", Purpose::Other},
        {"Company offers AI detection, writing tools and other services.", Purpose::Other},
        {"Unclear at this time.", Purpose::Other},
        {"", Purpose::Other},
        // A link's address is no part of the text.
        {"[Powers it](https://example.com/search/train)", Purpose::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAiCrawlerList::Classify(c.function), c.purpose) << c.function;
}

TEST(AiCrawlerList, PlainTextKeepsALinksTextAndOneBlankBetweenWords) {
    // A well-formed [text](address) link is replaced by its text. Line breaks, tabs and control
    // bytes count as blanks, runs of blanks collapse to one, and outer blanks go. Brackets with no
    // address straight after, or a link never closed, stay as written.
    const std::pair<const char*, const char*> cases[] = {
        {"[Ai2](https://allenai.org/crawler)", "Ai2"},
        {"Run by [Meta](https://m.example) and [Ai2](https://a.example).", "Run by Meta and Ai2."},
        {"  two\r\n lines\tand\x01 controls  ", "two lines and controls"},
        {"[not a link] (x) [open", "[not a link] (x) [open"},
        {"[cut](https://never.closed", "[cut](https://never.closed"},
        {"", ""},
    };
    for (const auto& [markdown, plain] : cases)
        EXPECT_EQ(CAiCrawlerList::PlainText(markdown), plain) << markdown;
}

TEST(AiCrawlerList, OnlyTokensThatStandOnAUserAgentLineAreUsable) {
    // An inner blank is allowed. Outer blanks, a line break, # and the delete byte are not, and
    // neither is an empty token. A line break would put the rest of the token, here a Disallow, on
    // a line of its own, and # starts a comment in robots.txt.
    for (const char* token : {"GPTBot", "Claude-SearchBot", "iaskspider/2.0", "ChatGPT Agent"})
        EXPECT_TRUE(CAiCrawlerList::IsUsableToken(token)) << token;
    for (const char* token : {"", " GPTBot", "GPTBot ", "Bot\nDisallow: /", "Bot#1", "Bot\x7f"})
        EXPECT_FALSE(CAiCrawlerList::IsUsableToken(token)) << token;
    // One byte over kMaxTokenLength is refused.
    EXPECT_FALSE(
        CAiCrawlerList::IsUsableToken(std::string(CAiCrawlerList::kMaxTokenLength + 1, 'a')));
}

TEST(AiCrawlerList, EntriesAreGroupedAndSortedAndBadOnesSkipped) {
    // Five entries are skipped: no operator, a numeric operator, a null function, a value that is
    // not an object, and a token with a line break. The order then runs training (Alpha, Delta),
    // search (beta), assistant (zeta), other (gamma).
    const CAiCrawlerList::Loaded loaded = CAiCrawlerList::Parse(R"json({
        "zeta": {"operator": "Z", "function": "AI Assistants"},
        "Alpha": {"operator": "[A Inc](https://a.example)", "function": "LLM training.",
                  "description": "Reads\nthings."},
        "beta": {"operator": "B", "function": "AI Search Crawlers", "description": 5},
        "NoOperator": {"function": "AI Assistants"},
        "NumberOperator": {"operator": 7, "function": "AI Assistants"},
        "NullFunction": {"operator": "N", "function": null},
        "NotAnObject": "AI Assistants",
        "Line\nBreak": {"operator": "L", "function": "AI Assistants"},
        "gamma": {"operator": "G", "function": "Translation"},
        "Delta": {"operator": "D", "function": "Scrapes data."}
    })json");
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.skipped, 5u);
    EXPECT_EQ(Agents(loaded),
              (std::vector<std::string>{"Alpha", "Delta", "beta", "zeta", "gamma"}));
    const auto& alpha = loaded.crawlers.front();
    // The operator link becomes its text, and the description's line break becomes one blank.
    EXPECT_EQ(alpha.operatorName, "A Inc");
    EXPECT_EQ(alpha.description, "Reads things.");
    EXPECT_EQ(alpha.purpose, Purpose::Training);
    EXPECT_EQ(loaded.crawlers[2].description, "") << "a description that is no text is left out";
}

// Crawlers match User-agent lines without regard to case: tokens that differ only in case are
// one check box, the one whose operator is known, whatever the order in the file.
TEST(AiCrawlerList, TokensDifferingOnlyInCaseAreOneCrawler) {
    // In both orders the kept crawler uses the lowercase spelling, the entry whose operator is a
    // link rather than "Unclear at this time.", and the other entry counts as skipped.
    for (
        const char* json :
        {R"json({"Meta-ExternalAgent": {"operator": "Unclear at this time.", "function": "AI Data Scrapers"},
              "meta-externalagent": {"operator": "[Meta](https://m.example)", "function": "Used to train models."}})json",
         R"json({"meta-externalagent": {"operator": "[Meta](https://m.example)", "function": "Used to train models."},
              "Meta-ExternalAgent": {"operator": "Unclear at this time.", "function": "AI Data Scrapers"}})json"}) {
        const CAiCrawlerList::Loaded loaded = CAiCrawlerList::Parse(json);
        ASSERT_EQ(loaded.crawlers.size(), 1u);
        EXPECT_EQ(loaded.crawlers[0].agent, "meta-externalagent");
        EXPECT_EQ(loaded.crawlers[0].operatorName, "Meta");
        EXPECT_EQ(loaded.skipped, 1u);
    }
}

// Crawlers match only the product token of a User-agent value, the part before a blank: that is
// what the list gives, and entries that then coincide are one crawler.
TEST(AiCrawlerList, AnAgentWithABlankIsItsProductToken) {
    // "Example Agent" is cut to "Example" and then collides with "example" without regard to case.
    // The entry with the known operator wins and keeps its spelling, and "Other Bot 1.0" becomes
    // "Other".
    const CAiCrawlerList::Loaded loaded = CAiCrawlerList::Parse(
        R"json({"Example Agent": {"operator": "[Example](https://e.example)", "function": "AI Agents"},
                "example": {"operator": "Unclear at this time.", "function": "AI Agents"},
                "Other Bot 1.0": {"operator": "O", "function": "AI Agents"}})json");
    EXPECT_EQ(Agents(loaded), (std::vector<std::string>{"Example", "Other"}));
    EXPECT_EQ(loaded.crawlers[0].operatorName, "Example") << "the entry whose operator is known";
    EXPECT_EQ(loaded.skipped, 1u);
}

TEST(AiCrawlerList, ATextThatIsNoListIsAnError) {
    // Each text here gives an error and no crawlers: bad syntax, a cut-off object, an array, a
    // string, an empty object, and an object whose only entry is unusable. So a list with no
    // usable entry is an error, while a bad entry among good ones is only skipped.
    for (const char* json : {"", "not json", "{\"GPTBot\": ", "[1, 2]", "\"text\"", "{}",
                             "{\"GPTBot\": {\"operator\": 1}}"}) {
        const CAiCrawlerList::Loaded loaded = CAiCrawlerList::Parse(json);
        EXPECT_FALSE(loaded.error.empty()) << json;
        EXPECT_TRUE(loaded.crawlers.empty()) << json;
    }
}

class AiCrawlerListFile : public ::testing::Test {
protected:
    Sandbox sandbox;
};

TEST_F(AiCrawlerListFile, TheShippedListLoadsWithItsDate) {
    // Copies the shipped data files into the sandbox's home folder, so Load reads the real list.
    sandbox.CopyShippedData();
    const CAiCrawlerList::Loaded loaded = CAiCrawlerList::Load(sandbox.Home());
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.date, "2026-08-22");
    // 166 entries: three the same token as another in a different case, and "Brightbot 1.0"
    // the same product token as "Brightbot".
    EXPECT_EQ(loaded.crawlers.size(), 162u);
    EXPECT_EQ(loaded.skipped, 4u);
    // After merging by product token, no agent holds a blank.
    for (const auto& crawler : loaded.crawlers)
        EXPECT_EQ(crawler.agent.find(' '), std::string::npos) << crawler.agent;
    EXPECT_TRUE(std::any_of(loaded.crawlers.begin(), loaded.crawlers.end(),
                            [](const auto& c) { return c.agent == "ChatGPT"; }))
        << "ChatGPT Agent goes by its product token";
    const auto gpt = std::find_if(loaded.crawlers.begin(), loaded.crawlers.end(),
                                  [](const auto& c) { return c.agent == "GPTBot"; });
    ASSERT_NE(gpt, loaded.crawlers.end());
    EXPECT_EQ(gpt->operatorName, "OpenAI");
    EXPECT_EQ(gpt->purpose, Purpose::Training);
    // Every purpose in kPurposes has at least one crawler, so no group is empty with the shipped
    // list.
    for (const Purpose purpose : CAiCrawlerList::kPurposes)
        EXPECT_TRUE(std::any_of(loaded.crawlers.begin(), loaded.crawlers.end(),
                                [purpose](const auto& c) { return c.purpose == purpose; }))
            << CAiCrawlerList::PurposeName(purpose) << " has crawlers";
}

TEST_F(AiCrawlerListFile, AMissingListIsReportedWithItsPath) {
    // Nothing is written to the sandbox, so the JSON file is absent. The error names its full path
    // and the system's message, and no date is read.
    const CAiCrawlerList::Loaded loaded = CAiCrawlerList::Load(sandbox.Home());
    EXPECT_EQ(loaded.error, "The list of AI crawlers could not be read from " +
                                sandbox.Path("ai-robots.json") + ": No such file or directory.");
    EXPECT_TRUE(loaded.crawlers.empty());
    EXPECT_EQ(loaded.date, "");
}

TEST_F(AiCrawlerListFile, ABrokenListIsReportedAndTheDateStillRead) {
    // The JSON is cut off mid-object, yet the date from the ini file is still returned. Reading
    // the date does not depend on the list parsing.
    sandbox.WriteFile("ai-robots.json", "{\"GPTBot\": {\"operator\": \"OpenAI\",");
    sandbox.WriteFile("ai-robots.ini", "[List]\r\nDate=2027-01-31\r\n");
    const CAiCrawlerList::Loaded loaded = CAiCrawlerList::Load(sandbox.Home());
    EXPECT_TRUE(loaded.error.starts_with("The list of AI crawlers in " +
                                         sandbox.Path("ai-robots.json") + " cannot be used: "))
        << loaded.error;
    EXPECT_TRUE(loaded.crawlers.empty());
    EXPECT_EQ(loaded.date, "2027-01-31");
}

TEST_F(AiCrawlerListFile, OnlyAValidDateIsTheListsDate) {
    sandbox.WriteFile(
        "ai-robots.json",
        R"json({"GPTBot": {"operator": "OpenAI", "function": "AI Data Scrapers"}})json");
    // Each of these leaves the date empty: a day the month does not have, a word, a month and day
    // without zero padding, and a Date key in a section other than [List].
    for (const char* ini : {"[List]\nDate=2026-02-30\n", "[List]\nDate=yesterday\n",
                            "[List]\nDate=2026-8-2\n", "[Other]\nDate=2026-08-22\n"}) {
        sandbox.WriteFile("ai-robots.ini", ini);
        EXPECT_EQ(CAiCrawlerList::Load(sandbox.Home()).date, "") << ini;
    }
}

}  // namespace
