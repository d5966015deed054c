// vantor's command line as scripts run it: the whole process of `vantor --test FILE AGENT URL...`,
// `vantor --check FILE` and `vantor --version` on a generated robots.txt of half a megabyte,
// against a bare process that reads the file and splits its lines (bench/support/read_lines.cpp).
// Medians of interleaved runs, and the ratios to the bare process; the instructions of each run
// when valgrind is installed (callgrind); the shared objects each loads, and those of the editor's
// start to its first painted window (offscreen). VANTOR_BENCH_PROGRAM names another vantor
// executable to measure (an earlier build) instead of this build's.
#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

constexpr int kRounds = 31;
constexpr size_t kFileBytes = 512 * 1024;
constexpr std::chrono::seconds kTimeLimit{20};

// A robots.txt of many groups, each of many Allow and Disallow lines with wildcards and ends.
std::string RobotsText() {
    const char* const agents[] = {"Googlebot", "Bingbot", "*", "Slurp", "DuckDuckBot", "Yandex"};
    std::string text;
    for (int line = 0; text.size() < kFileBytes; ++line) {
        if (line % 50 == 0) {
            text += "\nUser-agent: ";
            text += agents[(line / 50) % std::size(agents)];
            text += '\n';
        } else {
            text += line % 3 ? "Disallow: /dir" : "Allow: /dir";
            text += std::to_string(line % 97) + "/sub" + std::to_string(line % 13) + "/page-" +
                    std::to_string(line) + (line % 2 ? "*.html$\n" : "/\n");
        }
    }
    return text;
}

struct Command {
    const char* name;
    std::vector<std::string> argv;
};

// A run of a whole process, its output thrown away; its wall time in milliseconds.
double RunMs(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
             const std::string& errorFile = "") {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> envStrings(extraEnv);
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    std::vector<char*> env;
    for (std::string& e : envStrings) env.push_back(e.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.empty() ? "/dev/null" : errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data()) == 0) {
        // A run that does not end by itself (an editor without the variable that ends it) is
        // ended at the time limit.
        const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
        pollfd wait{ended, POLLIN, 0};
        const int limitMs = static_cast<int>(std::chrono::milliseconds(kTimeLimit).count());
        if (ended >= 0 && poll(&wait, 1, limitMs) == 0) kill(pid, SIGKILL);
        if (ended >= 0) close(ended);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Program() {
    const char* other = std::getenv("VANTOR_BENCH_PROGRAM");
    return other && *other ? other : VANTOR_BENCH_VANTOR;
}

class Fixture {
public:
    Fixture() {
        m_file = (m_dir.path() + "/robots.txt").toStdString();
        std::ofstream(m_file, std::ios::binary) << RobotsText();
        m_commands = {
            {"bare", {VANTOR_BENCH_READ_LINES, m_file}},
            {"test", {Program(), "--test", m_file, "Googlebot", "/dir5/sub5/page-5.html",
                      "/dir40/sub1/page-40/", "/not/listed"}},
            {"check", {Program(), "--check", m_file}},
            {"version", {Program(), "--version"}},
        };
        // The editor's folders: the shipped data and a user name, so that the main window is
        // the first window.
        const QString home = m_dir.path() + "/home/";
        QDir().mkpath(home + "help");
        const QString shipped = QStringLiteral(VANTOR_BENCH_DATA_DIR) + '/';
        for (const QString& name : QDir(shipped).entryList(QDir::Files))
            QFile::copy(shipped + name, home + name);
        for (const QString& name : QDir(shipped + "help").entryList(QDir::Files))
            QFile::copy(shipped + "help/" + name, home + "help/" + name);
        std::ofstream((home + "vantor.ini").toStdString(), std::ios::binary)
            << "[User]\r\nName=Bench\r\n";
        m_editorEnv = {"VANTOR_HOME=" + home.toStdString(), "HOME=" + m_dir.path().toStdString(),
                       "XDG_CONFIG_HOME=" + m_dir.path().toStdString() + "/config",
                       "QT_QPA_PLATFORM=offscreen", "VANTOR_EXIT_AFTER_FIRST_PAINT=1"};
    }

    const std::vector<Command>& Commands() const { return m_commands; }
    std::vector<std::string> Editor() const { return {Program()}; }
    const std::vector<std::string>& EditorEnv() const { return m_editorEnv; }
    std::string Scratch(const char* name) const { return (m_dir.path() + "/" + name).toStdString(); }

private:
    QTemporaryDir m_dir;
    std::string m_file;
    std::vector<Command> m_commands;
    std::vector<std::string> m_editorEnv;
};

// Each round runs every command once, in turn, so that a change of the machine's load falls on
// all of them alike.
void BM_WholeProcesses(benchmark::State& state) {
    const Fixture fixture;
    const std::vector<Command>& commands = fixture.Commands();
    std::vector<std::vector<double>> times(commands.size());
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            for (size_t i = 0; i < commands.size(); ++i)
                times[i].push_back(RunMs(commands[i].argv));
        }
    }
    const double bare = Median(times[0]);
    for (size_t i = 0; i < commands.size(); ++i) {
        const double ms = Median(times[i]);
        state.counters[std::string(commands[i].name) + "_ms"] = ms;
        if (i > 0) state.counters[std::string(commands[i].name) + "_x_bare"] = ms / bare;
    }
}

// The editor's start to its first painted window (the main window, offscreen), beside the bare
// process.
void BM_EditorStart(benchmark::State& state) {
    const Fixture fixture;
    std::vector<double> editor, bare;
    for (auto _ : state) {
        for (int round = 0; round < kRounds / 3; ++round) {
            bare.push_back(RunMs(fixture.Commands()[0].argv));
            editor.push_back(RunMs(fixture.Editor(), fixture.EditorEnv()));
        }
    }
    state.counters["editor_first_paint_ms"] = Median(editor);
    state.counters["editor_x_bare"] = Median(editor) / Median(bare);
}

// The instructions each process carries out, loader and libraries included, as callgrind counts
// them: steadier than times on a busy machine. Needs valgrind.
void BM_Instructions(benchmark::State& state) {
    const QString valgrind = QStandardPaths::findExecutable("valgrind");
    if (valgrind.isEmpty()) {
        state.SkipWithError("valgrind is not installed (apt-get install valgrind)");
        return;
    }
    const Fixture fixture;
    const std::string log = fixture.Scratch("callgrind.txt");
    const QRegularExpression collected(QStringLiteral("Collected : (\\d+)"));
    std::vector<double> counts;
    for (auto _ : state) {
        counts.clear();
        for (const Command& command : fixture.Commands()) {
            std::vector<std::string> argv = {valgrind.toStdString(), "--tool=callgrind",
                                             "--callgrind-out-file=/dev/null"};
            argv.insert(argv.end(), command.argv.begin(), command.argv.end());
            RunMs(argv, {}, log);
            const QRegularExpressionMatch match = collected.match(QString::fromStdString(ReadText(log)));
            counts.push_back(match.hasMatch() ? match.captured(1).toDouble() : 0);
        }
    }
    for (size_t i = 0; i < counts.size(); ++i) {
        const std::string name = fixture.Commands()[i].name;
        state.counters[name + "_instructions"] = counts[i];
        if (i > 0 && counts[0] > 0) state.counters[name + "_x_bare"] = counts[i] / counts[0];
    }
}

// The shared objects a process loads, by their names in the loader's report (LD_DEBUG=files).
size_t SharedObjects(const std::vector<std::string>& argv, std::vector<std::string> env,
                     const std::string& log) {
    env.push_back("LD_DEBUG=files");
    RunMs(argv, env, log);
    std::set<std::string> files;
    const QRegularExpression file(QStringLiteral("\\bfile=([^ \\[;]+)"));
    auto it = file.globalMatch(QString::fromStdString(ReadText(log)));
    while (it.hasNext()) files.insert(it.next().captured(1).toStdString());
    return files.size();
}

void BM_SharedObjects(benchmark::State& state) {
    const Fixture fixture;
    const std::string log = fixture.Scratch("ld.txt");
    for (auto _ : state) {
        for (const Command& command : fixture.Commands())
            state.counters[std::string(command.name) + "_objects"] =
                static_cast<double>(SharedObjects(command.argv, {}, log));
        state.counters["editor_objects"] =
            static_cast<double>(SharedObjects(fixture.Editor(), fixture.EditorEnv(), log));
    }
}

}  // namespace

BENCHMARK(BM_WholeProcesses)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorStart)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Instructions)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedObjects)->Iterations(1)->Unit(benchmark::kMillisecond);
