/*
 * Exercises command_line::Run, which either answers a command on the streams it is given and
 * returns an exit status, or returns nothing so that the caller starts the window. Most tests call
 * it in the process through RunArgs. Each test gets a fresh Sandbox whose robots.txt the fixture
 * writes before the test runs. The last two tests start the built program itself. One checks exit
 * codes, standard output and that nothing is written to its home or temporary folder. The other
 * checks, through the system loader's report, which shared libraries each kind of start loads.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <set>
#include <sstream>

#include "sandbox.h"
#include "script_environment.h"

namespace {

constexpr std::string_view kRobots =
    "User-agent: *\n"           // 1
    "Disallow: /private/\n"     // 2
    "Allow: /private/open/\n"   // 3
    "\n"                        // 4
    "User-agent: Googlebot\n"   // 5
    "Disallow: /no-google/\n";  // 6

// An empty status means Run declined the arguments and left them for the window; out and err then
// hold whatever Run wrote.
struct Outcome {
    std::optional<int> status;
    std::string out;
    std::string err;
};

// Each call gets fresh string streams, so the outputs of one call never leak into the next.
Outcome RunArgs(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const std::optional<int> status = command_line::Run(args, out, err);
    return {status, out.str(), err.str()};
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override { sandbox.WriteFile("robots.txt", kRobots); }
    std::string File() const { return sandbox.Path("robots.txt"); }
    Sandbox sandbox;
};

// A bare file name, Qt's single-dash -platform and single-dash -tests are not commands, so each
// returns no status.
TEST_F(CommandLineTest, OtherArgumentsStartTheWindow) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"-platform", "offscreen"}, {"robots.txt"}, {"-tests"}})
        EXPECT_FALSE(RunArgs(args).status.has_value());
}

TEST_F(CommandLineTest, HelpAndVersionAnswerOnStandardOutput) {
    const Outcome help = RunArgs({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("usage: vantor ")) << help.out;
    // Each command form must appear in the help text after the program name, as a user would type
    // it.
    for (const char* option : {"--test FILE AGENT URL...", "--check FILE", "--help", "--version"})
        EXPECT_NE(help.out.find(std::string("vantor ") + option), std::string::npos) << option;
    EXPECT_EQ(help.err, "");

    const Outcome version = RunArgs({"--version"});
    EXPECT_EQ(version.status, 0);
    // VANTOR_VERSION is a macro supplied by the build, so the expected text follows whatever
    // version is built.
    EXPECT_EQ(version.out, "vantor " VANTOR_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

// A mistyped or unknown option is an error on the command line, never a window that opens.
TEST_F(CommandLineTest, UnknownOptionsPrintTheUsageAndGiveStatusTwo) {
    // The usage text is taken from --help itself, so the error output must match the help output
    // exactly.
    const std::string usage = RunArgs({"--help"}).out;
    // The cases cover an option spelled with two dashes, window arguments mixed with a command,
    // and two commands or a command with an extra argument. None of them may fall through to the
    // window.
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"--tests"},
             {"--verbose"},
             {"--platform", "offscreen"},
             {"-platform", "offscreen", "--check", File()},
             {"robots.txt", "--version"},
             {"--help", "--version"},
             {"--version", "extra"},
         }) {
        const Outcome o = RunArgs(args);
        EXPECT_EQ(o.status, command_line::kUnusable) << args[0];
        EXPECT_EQ(o.out, "") << args[0];
        EXPECT_EQ(o.err, usage) << args[0];
    }
}

// Each address gets one line of the form "verdict TAB address TAB deciding rule". The status is
// kSomeDisallowed as soon as one address is disallowed. ExampleBot has no group of its own, so the
// "*" group decides. Its /no-google/ is therefore allowed.
TEST_F(CommandLineTest, TestTellsEachAddressWithItsDecidingLine) {
    struct Case {
        std::vector<std::string> urls;
        int status;
        std::string out;
    };
    for (const Case& c : std::initializer_list<Case>{
             {{"/index.html", "https://example.com/private/open/a"},
              command_line::kAllAllowed,
              "allowed\t/index.html\tno rule matches: allowed\n"
              "allowed\thttps://example.com/private/open/a\tline 3: Allow: /private/open/\n"},
             {{"/robots.txt", "/private/x", "/no-google/"},
              command_line::kSomeDisallowed,
              "allowed\t/robots.txt\t/robots.txt is always allowed\n"
              "disallowed\t/private/x\tline 2: Disallow: /private/\n"
              "allowed\t/no-google/\tno rule matches: allowed\n"},
         }) {
        // The file and the agent come first, then every address to test.
        std::vector<std::string> args{"--test", File(), "ExampleBot"};
        args.insert(args.end(), c.urls.begin(), c.urls.end());
        const Outcome o = RunArgs(args);
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.out, c.out);
        EXPECT_EQ(o.err, "");
    }
    const Outcome google =
        RunArgs({"--test", File(), "Googlebot/2.1", "/no-google/x", "/private/x"});
    EXPECT_EQ(google.status, command_line::kSomeDisallowed);
    EXPECT_EQ(google.out,
              "disallowed\t/no-google/x\tline 6: Disallow: /no-google/\n"
              "allowed\t/private/x\tno rule matches: allowed\n");
}

TEST_F(CommandLineTest, CheckListsTheFindings) {
    // A file with no findings prints nothing and returns kAllAllowed.
    Outcome clean = RunArgs({"--check", File()});
    EXPECT_EQ(clean.status, command_line::kAllAllowed);
    EXPECT_EQ(clean.out, "");

    sandbox.WriteFile("bad.txt", "User-agent: *\nDissallow: /x\nDisallow: tmp\n");
    const Outcome bad = RunArgs({"--check", sandbox.Path("bad.txt")});
    EXPECT_EQ(bad.status, command_line::kSomeDisallowed);
    EXPECT_EQ(bad.out,
              "Line 2: \"Dissallow\" is a misspelling of \"Disallow\"; Google reads it as "
              "Disallow, other crawlers ignore the line\n"
              "Line 3: the path \"tmp\" does not begin with \"/\" or \"*\"; crawlers ignore this "
              "rule\n");
}

// Text from the file or the command line reaches the terminal with its control characters
// escaped: a rule cannot retitle or clear the terminal.
TEST_F(CommandLineTest, ControlCharactersAreShownEscaped) {
    sandbox.WriteFile("esc.txt", "User-agent: *\nDisallow: /a\x1b]0;owned\x07\nDisallow: b\x1b[2J\n");
    const Outcome test = RunArgs({"--test", sandbox.Path("esc.txt"), "Bot",
                                  "/a\x1b]0;owned\x07x", "/\x1b[2J"});
    // ESC is shown as \x1b and BEL as \x07, both in the echoed address and in the quoted rule. The
    // tabs between fields stay raw.
    EXPECT_EQ(test.out,
              "disallowed\t/a\\x1b]0;owned\\x07x\tline 2: Disallow: /a\\x1b]0;owned\\x07\n"
              "allowed\t/\\x1b[2J\tno rule matches: allowed\n");
    const Outcome check = RunArgs({"--check", sandbox.Path("esc.txt")});
    EXPECT_EQ(check.out,
              "Line 3: the path \"b\\x1b[2J\" does not begin with \"/\" or \"*\"; crawlers ignore "
              "this rule\n");
    // No raw ESC byte may survive anywhere in the output.
    EXPECT_EQ(check.out.find('\x1b'), std::string::npos);
}

TEST_F(CommandLineTest, UnreadableFilesAndWrongArgumentsGiveStatusTwo) {
    // A file that does not exist and a directory both give the same "cannot read" message, naming
    // the path exactly as it was typed.
    const std::string missing = sandbox.Path("missing.txt");
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"--test", missing, "a", "/"},
             {"--check", missing},
             {"--check", sandbox.Home()},
         }) {
        const Outcome o = RunArgs(args);
        EXPECT_EQ(o.status, command_line::kUnusable) << args[1];
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "vantor: cannot read " + args[1] + "\n");
    }
    // A command with the wrong number of arguments gets the usage text on stderr. The usage begins
    // with the --test form.
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"--test", File(), "a"},
             {"--test"},
             {"--check"},
             {"--check", File(), "extra"},
         }) {
        const Outcome o = RunArgs(args);
        EXPECT_EQ(o.status, command_line::kUnusable) << args.size();
        EXPECT_EQ(o.out, "");
        EXPECT_TRUE(o.err.starts_with("usage: vantor --test FILE AGENT URL...")) << o.err;
    }
}

// The program as a script runs it: no display, a home folder of its own that must stay empty.
TEST_F(CommandLineTest, TheProgramAnswersWithoutADisplayAndWritesNothing) {
    // Separate temporary folders stand in for the home and temporary directories. The test checks
    // that both are still empty once every case has run.
    QTemporaryDir home, tmp;
    ASSERT_TRUE(home.isValid() && tmp.isValid());
    const QProcessEnvironment env = ScriptEnvironment(home.path(), tmp.path());

    struct Case {
        QStringList args;
        int status;
        QByteArray out;
    };
    const QString file = QString::fromStdString(File());
    // Here the statuses are the literal exit codes a script sees: 0 when all is allowed, 1 when
    // something is disallowed, 2 when the run is unusable.
    for (const Case& c : std::initializer_list<Case>{
             {{"--test", file, "Googlebot", "/no-google/a", "/b"},
              1,
              "disallowed\t/no-google/a\tline 6: Disallow: /no-google/\n"
              "allowed\t/b\tno rule matches: allowed\n"},
             {{"--test", file, "ExampleBot", "/b"}, 0, "allowed\t/b\tno rule matches: allowed\n"},
             {{"--check", file}, 0, ""},
             {{"--check", file + ".missing"}, 2, ""},
             {{"--version"}, 0, "vantor " VANTOR_VERSION "\n"},
             {{"--help"}, 0, QByteArray::fromStdString(RunArgs({"--help"}).out)},
             // Without a display, a window that started would end the program with Qt's abort.
             {{"--nonsense"}, 2, ""},
         }) {
        QProcess program;
        program.setProcessEnvironment(env);
        // Starting in the home folder means any file written relative to the working directory
        // would show up in the final folder check.
        program.setWorkingDirectory(home.path());
        program.start(QStringLiteral(VANTOR_BINARY), c.args);
        ASSERT_TRUE(program.waitForFinished(-1)) << c.args.join(' ').toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.status) << c.args.join(' ').toStdString();
        EXPECT_EQ(program.readAllStandardOutput(), c.out);
    }
    // A command must leave behind no settings, cache or temporary files.
    EXPECT_EQ(FolderContents(home.path()), QStringList());
    EXPECT_EQ(FolderContents(tmp.path()), QStringList());
}

// The libraries a run of the built program loads, by their file names, as the system's loader
// reports them.
struct LoadedLibraries {
    // The status stays -1 when the program does not finish in time or does not exit normally.
    int status = -1;
    std::set<std::string> files;
};

LoadedLibraries RunAndListLibraries(const QStringList& args, QProcessEnvironment env) {
    // LD_DEBUG=files makes the glibc dynamic loader report each library it opens on stderr, as a
    // "file=" entry.
    env.insert("LD_DEBUG", "files");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VANTOR_BINARY), args);
    LoadedLibraries loaded;
    // On timeout the result is returned with status -1 and no files listed.
    if (!program.waitForFinished(120000)) return loaded;
    if (program.exitStatus() == QProcess::NormalExit) loaded.status = program.exitCode();
    // The capture runs from "file=" up to a space, '[' or ';'. fileName() then strips the
    // directory, so the checks below do not depend on where a library is installed.
    static const QRegularExpression file(QStringLiteral("\\bfile=([^ \\[;]+)"));
    for (const QString& line : QString::fromLocal8Bit(program.readAllStandardError()).split('\n')) {
        const QRegularExpressionMatch match = file.match(line);
        if (match.hasMatch())
            loaded.files.insert(QFileInfo(match.captured(1)).fileName().toStdString());
    }
    return loaded;
}

// The checks match by prefix, so a library name that carries a version suffix after ".so" still
// matches.
bool AnyStartsWith(const std::set<std::string>& files, const std::string& prefix) {
    return std::any_of(files.begin(), files.end(),
                       [&](const std::string& f) { return f.starts_with(prefix); });
}

// A script's command loads Qt Core and the rules, never the window system, the network or the
// desktop: the program hands the editor's start to a module that a command never loads. The
// editor, started by the same program, loads its window system, and the network, the TLS stack,
// the sealed passwords' library and the desktop's only when they are first used.
TEST_F(CommandLineTest, EachStartLoadsOnlyTheLibrariesItNeeds) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and XDG_CONFIG_HOME point into the temporary folder, so the runs read no user settings
    // and write none. detect_leaks=0 keeps a sanitizer build's leak check from changing the exit
    // status.
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    const std::vector<std::string> network = {"libcurl.so", "libssl.so", "libcrypto.so",
                                              "libssh2.so", "libsodium.so", "libgio-2.0.so"};
    const QString file = QString::fromStdString(File());
    for (const QStringList& args : std::initializer_list<QStringList>{
             {"--test", file, "Googlebot", "/no-google/a"},
             {"--check", file},
             {"--help"},
             {"--version"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const LoadedLibraries loaded = RunAndListLibraries(args, env);
        // --help, --version and --check on a clean file exit with 0, and this --test exits with 1
        // because /no-google/a is disallowed for Googlebot.
        EXPECT_LT(loaded.status, 2);
        // Qt Core must be listed, which shows the loader report was read at all. Without it, every
        // absence check below would pass trivially.
        EXPECT_TRUE(AnyStartsWith(loaded.files, "libQt6Core.so")) << "the loader lists what it loads";
        for (const std::string& library : network)
            EXPECT_FALSE(AnyStartsWith(loaded.files, library)) << library;
        for (const char* library : {"libQt6Gui.so", "libQt6Widgets.so", "libvantor_editor.so"})
            EXPECT_FALSE(AnyStartsWith(loaded.files, library)) << library;
    }

    // The editor's main window, on the offscreen platform, ends once it has been painted.
    sandbox.CopyShippedData();
    // The shipped data and the settings let the editor reach its main window. On the offscreen
    // platform it needs no display, and the environment variable ends it after its first paint.
    sandbox.WriteSettings();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VANTOR_EXIT_AFTER_FIRST_PAINT", "1");
    const LoadedLibraries editor = RunAndListLibraries({}, env);
    EXPECT_EQ(editor.status, 0);
    for (const char* library : {"libvantor_editor.so", "libQt6Widgets.so"})
        EXPECT_TRUE(AnyStartsWith(editor.files, library)) << library;
    // The editor still loads no network library, because none is used before its first paint.
    for (const std::string& library : network)
        EXPECT_FALSE(AnyStartsWith(editor.files, library)) << library;
}

}  // namespace
