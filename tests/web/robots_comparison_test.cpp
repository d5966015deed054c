/*
 * Tests CompareRobots, which reads a live robots.txt and the document's text and groups their
 * differences into sections: sets of agents that differ alike, Sitemap and Host lines, and lines
 * before the first group. ReportLines turns the sections into text, and Matches tells whether
 * nothing differs. The cut flag, together with a closing line, marks a report that stops at
 * kMaxLines.
 */
#include <gtest/gtest.h>

#include "web/robots_comparison.h"

// The live robots.txt against the document's, compared as crawlers read them: rules, not text.
namespace {

using Lines = std::vector<std::string>;

// Each case gives the live text, the document's text and the exact report. A report has a heading
// for each section, "Only in" headings indented by two spaces, rules indented by four, an empty
// line between sections, and "(only in ...)" after an agent that only one side names.
TEST(CompareRobots, WhatCountsAsADifference) {
    // In the colon case, "Disallow /x" reads as Disallow: /x, while the three-word line is
    // dropped. In the last case the live order b, a is kept, a is left out because it matches, and
    // the document's new agent c comes last.
    const struct {
        const char* what;
        const char* live;
        const char* document;
        Lines report;
    } cases[] = {
        {"the same text",
         "User-agent: *\nDisallow: /x/\n",
         "User-agent: *\nDisallow: /x/\n",
         {RobotsComparison::kMatches}},
        {"comments, blank lines, spaces, line ends and a byte-order mark do not count",
         "\xEF\xBB\xBF# live\r\n\r\nUser-agent:   *   # all\r\n  Disallow:/x/\r\n",
         "# Robot Exclusion File\nUser-agent: *\n\nDisallow: /x/  \n",
         {RobotsComparison::kMatches}},
        {"field names count without regard to case",
         "user-AGENT: *\ndisallow: /x\nALLOW: /x/y\n",
         "User-agent: *\nDisallow: /x\nAllow: /x/y\n",
         {RobotsComparison::kMatches}},
        {"agents count without regard to case",
         "User-agent: GOOGLEBOT\nDisallow: /x\n",
         "User-agent: Googlebot\nDisallow: /x\n",
         {RobotsComparison::kMatches}},
        {"order and duplicates do not count",
         "User-agent: *\nDisallow: /b\nDisallow: /a\nDisallow: /a\n",
         "User-agent: *\nDisallow: /a\nDisallow: /b\n",
         {RobotsComparison::kMatches}},
        {"groups of one agent count together, as crawlers join them",
         "User-agent: a\nDisallow: /1\nUser-agent: b\nDisallow: /0\nUser-agent: a\nDisallow: /2\n",
         "User-agent: b\nDisallow: /0\nUser-agent: a\nDisallow: /1\nDisallow: /2\n",
         {RobotsComparison::kMatches}},
        {"a group of several agents counts for each",
         "User-agent: a\nUser-agent: b\nDisallow: /x\n",
         "User-agent: b\nDisallow: /x\nUser-agent: a\nDisallow: /x\n",
         {RobotsComparison::kMatches}},
        {"a line without a colon is read as Google reads it, unless it is more than two words",
         "User-agent: *\nDisallow /x\nDisallow /y /z\n",
         "User-agent: *\n",
         {"User-agent: *", "  Only in the live file:", "    Disallow: /x"}},
        {"paths count with their case",
         "User-agent: *\nDisallow: /Private\n",
         "User-agent: *\nDisallow: /private\n",
         {"User-agent: *", "  Only in the live file:", "    Disallow: /Private",
          "  Only in your document:", "    Disallow: /private"}},
        {"lines only on one side, each kind of rule",
         "User-agent: *\nDisallow: /a\nAllow: /a/b\nCrawl-delay: 10\nNoindex: /c\n",
         "User-agent: *\nDisallow: /a\nDisallow: /d\n",
         {"User-agent: *", "  Only in the live file:", "    Allow: /a/b", "    Crawl-delay: 10",
          "    Noindex: /c", "  Only in your document:", "    Disallow: /d"}},
        {"an empty Disallow is a rule of its own",
         "User-agent: *\nDisallow:\n",
         "User-agent: *\nDisallow: /\n",
         {"User-agent: *", "  Only in the live file:", "    Disallow:", "  Only in your document:",
          "    Disallow: /"}},
        {"agents on one side only, with and without rules",
         "User-agent: *\nDisallow: /a\nUser-agent: BadBot\nDisallow: /\n",
         "User-agent: *\nDisallow: /a\nUser-agent: GPTBot\n",
         {"User-agent: BadBot  (only in the live file)", "  Only in the live file:",
          "    Disallow: /", "", "User-agent: GPTBot  (only in your document)"}},
        {"Sitemap and Host lines wherever they stand",
         "Sitemap: https://example.com/a.xml\nUser-agent: *\nDisallow: /a\n"
         "sitemap: https://example.com/b.xml\n",
         "User-agent: *\nDisallow: /a\nSitemap: https://example.com/b.xml\n"
         "Host: example.com\nSitemap: https://example.com/c.xml\n",
         {"Sitemap and Host lines",
          "  Only in the live file:", "    Sitemap: https://example.com/a.xml",
          "  Only in your document:", "    Host: example.com",
          "    Sitemap: https://example.com/c.xml"}},
        {"lines before the first group",
         "Crawl-delay: 5\nUser-agent: *\nDisallow: /a\n",
         "User-agent: *\nDisallow: /a\n",
         {"Lines before the first User-agent line",
          "  Only in the live file:", "    Crawl-delay: 5"}},
        {"an empty document against a live file",
         "User-agent: *\nDisallow: /\n",
         "",
         {"User-agent: *  (only in the live file)", "  Only in the live file:", "    Disallow: /"}},
        {"the sections in file order, the document's new agents last",
         "User-agent: b\nDisallow: /1\nUser-agent: a\nDisallow: /2\n",
         "User-agent: c\nDisallow: /3\nUser-agent: a\nDisallow: /2\nUser-agent: b\n",
         {"User-agent: b", "  Only in the live file:", "    Disallow: /1", "",
          "User-agent: c  (only in your document)",
          "  Only in your document:", "    Disallow: /3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RobotsComparison comparison = CompareRobots(c.live, c.document);
        EXPECT_EQ(comparison.ReportLines(), c.report);
        // Matches must agree with the report: it is true exactly when the report is the single
        // kMatches line.
        EXPECT_EQ(comparison.Matches(), c.report == Lines{RobotsComparison::kMatches});
    }
}

// The structure behind the report: which side each agent is on and the agent's spelling; agents
// that differ alike share one section, as they share their group.
TEST(CompareRobots, AgentsThatDifferAlikeShareASection) {
    const RobotsComparison comparison =
        CompareRobots("User-agent: GoogleBot\nUser-agent: Bingbot\nDisallow: /live\n",
                      "User-agent: googlebot\nUser-agent: BINGBOT\nDisallow: /doc\n");
    // Both sides name the same two agents, only in other letter case, and differ the same way, so
    // the agents form one section rather than two.
    ASSERT_EQ(comparison.sections.size(), 1u);
    const RobotsComparison::Section& section = comparison.sections.front();
    // The names keep the live file's spelling and order.
    EXPECT_EQ(section.agents, (Lines{"GoogleBot", "Bingbot"}));
    EXPECT_TRUE(section.inLive);
    EXPECT_TRUE(section.inDocument);
    EXPECT_FALSE(section.outside);
    EXPECT_EQ(section.onlyLive, Lines{"Disallow: /live"});
    EXPECT_EQ(section.onlyDocument, Lines{"Disallow: /doc"});
    // Each agent gets its own heading, with no one-side note, since both files name it.
    EXPECT_EQ(comparison.ReportLines(), (Lines{"User-agent: GoogleBot", "User-agent: Bingbot",
                                               "  Only in the live file:", "    Disallow: /live",
                                               "  Only in your document:", "    Disallow: /doc"}));
}

// A file of many agents and rules lists the first kMaxLines of its differences and says so.
TEST(CompareRobots, ALongListOfDifferencesIsCutAndSaysSo) {
    std::string live = "User-agent: *\n";
    for (int i = 0; i < 3000; ++i) live += "Disallow: /" + std::to_string(i) + "\n";
    // These 3000 agent lines in a row form one group that shares the single Disallow: / after
    // them; the document names none of them.
    for (int i = 0; i < 3000; ++i) live += "User-agent: bot" + std::to_string(i) + "\n";
    live += "Disallow: /\n";
    // The document's only group has no rules, so every live rule is a difference.
    const RobotsComparison comparison = CompareRobots(live, "User-agent: *\n");
    // The sections still hold all 3000 rules of the first group; only the agent names of the
    // second section are trimmed.
    EXPECT_TRUE(comparison.cut);
    EXPECT_FALSE(comparison.Matches());
    ASSERT_EQ(comparison.sections.size(), 2u);
    EXPECT_EQ(comparison.sections[0].onlyLive.size(), 3000u);
    // The second section: its rule, then as many names as fit beside the first section's name
    // and lines and the rule.
    EXPECT_EQ(comparison.sections[1].onlyLive, Lines{"Disallow: /"});
    // The 3001 is the first section's heading plus its 3000 rules, and the 1 is the second
    // section's rule. With the 5000 the last line states, that keeps 1998 of the 3000 names.
    EXPECT_EQ(comparison.sections[1].agents.size(), RobotsComparison::kMaxLines - 3001 - 1);
    const Lines report = comparison.ReportLines();
    // The notice takes the place of the lines left out.
    EXPECT_EQ(report.back(),
              "More differences follow: only the first 5000 agents and lines are listed.");
}

}  // namespace
