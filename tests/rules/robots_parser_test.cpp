#include "rules/robots_parser.h"

#include <gtest/gtest.h>

namespace {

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
        {"Allow /x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(RobotsFieldOfLine(c.line), c.field) << c.line;
}

TEST(RobotsParser, EmptyAndCommentOnlyTextsHaveNoGroups) {
    EXPECT_TRUE(ParseRobotsTxt("").groups.empty());
    EXPECT_TRUE(ParseRobotsTxt("# only a comment\n\nDisallow: /x\n").groups.empty());
}

}  // namespace
