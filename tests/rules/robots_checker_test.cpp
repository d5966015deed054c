/*
 * Checks CheckRobotsText, which returns one finding per problem, each finding's Text() being "Line
 * N: " and the problem. Well-formed files give no findings. The cases cover rules before the first
 * User-agent line, paths not starting with "/" or "*", misspelled names and missing colons with
 * how Google still reads them, bytes that are not UTF-8, a second group for the same agent, agent
 * names holding a blank, and a file past the read limit.
 */
#include "rules/robots_checker.h"

#include <gtest/gtest.h>

namespace {

// Keeps only each finding's full text, which carries its line number.
std::vector<std::string> Texts(std::string_view bytes) {
    std::vector<std::string> texts;
    for (const RobotsFinding& f : CheckRobotsText(bytes)) texts.push_back(f.Text());
    return texts;
}

using Lines = std::vector<std::string>;

TEST(RobotsChecker, CleanFilesGiveNothing) {
    // Clean cases: empty text, comments only, a BOM with CRLF, wildcard and $ paths, an empty
    // Disallow, Host, valid UTF-8 and a trailing comment, a User-agent line repeated inside one
    // group, and names with digits or a hyphen.
    for (std::string_view text : {
             std::string_view(""),
             std::string_view("# only comments\n\n"),
             std::string_view("\xEF\xBB\xBFUser-agent: *\r\nDisallow: /private/\r\n"),
             std::string_view(
                 "Sitemap: https://example.com/s.xml\n"
                 "User-agent: Googlebot\nUser-agent: Bingbot\n"
                 "Allow: /a/\nDisallow: *.gif$\nDisallow:\nCrawl-delay: 5\n"
                 "Host: example.com\n\nUser-agent: *\nDisallow: /caf\xC3\xA9/ # old\n"),
             std::string_view("User-agent: a\nUser-agent: a\nDisallow: /\n"),
             std::string_view("User-agent: AI2Bot\nDisallow: /\nUser-agent: Ai2Bot-Dolma\n"
                              "Disallow: /\nUser-agent: 360Spider\nDisallow: /\n"),
         })
        EXPECT_EQ(Texts(text), Lines{}) << text;
}

TEST(RobotsChecker, EachProblemAtItsLine) {
    EXPECT_EQ(
        Texts("Disallow: /early\n"                    // 1
              "User-agent: Googlebot/2.1\n"           // 2
              "Disallow: private/\n"                  // 3
              "Allow: *.css\n"                        // 4
              "Dissallow: /tmp/\n"                    // 5
              "Disallow /old/\n"                      // 6
              "\n"                                    // 7
              "User-agent: *\n"                       // 8
              "Disallow: /caf\xE9/\n"                 // 9
              "User-agent: googlebot\r\n"             // 10
              "Allow: ?x # a query is no path\r\n"),  // 11
        (Lines{
            "Line 1: a rule before the first User-agent line; crawlers ignore it",
            "Line 3: the path \"private/\" does not begin with \"/\" or \"*\"; crawlers "
            "ignore this rule",
            "Line 5: \"Dissallow\" is a misspelling of \"Disallow\"; Google reads it as Disallow, "
            "other crawlers ignore the line",
            "Line 6: no \":\" after \"Disallow\"; Google reads the line as \"Disallow: /old/\", "
            "other crawlers ignore it: add the \":\"",
            "Line 9: bytes that are not UTF-8; crawlers read the file as UTF-8",
            "Line 10: another group for \"googlebot\" (the first is at line 2); crawlers "
            "merge them into one",
            "Line 11: the path \"?x\" does not begin with \"/\" or \"*\"; crawlers ignore "
            "this rule",
        }));
}

// What only Google's leniency reads, and user agents that crawlers cut at a blank.
TEST(RobotsChecker, LinesThatOnlyGoogleReadsAndAgentsWithABlank) {
    EXPECT_EQ(Texts("user-agent FooBot\n"          // 1
                    "useragent: BarBot\n"          // 2
                    "User agent: BazBot\n"         // 3
                    "disalow: /a\n"                // 4
                    "allow /b # open\n"            // 5
                    "disallow /c /d\n"             // 6: three words, read by no one
                    "User-agent: ChatGPT Agent\n"  // 7
                    "Disallow: /\n"),
              (Lines{
                  "Line 1: no \":\" after \"user-agent\"; Google reads the line as "
                  "\"User-agent: FooBot\", other crawlers ignore it: add the \":\"",
                  "Line 2: \"useragent\" is a misspelling of \"User-agent\"; Google reads it as "
                  "User-agent, other crawlers ignore the line",
                  "Line 3: \"User agent\" is a misspelling of \"User-agent\"; Google reads it as "
                  "User-agent, other crawlers ignore the line",
                  "Line 4: \"disalow\" is a misspelling of \"Disallow\"; Google reads it as "
                  "Disallow, other crawlers ignore the line",
                  "Line 5: no \":\" after \"allow\"; Google reads the line as \"Allow: /b\", "
                  "other crawlers ignore it: add the \":\"",
                  "Line 6: no \":\" after the directive's name; crawlers ignore the line",
                  "Line 7: the user agent \"ChatGPT Agent\" holds a blank; crawlers match only "
                  "its product token \"ChatGPT\"",
              }));
}

TEST(RobotsChecker, AGroupRepeatedSeveralTimesIsReportedEachTime) {
    EXPECT_EQ(Texts("User-agent: *\nDisallow: /a\nUser-agent: *\nDisallow: /b\n"
                    "User-agent: *\nDisallow: /c\n"),
              (Lines{"Line 3: another group for \"*\" (the first is at line 1); crawlers merge "
                     "them into one",
                     "Line 5: another group for \"*\" (the first is at line 1); crawlers merge "
                     "them into one"}));
}

TEST(RobotsChecker, AFileBeyondTheReadLimitIsReportedWhereTheLimitFalls) {
    const std::string line = "Disallow: /a-path-of-some-length/\n";  // 34 bytes
    std::string text = "User-agent: *\n";                            // 14 bytes
    while (text.size() <= kRobotsReadLimit) text += line;
    const size_t limitLine = (kRobotsReadLimit - 14) / line.size() + 2;
    const std::vector<RobotsFinding> findings = CheckRobotsText(text);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].line, static_cast<int>(limitLine));
    // The message gives the whole file's size, not the limit.
    EXPECT_EQ(findings[0].problem, "the file is larger than 500 KiB (" +
                                       std::to_string(text.size()) +
                                       " bytes); crawlers may stop reading here");

    // Cut at exactly the limit, mid-line or not, the text draws no finding.
    text.resize(kRobotsReadLimit);
    EXPECT_TRUE(CheckRobotsText(text).empty()) << "exactly 500 KiB is read whole";
}

}  // namespace
