/*
 * Checks CRobotsImpact, which takes an old and a new robots.txt and a list of crawlers and sorts
 * each URL, for each crawler, into newly disallowed, newly allowed or still disallowed, naming the
 * deciding line of each text. Report caps each list but keeps counting, and VerdictText sums the
 * changes per crawler. ForEachRow must agree with CRobotsMatcher's plain scan, and WriteCsv writes
 * one quoted row per blocked pair. The default crawler list, URL list reading and count formatting
 * are covered too.
 */
#include "rules/robots_impact.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

constexpr std::string_view kOld =
    "User-agent: *\n"           // 1
    "Disallow: /private/\n"     // 2
    "Disallow: /old/\n"         // 3
    "\n"                        // 4
    "User-agent: Googlebot\n"   // 5
    "Disallow: /no-google/\n";  // 6

// Against kOld, /old/ becomes /drafts/, Googlebot gains a longer Allow inside its blocked folder,
// and GPTBot gets its own group blocking everything.
constexpr std::string_view kNew =
    "User-agent: *\n"           // 1
    "Disallow: /private/\n"     // 2
    "Disallow: /drafts/\n"      // 3
    "\n"                        // 4
    "User-agent: Googlebot\n"   // 5
    "Disallow: /no-google/\n"   // 6
    "Allow: /no-google/open\n"  // 7
    "\n"                        // 8
    "User-agent: GPTBot\n"      // 9
    "Disallow: /\n";            // 10

// Full URLs and bare paths are both accepted; the fragment on entry 5 does not stop it matching
// the Allow for /no-google/open.
const std::vector<std::string> kUrls = {
    "https://example.com/",             // 0
    "https://example.com/private/a",    // 1
    "https://example.com/old/b",        // 2
    "https://example.com/drafts/c",     // 3
    "https://example.com/no-google/x",  // 4
    "/no-google/open#top",              // 5
};

// Only the capped list is read; its count may be larger.
std::vector<std::string> Urls(const ImpactList& list) {
    std::vector<std::string> urls;
    for (const ImpactEntry& entry : list.first) urls.push_back(entry.url);
    return urls;
}

TEST(RobotsImpact, EachCrawlerGetsItsChangesWithTheDecidingLines) {
    // * comes first, "googlebot" is dropped as a case-insensitive repeat of "Googlebot", and
    // "GPTBot/1.1" is kept as given yet still meets the GPTBot group.
    const CRobotsImpact impact(kOld, kNew, {"Googlebot", "googlebot", "GPTBot/1.1"});
    EXPECT_EQ(impact.Agents(), (std::vector<std::string>{"*", "Googlebot", "GPTBot/1.1"}));
    const ImpactReport report = impact.Report(kUrls);
    EXPECT_EQ(report.urls, kUrls.size());
    ASSERT_EQ(report.crawlers.size(), 3u);

    const CrawlerImpact& any = report.crawlers[0];
    EXPECT_EQ(any.agent, "*");
    // / and /no-google/x are allowed on both sides for *, so they appear in no list.
    EXPECT_EQ(Urls(any.newlyDisallowed), (std::vector<std::string>{kUrls[3]}));
    EXPECT_EQ(Urls(any.newlyAllowed), (std::vector<std::string>{kUrls[2]}));
    EXPECT_EQ(Urls(any.stillDisallowed), (std::vector<std::string>{kUrls[1]}));
    EXPECT_EQ(any.newlyDisallowed.first[0].oldRule, "no rule matches: allowed");
    EXPECT_EQ(any.newlyDisallowed.first[0].newRule, "line 3: Disallow: /drafts/");
    EXPECT_EQ(any.newlyAllowed.first[0].oldRule, "line 3: Disallow: /old/");
    EXPECT_EQ(any.newlyAllowed.first[0].newRule, "no rule matches: allowed");
    EXPECT_EQ(any.stillDisallowed.first[0].newRule, "line 2: Disallow: /private/");

    const CrawlerImpact& google = report.crawlers[1];
    EXPECT_EQ(google.newlyDisallowed.count, 0u);
    EXPECT_EQ(Urls(google.newlyAllowed), (std::vector<std::string>{kUrls[5]}));
    EXPECT_EQ(google.newlyAllowed.first[0].oldRule, "line 6: Disallow: /no-google/");
    EXPECT_EQ(google.newlyAllowed.first[0].newRule, "line 7: Allow: /no-google/open");
    EXPECT_EQ(Urls(google.stillDisallowed), (std::vector<std::string>{kUrls[4]}));

    // GPTBot fell to "*" before and has a group of its own now.
    const CrawlerImpact& gpt = report.crawlers[2];
    EXPECT_EQ(Urls(gpt.newlyDisallowed),
              (std::vector<std::string>{kUrls[0], kUrls[3], kUrls[4], kUrls[5]}));
    EXPECT_EQ(gpt.newlyDisallowed.first[1].oldRule, "no rule matches: allowed");
    EXPECT_EQ(gpt.newlyDisallowed.first[1].newRule, "line 10: Disallow: /");
    // Blocked before by the group of *, these are blocked now by GPTBot's own group.
    EXPECT_EQ(Urls(gpt.stillDisallowed), (std::vector<std::string>{kUrls[1], kUrls[2]}));
    EXPECT_EQ(gpt.stillDisallowed.first[1].oldRule, "line 3: Disallow: /old/");
    EXPECT_EQ(gpt.newlyAllowed.count, 0u);

    EXPECT_TRUE(report.Changes());
    // Only crawlers with changes are named, still-blocked pages are left out, and one page takes
    // the singular.
    EXPECT_EQ(report.VerdictText(),
              "Any other crawler (*): 1 page newly blocked, 1 page newly allowed; Googlebot: 1 "
              "page newly allowed; GPTBot/1.1: 4 pages newly blocked");
}

TEST(RobotsImpact, ListsStopAtTheirLimitButCountsGoOn) {
    std::vector<std::string> urls;
    for (int i = 0; i < 1204; ++i) urls.push_back("/shop/item-" + std::to_string(i));
    // "Disallow: /" in the new text does not make /robots.txt count as newly blocked; the count is
    // the shop items alone.
    urls.push_back("/robots.txt");
    const CRobotsImpact impact("User-agent: *\nDisallow: /cart\n",
                               "User-agent: *\nDisallow: /cart\nDisallow: /shop/\nDisallow: /\n",
                               {});
    // The limit of 3 caps the listed entries, not the count.
    const ImpactReport report = impact.Report(urls, 3);
    ASSERT_EQ(report.crawlers.size(), 1u);
    EXPECT_EQ(report.crawlers[0].newlyDisallowed.count, 1204u);
    EXPECT_EQ(Urls(report.crawlers[0].newlyDisallowed),
              (std::vector<std::string>{"/shop/item-0", "/shop/item-1", "/shop/item-2"}));
    EXPECT_EQ(report.VerdictText(), "Any other crawler (*): 1,204 pages newly blocked");
    // Without a limit, all 1204 entries are listed.
    EXPECT_EQ(impact.Report(urls).crawlers[0].newlyDisallowed.first.size(), 1204u);
}

TEST(RobotsImpact, NothingChangingIsSaidPlainly) {
    // A trailing comment changes no rule; the two pages * blocks on both sides are counted yet
    // make no change.
    const CRobotsImpact same(kOld, std::string(kOld) + "# a comment\n", {"Googlebot"});
    const ImpactReport report = same.Report(kUrls);
    EXPECT_FALSE(report.Changes());
    EXPECT_EQ(report.crawlers[0].stillDisallowed.count, 2u);
    EXPECT_EQ(report.VerdictText(),
              "Nothing changes: every page keeps its answer for every crawler checked (6 pages "
              "checked).");
    EXPECT_EQ(same.Report({}).VerdictText(), "No pages were checked.");
}

// A crawler whose rules did not change is not asked twice, yet each side names its own line.
TEST(RobotsImpact, UnchangedRulesKeepTheLinesOfEachText) {
    // Every rule of kOld sits two lines later in the new text.
    const CRobotsImpact impact(kOld, "# moved down by two lines\n\n" + std::string(kOld),
                               {"Googlebot"});
    const ImpactReport report = impact.Report(kUrls);
    EXPECT_FALSE(report.Changes());
    const ImpactList& still = report.crawlers[1].stillDisallowed;
    ASSERT_EQ(Urls(still), (std::vector<std::string>{kUrls[4], kUrls[5]}));
    EXPECT_EQ(still.first[0].oldRule, "line 6: Disallow: /no-google/");
    EXPECT_EQ(still.first[0].newRule, "line 8: Disallow: /no-google/");
}

// The engine asks the compiled rules; its answers are those of the plain scan of each address.
TEST(RobotsImpact, RowsFollowThePlainScan) {
    // "Other" has no group in either text, so it follows *, which Agents() also adds first.
    const std::vector<std::string> agents = {"Googlebot", "GPTBot", "Other"};
    const CRobotsImpact impact(kOld, kNew, agents);
    const CRobotsMatcher oldMatcher(kOld), newMatcher(kNew);
    std::vector<std::string> rows;
    // Rows carry indices into Agents() and the URL list, URL by URL, as the expected rows are
    // built.
    impact.ForEachRow(kUrls, [&](const ImpactRow& row) {
        rows.push_back(impact.Agents()[row.agent] + " " + kUrls[row.url] + " " +
                       ImpactChangeName(row.change) + " " + impact.OldRuleText(row) + " | " +
                       impact.NewRuleText(row));
    });
    std::vector<std::string> expected;
    for (const std::string& url : kUrls)
        for (const std::string& agent : impact.Agents()) {
            const RobotsVerdict before = oldMatcher.TestByScan(agent, url);
            const RobotsVerdict after = newMatcher.TestByScan(agent, url);
            // Pairs allowed on both sides make no row.
            if (before.allowed && after.allowed) continue;
            const ImpactChange change = before.allowed  ? ImpactChange::NewlyDisallowed
                                        : after.allowed ? ImpactChange::NewlyAllowed
                                                        : ImpactChange::StillDisallowed;
            expected.push_back(agent + " " + url + " " + ImpactChangeName(change) + " " +
                               before.RuleText() + " | " + after.RuleText());
        }
    EXPECT_EQ(rows, expected);
    // With four agents, the six URLs give 1, 3, 3, 3, 2 and 2 rows.
    EXPECT_EQ(rows.size(), 14u);
}

TEST(RobotsImpact, CsvHoldsEveryRowQuotedAsRfc4180Says) {
    const CRobotsImpact impact("User-agent: *\nDisallow: /a,\"b\"\n",
                               "User-agent: *\nDisallow: /a\nDisallow: /=x\n", {"Bot"});
    std::ostringstream csv;
    // "/a,\"b\"" stays blocked, "/a" is newly blocked by the shorter new rule, "-/=x" is newly
    // blocked, and "/c", allowed on both sides, writes nothing.
    impact.WriteCsv({"/a,\"b\"", "/a", "-/=x", "/c"}, csv);
    // Fields holding a comma or quote are quoted with inner quotes doubled, and the URL starting
    // with "-" gets a leading apostrophe.
    EXPECT_EQ(csv.str(),
              "agent,change,url,old deciding line,new deciding line\r\n"
              "*,still-disallowed,\"/a,\"\"b\"\"\",\"line 2: Disallow: /a,\"\"b\"\"\",line 2: "
              "Disallow: /a\r\n"
              "Bot,still-disallowed,\"/a,\"\"b\"\"\",\"line 2: Disallow: /a,\"\"b\"\"\",line 2: "
              "Disallow: /a\r\n"
              "*,newly-disallowed,/a,no rule matches: allowed,line 2: Disallow: /a\r\n"
              "Bot,newly-disallowed,/a,no rule matches: allowed,line 2: Disallow: /a\r\n"
              "*,newly-disallowed,'-/=x,no rule matches: allowed,line 3: Disallow: /=x\r\n"
              "Bot,newly-disallowed,'-/=x,no rule matches: allowed,line 3: Disallow: /=x\r\n");
    std::ostringstream lines;
    // With an empty old text no group applies, which reads differently from a group whose rules do
    // not match; a line break in a URL is quoted too.
    CRobotsImpact("", "User-agent: *\nDisallow: /\n", {}).WriteCsv({"/a\r\nb"}, lines);
    EXPECT_EQ(lines.str(),
              "agent,change,url,old deciding line,new deciding line\r\n"
              "*,newly-disallowed,\"/a\r\nb\",no group applies: allowed,line 2: Disallow: /\r\n");
}

TEST(RobotsImpact, DefaultCrawlersAddTheAiCrawlersTheNewTextNames) {
    const std::vector<std::string> ai = {"ClaudeBot", "GPTBot", "CCBot", "Googlebot"};
    EXPECT_EQ(DefaultImpactAgents("", ai), (std::vector<std::string>{"*", "Googlebot", "Bingbot"}));
    // Named AI crawlers are added as the ai list spells them and in its order, whatever case or
    // version the text uses; a name only in a comment is not added, and Googlebot is not repeated.
    EXPECT_EQ(DefaultImpactAgents("User-agent: ccbot/2.0\nUser-agent: gptbot\nDisallow: /\n"
                                  "# User-agent: ClaudeBot\nUser-agent: Googlebot\nAllow: /\n",
                                  ai),
              (std::vector<std::string>{"*", "Googlebot", "Bingbot", "GPTBot", "CCBot"}));
}

TEST(RobotsImpact, UrlListsSkipBlanksAndComments) {
    // The BOM is dropped, lines may end in CRLF, LF or CR, each is trimmed, and blank,
    // whitespace-only and # lines are skipped.
    EXPECT_EQ(ReadUrlList("\xEF\xBB\xBFhttps://example.com/a\r\n\r\n  # a comment\r\n"
                          "  /b?x=1  \n#/c\r/d\n\t\n/e"),
              (std::vector<std::string>{"https://example.com/a", "/b?x=1", "/d", "/e"}));
    EXPECT_EQ(ReadUrlList(""), std::vector<std::string>{});
}

TEST(RobotsImpact, CountsHaveThousandsSeparators) {
    // Commas go every three digits from the right, none below 1,000.
    for (const auto& [count, text] : std::initializer_list<std::pair<size_t, const char*>>{
             {0, "0"}, {999, "999"}, {1000, "1,000"}, {1204, "1,204"}, {1234567, "1,234,567"}})
        EXPECT_EQ(FormatCount(count), text);
}

}  // namespace
