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
        "User-agent: Other\n");
    ASSERT_EQ(parsed.groups.size(), 3u);
    EXPECT_EQ(Lines(parsed.groups[0].agents), (std::vector<Line>{{"GPTBot", 3}, {"CCBot", 4}}));
    EXPECT_EQ(Lines(parsed.groups[0].disallows),
              (std::vector<Line>{{" /a", 5}, {"/c # note", 7}}));
    EXPECT_EQ(Lines(parsed.groups[1].agents), (std::vector<Line>{{"*", 9}}));
    EXPECT_TRUE(parsed.groups[1].disallows.empty());
    EXPECT_EQ(Lines(parsed.groups[2].agents), (std::vector<Line>{{"Other", 11}})) << "Allow ends a run";
}

TEST(RobotsParser, EmptyAndCommentOnlyTextsHaveNoGroups) {
    EXPECT_TRUE(ParseRobotsTxt("").groups.empty());
    EXPECT_TRUE(ParseRobotsTxt("# only a comment\n\nDisallow: /x\n").groups.empty());
}

}  // namespace
