/*
 * Exercises the --impact command, which compares an old and a new robots.txt over a list of pages
 * for a set of crawlers. It prints each page whose verdict changed, then a summary line, and
 * returns kChanged, kNoChange or kUnusable. command_line::Impact takes ImpactSources: a sitemap
 * reader and a list of AI crawler names. Run goes through the program's own sources. The fixture's
 * stub sources make the outputs predictable. The last tests start the built program, either
 * against a local HTTP server or as a pipeline would.
 */
#include "app/impact_command.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QTemporaryDir>
#include <sstream>

#include "app/command_line.h"
#include "http_test_server.h"
#include "sandbox.h"
#include "script_environment.h"

namespace {

// The trailing numbers are line numbers, quoted in the output as "line N".
constexpr std::string_view kOld =
    "User-agent: *\n"        // 1
    "Disallow: /private/\n"  // 2
    "Disallow: /old/\n";     // 3

constexpr std::string_view kNew =
    "User-agent: *\n"        // 1
    "Disallow: /private/\n"  // 2
    "Disallow: /drafts/\n"   // 3
    "\n"                     // 4
    "User-agent: GPTBot\n"   // 5
    "Disallow: /\n";         // 6

// CRLF line endings, a comment line and a blank line are all skipped, which leaves the four pages
// counted as "4 pages checked".
constexpr std::string_view kUrls =
    "# the site's pages\r\n"
    "https://example.com/\r\n"
    "https://example.com/old/a\r\n"
    "\r\n"
    "https://example.com/drafts/b\r\n"
    "https://example.com/private/c\r\n";

struct Outcome {
    std::optional<int> status;
    std::string out;
    std::string err;
};

class ImpactCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox.WriteFile("old.txt", kOld);
        sandbox.WriteFile("new.txt", kNew);
        sandbox.WriteFile("urls.txt", kUrls);
    }
    std::string Path(std::string_view name) const { return sandbox.Path(name); }
    // Adds the extra arguments after the three inputs, so options such as --agent follow them.
    std::vector<std::string> Args(std::vector<std::string> more = {}) const {
        std::vector<std::string> args{"--impact", Path("old.txt"), Path("new.txt"),
                                      Path("urls.txt")};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    // Through the command line as the program runs it.
    static Outcome Run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const std::optional<int> status = command_line::Run(args, out, err);
        return {status, out.str(), err.str()};
    }
    // With sources of the test's own.
    Outcome Impact(const std::vector<std::string>& args) const {
        std::ostringstream out, err;
        const std::optional<int> status = command_line::Impact(args, out, err, sources);
        return {status, out.str(), err.str()};
    }

    Sandbox sandbox;
    // The reader accepts only one sitemap address. For it, the reader fills in two pages and
    // returns true; any other address gets an error text and returns false. The second callable
    // stands in for the AI crawler list.
    command_line::ImpactSources sources{
        [](const std::string& address, std::vector<std::string>& urls, std::vector<std::string>&,
           std::string& error) {
            if (address != "https://example.com/sitemap.xml") {
                error = "no such sitemap";
                return false;
            }
            urls = {"https://example.com/drafts/x", "https://example.com/y"};
            return true;
        },
        [] {
            return std::vector<std::string>{"ClaudeBot", "GPTBot"};
        }};
};

TEST_F(ImpactCommandTest, PrintsTheChangesAndAVerdictLine) {
    const Outcome o = Impact(Args());
    EXPECT_EQ(o.status, command_line::kChanged);
    // The default crawlers: "*", Googlebot, Bingbot, and GPTBot, which the new text names.
    EXPECT_EQ(o.out,
              "newly-disallowed\tGPTBot\thttps://example.com/\tline 6: Disallow: /\n"
              "newly-allowed\t*\thttps://example.com/old/a\tno rule matches: allowed\n"
              "newly-allowed\tGooglebot\thttps://example.com/old/a\tno rule matches: allowed\n"
              "newly-allowed\tBingbot\thttps://example.com/old/a\tno rule matches: allowed\n"
              "newly-disallowed\t*\thttps://example.com/drafts/b\tline 3: Disallow: /drafts/\n"
              "newly-disallowed\tGooglebot\thttps://example.com/drafts/b\tline 3: Disallow: "
              "/drafts/\n"
              "newly-disallowed\tBingbot\thttps://example.com/drafts/b\tline 3: Disallow: "
              "/drafts/\n"
              "newly-disallowed\tGPTBot\thttps://example.com/drafts/b\tline 6: Disallow: /\n"
              "Any other crawler (*): 1 page newly blocked, 1 page newly allowed; Googlebot: 1 "
              "page newly blocked, 1 page newly allowed; Bingbot: 1 page newly blocked, 1 page "
              "newly allowed; GPTBot: 2 pages newly blocked\n");
    EXPECT_EQ(o.err, "");

    // Crawlers named: "*" always, and those; a sitemap through the reader given.
    const Outcome named = Impact({"--impact", Path("old.txt"), Path("new.txt"),
                                  "https://example.com/sitemap.xml", "--agent", "GPTBot/1.0"});
    EXPECT_EQ(named.status, command_line::kChanged);
    EXPECT_EQ(named.out,
              "newly-disallowed\t*\thttps://example.com/drafts/x\tline 3: Disallow: /drafts/\n"
              "newly-disallowed\tGPTBot/1.0\thttps://example.com/drafts/x\tline 6: Disallow: /\n"
              "newly-disallowed\tGPTBot/1.0\thttps://example.com/y\tline 6: Disallow: /\n"
              "Any other crawler (*): 1 page newly blocked; GPTBot/1.0: 2 pages newly blocked\n");
}

TEST_F(ImpactCommandTest, NothingChangingGivesStatusZero) {
    // An added comment changes no verdict, so the command prints one sentence with the page count
    // and returns kNoChange.
    sandbox.WriteFile("same.txt", std::string(kOld) + "# only a comment more\n");
    const Outcome o = Run({"--impact", Path("old.txt"), Path("same.txt"), Path("urls.txt"),
                           "--agent", "Googlebot", "--agent", "GPTBot"});
    EXPECT_EQ(o.status, command_line::kNoChange);
    EXPECT_EQ(o.out,
              "Nothing changes: every page keeps its answer for every crawler checked (4 pages "
              "checked).\n");
    EXPECT_EQ(o.err, "");
}

TEST_F(ImpactCommandTest, UnreadableInputsAndWrongArgumentsGiveStatusTwo) {
    const std::string missing = Path("missing.txt");
    // Each of the three inputs is made unreadable in turn; the last case passes a directory as the
    // page list.
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"--impact", missing, Path("new.txt"), Path("urls.txt")},
             {"--impact", Path("old.txt"), missing, Path("urls.txt")},
             {"--impact", Path("old.txt"), Path("new.txt"), missing},
             {"--impact", Path("old.txt"), Path("new.txt"), sandbox.Home()},
         }) {
        const Outcome o = Run(args);
        EXPECT_EQ(o.status, command_line::kUnusable);
        EXPECT_EQ(o.out, "");
        // The path named in the message is the unreadable input: args[1] or args[2] when the page
        // list is the usual one, otherwise args[3].
        EXPECT_EQ(o.err, "vantor: cannot read " +
                             (args[3] == Path("urls.txt") ? (args[1] == missing ? args[1] : args[2])
                                                          : args[3]) +
                             "\n");
    }

    const std::string usage = Run({"--help"}).out;
    EXPECT_NE(usage.find("vantor --impact OLD NEW URLS [--agent NAME]..."), std::string::npos);
    // The cases are too few inputs, an extra argument, --agent without a name, and an unknown
    // option. Each prints the full usage on stderr.
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"--impact"},
             {"--impact", Path("old.txt"), Path("new.txt")},
             {"--impact", Path("old.txt"), Path("new.txt"), Path("urls.txt"), "extra"},
             {"--impact", Path("old.txt"), Path("new.txt"), Path("urls.txt"), "--agent"},
             {"--impact", Path("old.txt"), Path("new.txt"), Path("urls.txt"), "--verbose"},
         }) {
        const Outcome o = Run(args);
        EXPECT_EQ(o.status, command_line::kUnusable) << args.size();
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, usage);
    }

    // A sitemap the reader cannot read.
    const Outcome unknown =
        Impact({"--impact", Path("old.txt"), Path("new.txt"), "http://example.com/\x1b[2J"});
    EXPECT_EQ(unknown.status, command_line::kUnusable);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err, "vantor: http://example.com/\\x1b[2J: no such sitemap\n");
}

// The program's own sitemap reader: a sitemap from a real web server on 127.0.0.1, a sitemap file
// on disk, the limits it reaches said on stderr, and a sitemap that cannot be read.
TEST_F(ImpactCommandTest, TheProgramReadsSitemapsFromTheWebAndFromDisk) {
    // The server serves files from the site folder. The same XML is also written to disk, so both
    // sources must give identical output.
    HttpTestSite site{Path("site")};
    std::string error;
    const auto server = HttpTestServer::Start(site.Root(), error);
    ASSERT_TRUE(server) << error;
    const std::string origin = server->Origin();
    // /drafts/b is listed twice, and /y is unchanged for both crawlers checked.
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">"
        "<url><loc>" + origin + "/drafts/b</loc></url><url><loc>" + origin +
        "/drafts/b</loc></url><url><loc>" + origin + "/y</loc></url></urlset>\n";
    site.Write("sitemap.xml", xml);
    sandbox.WriteFile("sitemap.xml", xml);
    const std::string expected =
        "newly-disallowed\t*\t" + origin + "/drafts/b\tline 3: Disallow: /drafts/\n" +
        "newly-disallowed\tGooglebot\t" + origin + "/drafts/b\tline 3: Disallow: /drafts/\n" +
        "Any other crawler (*): 1 page newly blocked; Googlebot: 1 page newly blocked\n";
    for (const std::string& source : {origin + "/sitemap.xml", Path("sitemap.xml")}) {
        const Outcome o =
            Run({"--impact", Path("old.txt"), Path("new.txt"), source, "--agent", "Googlebot"});
        EXPECT_EQ(o.status, command_line::kChanged) << source << "\n" << o.err;
        EXPECT_EQ(o.out, expected) << source;
        // The page listed twice is counted once, and the note says so.
        EXPECT_NE(o.err, "") << source;
        EXPECT_EQ(o.err.find("vantor: "), 0u) << o.err;
    }
    const Outcome missing =
        Run({"--impact", Path("old.txt"), Path("new.txt"), origin + "/none.xml"});
    EXPECT_EQ(missing.status, command_line::kUnusable);
    EXPECT_EQ(missing.out, "");
    // The server's 404 reaches stderr in the error text.
    EXPECT_NE(missing.err.find("404"), std::string::npos) << missing.err;
}

// Text from the files or the command line reaches the terminal with its control characters
// escaped.
TEST_F(ImpactCommandTest, ControlCharactersAreShownEscaped) {
    // Control bytes can come from the new rules, from the page list and from an --agent name, and
    // all three are escaped in the output.
    sandbox.WriteFile("esc.txt", "User-agent: *\nDisallow: /a\x1b]0;owned\x07\n");
    sandbox.WriteFile("esc-urls.txt", "/a\x1b]0;owned\x07x\n");
    const Outcome o = Run({"--impact", Path("old.txt"), Path("esc.txt"), Path("esc-urls.txt"),
                           "--agent", "Bot\x1b[2J"});
    EXPECT_EQ(o.status, command_line::kChanged);
    EXPECT_EQ(o.out,
              "newly-disallowed\t*\t/a\\x1b]0;owned\\x07x\tline 2: Disallow: /a\\x1b]0;owned\\x07\n"
              "newly-disallowed\tBot\\x1b[2J\t/a\\x1b]0;owned\\x07x\tline 2: Disallow: "
              "/a\\x1b]0;owned\\x07\n"
              "Any other crawler (*): 1 page newly blocked; Bot\\x1b[2J: 1 page newly blocked\n");
}

// The program as a pipeline runs it: no display, a home folder of its own that must stay empty,
// the shipped AI crawler list beside the program.
TEST_F(ImpactCommandTest, TheProgramAnswersWithoutADisplayAndWritesNothing) {
    QTemporaryDir home, tmp;
    ASSERT_TRUE(home.isValid() && tmp.isValid());
    const QProcessEnvironment env = ScriptEnvironment(home.path(), tmp.path());

    const QString old = QString::fromStdString(Path("old.txt"));
    const QString urls = QString::fromStdString(Path("urls.txt"));
    struct Case {
        QStringList args;
        int status;
        QByteArray outEnd;
    };
    // Only the end of the output is compared. In the default run it ends with GPTBot's summary, so
    // GPTBot must come from the AI crawler list shipped beside the program. With only two inputs,
    // the third case gives exit code 2.
    for (const Case& c : std::initializer_list<Case>{
             {{"--impact", old, QString::fromStdString(Path("new.txt")), urls},
              1,
              "GPTBot: 2 pages newly blocked\n"},
             {{"--impact", old, old, urls, "--agent", "GPTBot"}, 0, "(4 pages checked).\n"},
             {{"--impact", old, old}, 2, ""},
         }) {
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(home.path());
        program.start(QStringLiteral(VANTOR_BINARY), c.args);
        ASSERT_TRUE(program.waitForFinished(-1)) << c.args.join(' ').toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE(program.readAllStandardOutput().endsWith(c.outEnd))
            << c.args.join(' ').toStdString();
    }
    // Neither the home folder nor the temporary folder may gain any file.
    EXPECT_EQ(FolderContents(home.path()), QStringList());
    EXPECT_EQ(FolderContents(tmp.path()), QStringList());
}

}  // namespace
