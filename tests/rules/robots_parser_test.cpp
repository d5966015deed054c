/*
 * Tests the robots.txt reading that the matcher builds on. ParseRobotsTxt splits text into groups
 * of agent, disallow and other lines, each tagged with its 1-based line number, plus the lines
 * that belong to no group, and RobotsFieldOfLine classifies a single line. TextLines and
 * RobotsGroupReader accept the text as a series of growing prefixes, marked whole on the last
 * call, and must report exactly the lines and groups of a single whole read wherever the cuts
 * fall.
 */
#include "rules/robots_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Copies each value into a std::string so that whole vectors can be compared with == and printed
// on failure.
struct Line {
    std::string value;
    int line;
    bool operator==(const Line&) const = default;
};

std::vector<Line> Lines(std::span<const RobotsLine> lines) {
    std::vector<Line> out;
    for (const RobotsLine& l : lines) out.push_back({std::string(l.value), l.line});
    return out;
}

TEST(RobotsParser, GroupsKeepTheirLinesWithTheirNumbers) {
    const ParsedRobots parsed = ParseRobotsTxt(
        "Disallow: /orphan\n"
        "# comment\n"
        "User-agent: GPTBot\n"
        "user-agent:  CCBot  \n"
        "Disallow: /a\n"
        "Allow: /a/b\n"
        "Disallow:/c # note\n"
        "\n"
        "User-agent: *\n"
        "Allow: /\n"
        "User-agent: Other\n"
        "Crawl-delay: 4\n"
        "Sitemap: https://s.example/map.xml\n"
        "User-agent: Late\n"
        "host:h.example\n");
    // Agent values are trimmed. Disallow values keep everything after the colon, including a
    // leading space and a trailing "# note". Allow and Crawl-delay stay in others as whole lines.
    // A rule before the first agent, Sitemap and host go to outside.
    ASSERT_EQ(parsed.groups.size(), 3u);
    EXPECT_EQ(Lines(parsed.groups[0].agents), (std::vector<Line>{{"GPTBot", 3}, {"CCBot", 4}}));
    EXPECT_EQ(Lines(parsed.groups[0].disallows),
              (std::vector<Line>{{" /a", 5}, {"/c # note", 7}}));
    EXPECT_EQ(Lines(parsed.groups[0].others), (std::vector<Line>{{"Allow: /a/b", 6}}));
    EXPECT_EQ(Lines(parsed.groups[1].agents), (std::vector<Line>{{"*", 9}}));
    EXPECT_TRUE(parsed.groups[1].disallows.empty());
    EXPECT_EQ(Lines(parsed.groups[1].others), (std::vector<Line>{{"Allow: /", 10}}));
    // Allow ends a run of agents; Crawl-delay and Sitemap do not.
    EXPECT_EQ(Lines(parsed.groups[2].agents), (std::vector<Line>{{"Other", 11}, {"Late", 14}}));
    EXPECT_EQ(Lines(parsed.groups[2].others), (std::vector<Line>{{"Crawl-delay: 4", 12}}));
    EXPECT_EQ(Lines(parsed.outside), (std::vector<Line>{{"Disallow: /orphan", 1},
                                                        {"Sitemap: https://s.example/map.xml", 13},
                                                        {"host:h.example", 15}}));
}

// A rule that forgot its ":" is read as Google reads it, so that the editor never drops a rule
// that Googlebot obeys.
TEST(RobotsParser, LinesWithoutAColonAreReadAsGoogleReadsThem) {
    const ParsedRobots parsed = ParseRobotsTxt(
        "user-agent FooBot\n"   // 1
        "disallow /x # old\n"   // 2
        "allow /y\n"            // 3
        "disallow /a /b\n"      // 4: three words, read by no one
        "useragent Bar\n"       // 5
        "dissallow /z\n");      // 6
    // The three-word line is dropped, and "useragent" after rules opens the second group.
    ASSERT_EQ(parsed.groups.size(), 2u);
    EXPECT_EQ(Lines(parsed.groups[0].agents), (std::vector<Line>{{"FooBot", 1}}));
    // Without a colon, the value loses its trailing comment, unlike "/c # note" in the colon form
    // above.
    EXPECT_EQ(Lines(parsed.groups[0].disallows), (std::vector<Line>{{"/x", 2}}));
    EXPECT_EQ(Lines(parsed.groups[0].others), (std::vector<Line>{{"allow /y", 3}}));
    EXPECT_EQ(Lines(parsed.groups[1].agents), (std::vector<Line>{{"Bar", 5}}));
    EXPECT_EQ(Lines(parsed.groups[1].disallows), (std::vector<Line>{{"/z", 6}}));
}

// Field names are trimmed and compared without regard to case. Commented, empty and unknown lines
// give nullopt. Only a two-word line of certain fields is read without a colon, so the colonless
// Sitemap is not.
TEST(RobotsParser, FieldsOfWholeLines) {
    struct Case {
        const char* line;
        std::optional<RobotsField> field;
    };
    const Case cases[] = {
        {"Allow: /x", RobotsField::Allow},
        {" SITEMAP :x", RobotsField::Sitemap},
        {"Host: h", RobotsField::Host},
        {"user-agent:a", RobotsField::UserAgent},
        {"Disallow:", RobotsField::Disallow},
        {"Crawl-delay: 5", RobotsField::Other},
        {"# Allow: /x", std::nullopt},
        // Two words read as Google reads them; any other line without ":" is skipped.
        {"Allow /x", RobotsField::Allow},
        {"useragent Bot # c", RobotsField::UserAgent},
        {"Allow /x /y", std::nullopt},
        {"Sitemap /s.xml", std::nullopt},
        {"hello", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(RobotsFieldOfLine(c.line), c.field) << c.line;
}

TEST(RobotsParser, EmptyAndCommentOnlyTextsHaveNoGroups) {
    EXPECT_TRUE(ParseRobotsTxt("").groups.empty());
    // A Disallow before any agent line does not create a group.
    EXPECT_TRUE(ParseRobotsTxt("# only a comment\n\nDisallow: /x\n").groups.empty());
}

// Lines and groups read from a text fed in pieces are those of the whole text, wherever the
// pieces end: inside a byte-order mark, between a CR and its LF, after a lone CR, inside a line.
TEST(RobotsParser, ATextFedInPiecesReadsAsTheWholeText) {
    // Records what both readers reported, as strings in order, so one == compares a whole run.
    struct Read {
        std::vector<std::string> lines, groups;
        bool operator==(const Read&) const = default;
    };
    // prefixes: the text read so far, each time; the last is the whole text.
    const auto read = [](const std::vector<std::string_view>& prefixes) {
        Read seen;
        TextLines lines;
        RobotsGroupReader groups(
            [&seen](const RobotsGroup& g) {
                std::string group = "group";
                for (const auto* part : {&g.agents, &g.disallows, &g.others})
                    for (const RobotsLine& l : *part)
                        group += " " + std::to_string(l.line) + ":" + std::string(l.value);
                seen.groups.push_back(group);
            },
            [&seen](const RobotsLine& l) {
                seen.groups.push_back("outside " + std::to_string(l.line) + ":" +
                                      std::string(l.value));
            });
        for (size_t i = 0; i < prefixes.size(); ++i) {
            const bool whole = i + 1 == prefixes.size();
            lines.Feed(prefixes[i], whole, [&seen](int number, std::string_view line) {
                seen.lines.push_back(std::to_string(number) + ":" + std::string(line));
            });
            groups.Feed(prefixes[i], whole);
        }
        return seen;
    };
    const std::string first =
        "\xEF\xBB\xBFUser-agent: a\r\nDisallow: /x\r\rDisallow: /y\nSitemap: /s\r\n"
        "User-agent: b\rAllow: /\r";
    const Read whole = read({first});
    EXPECT_EQ(whole.lines,
              (std::vector<std::string>{"1:User-agent: a", "2:Disallow: /x", "3:", "4:Disallow: /y",
                                        "5:Sitemap: /s", "6:User-agent: b", "7:Allow: /"}));
    EXPECT_EQ(whole.groups,
              (std::vector<std::string>{"outside 5:Sitemap: /s", "group 1:a 2: /x 4: /y",
                                        "group 6:b 7:Allow: /"}));
    // The other texts have no final newline, hold only CRLF pairs, or hold nothing but the first
    // two bytes of a byte-order mark.
    const std::string texts[] = {
        first,
        "Disallow: /before\n\nUser-agent: *\nUser-agent: c\nDisallow:\nCrawl-delay: 2",
        "\r\n\r\n",
        "\xEF\xBB",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const Read expected = read({text});
        // One cut anywhere, and pieces of one byte.
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            SCOPED_TRACE(cut);
            // Feeds the prefix up to the cut and then the whole text; cut 0 feeds an empty prefix
            // first.
            EXPECT_EQ(read({std::string_view(text).substr(0, cut), text}), expected);
        }
        std::vector<std::string_view> bytes;
        // Every prefix from empty to whole, one byte longer each time.
        for (size_t end = 0; end <= text.size(); ++end)
            bytes.push_back(std::string_view(text).substr(0, end));
        EXPECT_EQ(read(bytes), expected);
    }
}

}  // namespace
