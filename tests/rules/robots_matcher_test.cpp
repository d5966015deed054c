/*
 * Exercises CRobotsMatcher by building matchers from robots.txt text and checking each verdict's
 * allow flag, deciding rule line, reason, group and display texts for chosen crawler names and
 * addresses. Line numbers in the expectations count from 1 within each robots text, so editing a
 * fixture shifts them. The compiled lookup, reached through Test and through ForAgent, is checked
 * field by field against the linear TestByScan, both on hand-picked edge cases and on 300 seeded
 * random files. The static helpers PathOfAddress, NormalizeAddress, NormalizePath and
 * PatternMatches are checked on their own input tables.
 */
#include "rules/robots_matcher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Reason = RobotsVerdict::Reason;

// One expected answer for an agent and an address; ExpectAnswers also uses ruleLine to tell
// whether the reason must be Reason::Rule.
struct Question {
    const char* agent;
    const char* address;
    bool allowed;
    int ruleLine;  // 0: no rule decided
};

// Builds a single matcher per robots text, so every question in the list is asked of the same
// compiled rules; each failure message names the agent and the address.
void ExpectAnswers(std::string_view robots, std::initializer_list<Question> questions) {
    const CRobotsMatcher matcher(robots);
    for (const Question& q : questions) {
        const RobotsVerdict v = matcher.Test(q.agent, q.address);
        EXPECT_EQ(v.allowed, q.allowed) << q.agent << " " << q.address;
        EXPECT_EQ(v.ruleLine, q.ruleLine) << q.agent << " " << q.address;
        // A nonzero expected line must come with Reason::Rule, and zero with any other reason, for
        // example NoRule, NoGroup or RobotsTxt.
        EXPECT_EQ(v.reason == Reason::Rule, q.ruleLine != 0) << q.agent << " " << q.address;
    }
}

// The example file of RFC 9309.
constexpr std::string_view kRfcExample =
    "User-Agent: *\n"                 // 1
    "Disallow: *.gif$\n"              // 2
    "Disallow: /example/\n"           // 3
    "Allow: /publications/\n"         // 4
    "\n"                              // 5
    "User-Agent: foobot\n"            // 6
    "Disallow:/\n"                    // 7
    "Allow:/example/page.html\n"      // 8
    "Allow:/example/allowed.gif\n"    // 9
    "\n"                              // 10
    "User-Agent: barbot\n"            // 11
    "User-Agent: bazbot\n"            // 12
    "Disallow: /example/page.html\n"  // 13
    "\n"                              // 14
    "User-Agent: quxbot\n";           // 15

TEST(RobotsMatcher, RfcExampleFile) {
    ExpectAnswers(kRfcExample,
                  {
                      {"foobot", "/example/page.html", true, 8},
                      {"foobot", "/example/allowed.gif", true, 9},
                      {"foobot", "/example/other", false, 7},
                      {"foobot", "/publications/", false, 7},  // the "*" group is not merged in
                      {"FooBot/1.2", "/x", false, 7},          // product token, any case
                      {"barbot", "/example/page.html", false, 13},
                      {"BAZBOT", "/example/page.html", false, 13},
                      {"barbot", "/example/other", true, 0},
                      {"quxbot", "/example/", true, 0},  // its group has no rules
                      {"otherbot", "/image.gif", false, 2},
                      {"otherbot", "/image.gif?size=2", true, 0},  // "$" ends the pattern
                      {"otherbot", "/example/x", false, 3},
                      {"otherbot", "/publications/x", true, 4},
                      {"", "/example/x", false, 3},
                      {"*", "/example/x", false, 3},
                      {"foobot-image", "/example/x", false, 3},  // another token
                  });
}

TEST(RobotsMatcher, LongestMatchWinsAndAllowWinsATie) {
    ExpectAnswers(
        "User-Agent: foobot\nAllow: /example/page/\nDisallow: /example/page/disallowed.gif\n",
        {{"foobot", "/example/page/", true, 2},
         {"foobot", "/example/page/disallowed.gif", false, 3}});
    ExpectAnswers("User-agent: *\nDisallow: /page\nAllow: /page\nDisallow: /p*e\n",
                  {{"a", "/page", true, 3}, {"a", "/pa", true, 0}});
    // An Allow still wins a tie when it comes before the Disallow.
    ExpectAnswers("User-agent: *\nAllow: /page\nDisallow: /page\n", {{"a", "/page", true, 2}});
    // Length counts octets of the pattern, wildcards included.
    ExpectAnswers("User-agent: *\nAllow: /a\nDisallow: /*b\n", {{"a", "/ab", false, 3}});
}

TEST(RobotsMatcher, ProductTokensKeepDigitsAndStopAtTheVersion) {
    ExpectAnswers(
        "User-agent: 360Spider\nDisallow: /a\n\n"     // 1
        "User-agent: AI2Bot\nDisallow: /b\n\n"        // 4
        "User-agent: Ai2Bot-Dolma\nDisallow: /c\n\n"  // 7
        "User-agent: *bot\nDisallow: /d\n",           // 10: names no crawler
        {
            {"360Spider", "/a", false, 2},
            {"360spider", "/b", true, 0},
            {"AI2Bot/1.0", "/b", false, 5},
            {"AI2Bot", "/c", true, 0},
            {"Ai2Bot-Dolma", "/c", false, 8},
            {"Ai2Bot-Dolma", "/b", true, 0},
            {"xbot", "/d", true, 0},
        });
}

// Both ExampleBot groups are joined for this agent, whatever the case of the name, while the "*"
// group in between is ignored. GroupText then lists both agent lines with their numbers.
TEST(RobotsMatcher, GroupsOfOneAgentAreMerged) {
    const CRobotsMatcher matcher(
        "user-agent: ExampleBot\ndisallow: /foo\ndisallow: /bar\n\n"
        "user-agent: *\ndisallow: /all\n\n"
        "user-agent: examplebot\ndisallow: /baz\n");
    for (const char* path : {"/foo", "/bar", "/baz"})
        EXPECT_FALSE(matcher.Test("ExampleBot", path).allowed) << path;
    const RobotsVerdict v = matcher.Test("ExampleBot", "/baz/x");
    EXPECT_EQ(v.ruleLine, 9);
    EXPECT_EQ(v.GroupText(), "User-agent: ExampleBot (line 1); User-agent: examplebot (line 8)");
    EXPECT_TRUE(matcher.Test("ExampleBot", "/all").allowed);
}

TEST(RobotsMatcher, AnswersAndTheirTexts) {
    const CRobotsMatcher matcher(
        "Disallow: /before-any-agent\n"
        "User-agent: Googlebot\n"
        "User-agent: Bingbot\n"
        "Disallow: /private/ # old area\n"
        "Disallow:\n"
        "Sitemap: https://example.com/sitemap.xml\n"
        "User-agent: CCBot\n"
        "Disallow:\n");
    // Expected reason and the three texts that the verdict builds for display.
    struct Case {
        const char* agent;
        const char* address;
        Reason reason;
        const char* answer;
        const char* group;
        const char* rule;
    };
    // The first case shows that a full URL is reduced to its path and query before matching, and
    // that the rule text drops the trailing "# old area" comment.
    for (const Case& c : std::initializer_list<Case>{
             {"bingbot", "https://www.example.com/private/x?y=1#top", Reason::Rule, "Disallowed",
              "User-agent: Bingbot (line 3)", "line 4: Disallow: /private/"},
             {"Googlebot", "/public", Reason::NoRule, "Allowed", "User-agent: Googlebot (line 2)",
              "no rule matches: allowed"},
             {"Googlebot", "http://example.com/robots.txt", Reason::RobotsTxt, "Allowed",
              "User-agent: Googlebot (line 2)", "/robots.txt is always allowed"},
             {"CCBot", "/anything", Reason::NoRule, "Allowed", "User-agent: CCBot (line 7)",
              "no rule matches: allowed"},
             {"OtherBot", "/before-any-agent", Reason::NoGroup, "Allowed",
              "no group applies: allowed", "no group applies: allowed"},
         }) {
        const RobotsVerdict v = matcher.Test(c.agent, c.address);
        EXPECT_EQ(v.reason, c.reason) << c.address;
        EXPECT_EQ(v.AnswerText(), c.answer) << c.address;
        EXPECT_EQ(v.GroupText(), c.group) << c.address;
        EXPECT_EQ(v.RuleText(), c.rule) << c.address;
    }
}

// Lines that Google reads although they forgot the ":" or misspell the directive.
TEST(RobotsMatcher, ReadsWhatGoogleReadsWithoutAColonOrMisspelt) {
    // The parse goes by words. A two-word line without a colon is read as "field value", and the
    // "useragent", "User agent" and "dissallow" spellings are accepted. The three-word disallow
    // line is dropped, so BarBot may fetch "/three". An agent value with a space matches its first
    // word.
    const CRobotsMatcher matcher(
        "user-agent FooBot\n"
        "disallow /no-colon/\n"
        "allow /no-colon/open\n"
        "\n"
        "useragent: BarBot\n"
        "User agent: BazBot\n"
        "dissallow: /typo/\n"
        "disallow /three /words\n"
        "\n"
        "User-agent: ChatGPT Agent\n"
        "Disallow: /agent/\n");
    // There is no "*" group here, so "Other" is allowed everywhere.
    const struct {
        const char* agent;
        const char* path;
        bool allowed;
    } cases[] = {
        {"FooBot", "/no-colon/x", false}, {"FooBot", "/no-colon/open", true},
        {"BarBot", "/typo/x", false},     {"BazBot/1.0", "/typo/x", false},
        {"BarBot", "/three", true},       {"ChatGPT", "/agent/x", false},
        {"Other", "/no-colon/x", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matcher.Test(c.agent, c.path).allowed, c.allowed) << c.agent << " " << c.path;
}

TEST(RobotsMatcher, RobotsTxtIsAlwaysAllowed) {
    ExpectAnswers("User-agent: *\nDisallow: /\n", {{"a", "/robots.txt", true, 0},
                                                   {"a", "/robots.txt?fresh=1", true, 0},
                                                   {"a", "/%72obots.txt", true, 0},
                                                   {"a", "/robots.txt.bak", false, 2},
                                                   {"a", "/ROBOTS.TXT", false, 2}});
}

// Each text leaves the path allowed without a deciding rule. The reasons vary: there are no groups
// at all, a rule sits outside any group, a rule is empty, a rule path has no leading "/" or "*",
// or the agent line is misspelt beyond what is read.
TEST(RobotsMatcher, EmptyOrUnreadableFilesAllowEverything) {
    for (std::string_view text :
         {std::string_view(""), std::string_view("# nothing\n"), std::string_view("Disallow: /\n"),
          std::string_view("User-agent: *\nDisallow:\n"),
          std::string_view("User-agent: *\nDisallow: private\n"),
          // A misspelling that even Google does not read.
          std::string_view("User agents: *\nDisallow: /\n")}) {
        const RobotsVerdict v = CRobotsMatcher(text).Test("Googlebot", "/private");
        EXPECT_TRUE(v.allowed) << text;
        EXPECT_NE(v.reason, Reason::Rule) << text;
    }
}

// Rules and paths are compared after the same normalization. Raw high bytes become uppercase %XX,
// lowercase hex digits are uppercased, encoded unreserved letters are decoded (so "%62%61%7A"
// equals "baz"), and a space becomes %20. "%2F" stays encoded, so it never matches a literal "/".
TEST(RobotsMatcher, PercentEncodingIsComparedNormalized) {
    ExpectAnswers(
        "User-agent: *\n"
        "Disallow: /foo/bar/%E3%83%84\n"  // 2
        "Disallow: /raw/\xE3\x83\x84\n"   // 3
        "Disallow: /foo/bar/%62%61%7A\n"  // 4
        "Disallow: /a%2Fb\n"              // 5
        "Disallow: /my file\n",           // 6
        {
            {"a", "/foo/bar/\xE3\x83\x84", false, 2},
            {"a", "/foo/bar/%e3%83%84", false, 2},
            {"a", "/raw/%E3%83%84", false, 3},
            {"a", "/foo/bar/baz", false, 4},
            {"a", "/foo/bar/%62az", false, 4},
            {"a", "/a%2fb", false, 5},
            {"a", "/a/b", true, 0},  // an encoded "/" is not a path separator
            {"a", "/my%20file", false, 6},
        });
}

// The compiled rules and the plain scan give the same verdict, to the deciding line and group.
void ExpectSameAsScan(const CRobotsMatcher& matcher, std::string_view agent,
                      std::string_view address, std::string_view robots = {}) {
    // Three ways of asking: compiled over all groups, the plain scan that serves as reference, and
    // a per-agent Compiled obtained first from ForAgent.
    const RobotsVerdict compiled = matcher.Test(agent, address);
    const RobotsVerdict scanned = matcher.TestByScan(agent, address);
    const RobotsVerdict forAgent = matcher.ForAgent(agent).Test(address);
    // Builds the failure message only when an expectation fails; the robots text is included so a
    // failing generated file can be reproduced.
    const auto where = [&] {
        return std::string(agent) + " " + std::string(address) + "\n" + std::string(robots);
    };
    // Both compiled answers must equal the scan in every field, including the decided rule's own
    // text and the agent line of its group, not only the allow flag.
    for (const RobotsVerdict* v : {&compiled, &forAgent}) {
        EXPECT_EQ(v->reason, scanned.reason) << where();
        EXPECT_EQ(v->allowed, scanned.allowed) << where();
        EXPECT_EQ(v->ruleAllows, scanned.ruleAllows) << where();
        EXPECT_EQ(v->ruleLine, scanned.ruleLine) << where();
        EXPECT_EQ(v->rulePath, scanned.rulePath) << where();
        EXPECT_EQ(v->ruleGroup.agent, scanned.ruleGroup.agent) << where();
        EXPECT_EQ(v->ruleGroup.line, scanned.ruleGroup.line) << where();
        EXPECT_EQ(v->GroupText(), scanned.GroupText()) << where();
    }
}

// Cases where a tree of literal starts could go wrong: rules that end at the same node, ties
// between groups, a wildcard rule longer than the literal that also matches, anchors, and
// percent-encodings written differently in the rule and the path.
TEST(RobotsMatcher, CompiledRulesDecideAsTheScan) {
    constexpr std::string_view kRobots =
        "User-agent: FooBot\n"     // 1
        "Disallow: /shop\n"        // 2
        "Allow: /shop$\n"          // 3
        "Disallow: /shop/*.pdf\n"  // 4
        "Allow: /shop/cart\n"      // 5
        "Disallow: /sh*p/cart\n"   // 6
        "Disallow: /a%2fb\n"       // 7
        "Allow: /%7Euser/\n"       // 8
        "Disallow: /x$y\n"         // 9
        "Disallow: *.gif$\n"       // 10
        "Disallow:\n"              // 11
        "\n"                       // 12
        "User-agent: *\n"          // 13
        "Disallow: /\n"            // 14
        "\n"                       // 15
        "User-agent: foobot/2\n"   // 16
        "Disallow: /shop/cart\n"   // 17: the same length as line 5, Allow wins
        "Disallow: /tie\n"         // 18
        "Disallow: /tie\n"         // 19: the first of equals decides
        "Allow: /shop/*.pdf\n"     // 20: as long as line 4, Allow wins
        "Allow: /t*\n";            // 21: shorter than line 18
    const CRobotsMatcher matcher(kRobots);
    // groupLine is the agent line of the deciding rule's group, and 0 when no rule decided.
    struct Case {
        const char* agent;
        const char* address;
        bool allowed;
        int ruleLine;  // 0: no rule decided
        int groupLine;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"FooBot", "/shop", true, 3, 1},
             {"FooBot", "/shopping", false, 2, 1},
             {"FooBot", "/shop/cart", true, 5, 1},
             {"FooBot", "/shop/cart/x.pdf", true, 20, 16},
             {"FooBot", "/shop/x.pdf", true, 20, 16},
             {"FooBot", "/shoop/cart", false, 6, 1},
             {"FooBot", "/a%2Fb/c", false, 7, 1},
             {"FooBot", "/a/b", true, 0, 0},
             {"FooBot", "/~user/x", true, 8, 1},
             {"FooBot", "/x$y", false, 9, 1},
             {"FooBot", "/x", true, 0, 0},
             {"FooBot", "/img/a.gif", false, 10, 1},
             {"FooBot", "/img/a.gif?v=2", true, 0, 0},
             {"FooBot", "/tie", false, 18, 16},
             {"FooBot", "/tied", false, 18, 16},
             {"FooBot", "/robots.txt", true, 0, 0},
             {"Other", "/shop", false, 14, 13},
             {"Other", "https://example.com", false, 14, 13},
         }) {
        const RobotsVerdict v = matcher.Test(c.agent, c.address);
        EXPECT_EQ(v.allowed, c.allowed) << c.agent << " " << c.address;
        EXPECT_EQ(v.ruleLine, c.ruleLine) << c.agent << " " << c.address;
        EXPECT_EQ(v.ruleGroup.line, c.groupLine) << c.agent << " " << c.address;
        // Every hand-picked case is also checked against the scan, so a change in the compiled
        // form cannot pass this test on allow flags alone.
        ExpectSameAsScan(matcher, c.agent, c.address);
    }
    // More places on the way with rules that hold "*" than are kept back to be tried last.
    std::string deep = "User-agent: *\n";
    for (int i = 1; i <= 40; ++i)
        deep +=
            "Disallow: /" + std::string(i, 'a') + "*x\nAllow: /" + std::string(i, 'a') + "*xy\n";
    const CRobotsMatcher deepMatcher(deep);
    // With 20 "a"s and "x", only the Disallows up to i=20 match; with 50 "a"s and no "x", none do.
    for (const std::string& path :
         {"/" + std::string(45, 'a') + "x", "/" + std::string(45, 'a') + "xy",
          "/" + std::string(20, 'a') + "x", "/" + std::string(50, 'a')})
        ExpectSameAsScan(deepMatcher, "bot", path);
    EXPECT_EQ(deepMatcher.Test("bot", "/" + std::string(45, 'a') + "xy").ruleLine, 81);

    // No group at all, and a crawler asked again: the compiled rules are kept.
    ExpectSameAsScan(CRobotsMatcher("User-agent: FooBot\nDisallow: /\n"), "Other", "/x");
    // A Compiled for one agent can be asked again and keeps its answer. A differently cased name
    // with another version reaches the same merged FooBot groups.
    const CRobotsMatcher::Compiled foo = matcher.ForAgent("FooBot");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(foo.Test("/shop/cart").ruleLine, 5);
    EXPECT_EQ(matcher.ForAgent("fooBOT/3.1").Test("/tie").ruleLine, 18);
}

// Random files and addresses from a few pieces, so that rules overlap, tie, repeat and meet
// their paths in every way; the compiled rules must agree with the scan on every answer.
TEST(RobotsMatcher, CompiledRulesAgreeWithTheScanOnGeneratedFiles) {
    // Pieces that differ only in percent-encoding or hex case, plus "*", "$", a query and a
    // parameter, so that rules and addresses meet in differently written forms.
    const std::vector<std::string> pieces = {
        "a", "b",   "ab",   "/",    "%41",  "A",  "%2f", "%2F", "\xC3\xA9", "%c3%a9",
        "~", "%7e", ".gif", ".php", "?q=1", ";p", "*",   "$",   "-"};
    // Agent names for the generated files; "foobot/1.0" merges with "FooBot" once its version is
    // cut.
    const std::vector<std::string> agents = {"*", "FooBot", "foobot/1.0", "BarBot", "Baz-Bot"};
    // Names asked for each address, including an empty name and "*".
    const std::vector<std::string> asked = {"FooBot", "barbot/2", "Baz-Bot", "Other", "*", ""};
    int ruleVerdicts = 0;
    // Each seed rebuilds its own generator, so any failing file can be reproduced from its seed
    // alone.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        const auto pick = [&](const std::vector<std::string>& from) {
            return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
        };
        const auto below = [&](int n) {
            return std::uniform_int_distribution<int>(0, n - 1)(random);
        };
        // Rule paths start with "*" one time in six and otherwise with "/", add 0 to 4 pieces, and
        // end in "$" one time in four. For addresses, a "*" or "$" piece is replaced by "x" half
        // the time.
        const auto path = [&](bool rule) {
            std::string text = rule && below(6) == 0 ? "*" : "/";
            for (int n = below(5); n > 0; --n) {
                std::string piece = pick(pieces);
                if (!rule && (piece == "*" || piece == "$") && below(2)) piece = "x";
                text += piece;
            }
            if (rule && below(4) == 0) text += '$';
            return text;
        };
        std::string robots;
        std::vector<std::string> written;
        // Each file has 1 to 5 groups, each group has 1 or 2 agent lines and 0 to 7 rules, and one
        // rule in twelve is left empty.
        for (int g = below(5) + 1; g > 0; --g) {
            for (int a = below(2) + 1; a > 0; --a) robots += "User-agent: " + pick(agents) + "\n";
            for (int r = below(8); r > 0; --r) {
                // Some rules repeat an earlier path, as the same or the other kind.
                std::string rule = !written.empty() && below(4) == 0 ? pick(written) : path(true);
                if (below(12) == 0) rule.clear();
                written.push_back(rule);
                robots += (below(2) ? "Allow: " : "Disallow: ") + rule + "\n";
            }
            robots += "\n";
        }
        const CRobotsMatcher matcher(robots);
        for (int u = 0; u < 40; ++u) {
            // A third of the addresses reuse a rule path, sometimes with one more piece appended,
            // so that the rule path and the address often share a prefix.
            std::string address = !written.empty() && below(3) == 0
                                      ? pick(written) + (below(2) ? "" : pick(pieces))
                                      : path(false);
            if (below(8) == 0) address = "https://example.com" + address;
            if (below(30) == 0) address = "/robots.txt";
            for (const std::string& agent : asked) {
                ExpectSameAsScan(matcher, agent, address, robots);
                // 300 files with 40 addresses and 6 names each give 72000 questions; the count
                // below checks that rules, and not only defaults, decided many of them.
                ruleVerdicts += matcher.TestByScan(agent, address).reason == Reason::Rule;
            }
        }
        // Stops at the first failing seed to keep the failure output short.
        if (HasFailure()) break;
    }
    // The files were such that rules decided often.
    EXPECT_GT(ruleVerdicts, 10000);
}

// The rules live in the matcher: one moved away, or the text it was read from gone, decides alike.
TEST(RobotsMatcher, AMovedMatcherKeepsItsRules) {
    std::string text = "User-agent: *\nDisallow: /caf%c3%a9/\nAllow: /caf%C3%A9/menu\n";
    CRobotsMatcher first(text);
    const CRobotsMatcher::Compiled compiled = first.ForAgent("any");
    // Overwrites the source text after parsing; the matcher must still decide from its own copy of
    // the rules.
    text.assign(text.size(), 'x');
    CRobotsMatcher moved(std::move(first));
    // The Compiled taken before the move is asked after it. The three addresses spell the same
    // path raw, in lowercase hex and in uppercase hex.
    for (const RobotsVerdict& v :
         {moved.Test("any", "/caf\xC3\xA9/x"), compiled.Test("/caf%c3%a9/x"),
          moved.TestByScan("any", "/caf%C3%A9/x")}) {
        EXPECT_FALSE(v.allowed);
        EXPECT_EQ(v.ruleLine, 2);
        // rulePath reports the rule as it was written, not in its normalized form.
        EXPECT_EQ(v.rulePath, "/caf%c3%a9/");
    }
    CRobotsMatcher assigned("");
    assigned = std::move(moved);
    EXPECT_TRUE(assigned.Test("any", "/caf%c3%a9/menu").allowed);
    // The reported Allow path keeps its own uppercase hex, independent of how the address spelled
    // it.
    EXPECT_EQ(assigned.Test("any", "/caf%c3%a9/menu").rulePath, "/caf%C3%A9/menu");
}

// Scheme and host are removed, while query and ";" parameters are kept. An address with no path
// gives "/", surrounding spaces are trimmed, and a "//host" or a scheme-less "host/x" counts as a
// host. A "://" that appears after the path has started stays part of the path.
TEST(RobotsMatcher, PathOfAddress) {
    for (const auto& [address, path] : std::initializer_list<std::pair<const char*, const char*>>{
             {"https://example.com/a/b?c=d#e", "/a/b?c=d"},
             {"http://example.com", "/"},
             {"http://example.com?q=1", "/?q=1"},
             {"http://example.com;p", "/;p"},
             {"http://example.com#top", "/"},
             {"//example.com/x", "/x"},
             {"example.com/x", "/x"},
             {"/x?y", "/x?y"},
             {"/a/http://b/c", "/a/http://b/c"},
             {"  /x  ", "/x"},
             {"", "/"},
             // A fragment ends the path, and one before any path leaves none.
             {"/p%7e q#f/g", "/p%7e q"},
             {"a#b/c", "/"},
             {"https://host#x/y", "/"},
             {"//host#x/y", "/"},
             {"a#b://host/x", "/x"},
         }) {
        EXPECT_EQ(CRobotsMatcher::PathOfAddress(address), path) << address;
        // Preloaded so the check proves that NormalizeAddress replaces the output rather than
        // appending to it.
        std::string normalized = "left over";
        CRobotsMatcher::NormalizeAddress(address, normalized);
        // NormalizeAddress must give the same result as NormalizePath applied to the output of
        // PathOfAddress.
        EXPECT_EQ(normalized, CRobotsMatcher::NormalizePath(path)) << address;
    }
}

// A "%" not followed by two hex digits is itself encoded as "%25", and tabs and spaces are
// encoded. "*" and "$" pass through, so patterns can be normalized like paths.
TEST(RobotsMatcher, NormalizePath) {
    for (const auto& [raw, normalized] : std::initializer_list<std::pair<const char*, const char*>>{
             {"/foo/bar?baz=quz", "/foo/bar?baz=quz"},
             {"/a#b", "/a#b"},  // a "#" in a rule is a byte like another
             {"/foo/bar/\xE3\x83\x84", "/foo/bar/%E3%83%84"},
             {"/foo/bar/%e3%83%84", "/foo/bar/%E3%83%84"},
             {"/foo/bar/%62%61%7A", "/foo/bar/baz"},
             {"/%7e%2D%2e%5F", "/~-._"},
             {"/a%2fb", "/a%2Fb"},
             {"/100%", "/100%25"},
             {"/%zz", "/%25zz"},
             {"/%4", "/%254"},
             {"/a b\t", "/a%20b%09"},
             {"/*.gif$", "/*.gif$"},
         })
        EXPECT_EQ(CRobotsMatcher::NormalizePath(raw), normalized) << raw;
}

// A pattern matches from the start of the path and is case-sensitive. "*" matches any run,
// including an empty one. "$" anchors only as the last byte and is literal elsewhere. "/a*b*c$" on
// "/abcbc" needs the final "c" to be the path's last byte, so a match that stops at the first "c"
// is not enough. "/ab*b$" on "/ab" fails because the two "b"s need two bytes.
TEST(RobotsMatcher, PatternMatches) {
    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"/", "/anything", true},
             {"/fish", "/fish", true},
             {"/fish", "/fish.html", true},
             {"/fish", "/Fish.asp", false},
             {"/fish", "/fis", false},
             {"/fish*", "/fishheads", true},
             {"/*.php", "/index.php", true},
             {"/*.php", "/folder/any.php.file.html", true},
             {"/*.php", "/windows.PHP", false},
             {"/*.php$", "/filename.php", true},
             {"/*.php$", "/filename.php?parameters", false},
             {"/*.php$", "/filename.php/", false},
             {"/fish*.php", "/fishheads/catfish.php?parameters", true},
             {"/fish*.php", "/Fish.PHP", false},
             {"*.gif$", "/a.gif", true},
             {"/a*b*c$", "/aXbYc", true},
             {"/a*b*c$", "/aXbYcZ", false},
             {"/a*b*c$", "/abcbc", true},
             {"/a*bc$", "/abc", true},
             {"/ab*b$", "/ab", false},
             {"/a$b", "/a$b", true},
             {"/a$b", "/a", false},
             {"/**", "/", true},
             {"/$", "/", true},
             {"/$", "/x", false},
             {"*", "/", true},
             {"/x*$", "/x", true},
         })
        EXPECT_EQ(CRobotsMatcher::PatternMatches(c.pattern, c.path), c.matches)
            << c.pattern << " " << c.path;
}

}  // namespace
