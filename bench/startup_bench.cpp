// Cold start of the built vantor program to its first painted main window, against a bare Qt
// dialog with a few widgets (bench/bare/bare_dialog.cpp): both run as programs of their own on
// the offscreen platform, in turns, and the medians are compared. Under valgrind's callgrind
// (when it is installed) the instructions of a few more runs of each are counted as well.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kTimedRuns = 11;
constexpr int kCountedRuns = 3;
// A run that has not ended by then is killed (SIGALRM survives exec): the benchmark ends
// whatever the load.
constexpr unsigned kRunLimitSeconds = 60;
constexpr unsigned kCountedRunLimitSeconds = 300;

struct RunResult {
    double wallMs = 0;
    double cpuMs = 0;
    double peakRssMb = 0;
    bool ended = false;
};

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A home of its own: the shipped robot databases and a vantor.ini with a user name, so that the
// first-time dialog does not come up; the desktop's folders point into it too.
class StartFolder final {
public:
    StartFolder() {
        QDir root(m_dir.path());
        for (const char* sub : {"home", "config", "data", "cache", "runtime", "tmp"})
            root.mkpath(sub);
        QFile::setPermissions(m_dir.path() + "/runtime",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        const QString shipped = QStringLiteral(VANTOR_DATA_DIR "/");
        for (const char* name : {"robots.rdb", "popularbots.rdb", "userbots.rdb", "vroots.dat",
                                 "ai-robots.json", "ai-robots.ini", "ai-robots.LICENSE"})
            QFile::copy(shipped + name, m_dir.path() + "/home/" + name);
        std::ofstream((m_dir.path() + "/home/vantor.ini").toStdString(), std::ios::binary)
            << "[User]\r\nName=Bench\r\n";

        const std::string base = m_dir.path().toStdString();
        const std::pair<std::string, std::string> own[] = {
            {"HOME", base},
            {"XDG_CONFIG_HOME", base + "/config"},
            {"XDG_DATA_HOME", base + "/data"},
            {"XDG_CACHE_HOME", base + "/cache"},
            {"XDG_RUNTIME_DIR", base + "/runtime"},
            {"TMPDIR", base + "/tmp"},
            {"VANTOR_HOME", base + "/home/"},
            {"QT_QPA_PLATFORM", "offscreen"},
            {"VANTOR_EXIT_AFTER_FIRST_PAINT", "1"},
        };
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            if (std::none_of(std::begin(own), std::end(own),
                             [&](const auto& pair) { return pair.first == name; }))
                m_environment.push_back(text);
        }
        for (const auto& [name, value] : own) m_environment.push_back(name + "=" + value);
    }

    std::string LogPath() const { return m_dir.path().toStdString() + "/callgrind.log"; }

    // Runs the program (under callgrind when counting) and waits for it to end.
    RunResult Run(const std::vector<std::string>& command, unsigned limitSeconds) const {
        std::vector<char*> argv;
        for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& entry : m_environment)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);

        RunResult result;
        const double start = Now();
        const pid_t child = fork();
        if (child == 0) {
            alarm(limitSeconds);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        if (child < 0) return result;
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) != child) return result;
        result.wallMs = Now() - start;
        const auto ms = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
        };
        result.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
        result.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024;
        result.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return result;
    }

    // The instructions of one run under callgrind; nothing when it did not end well.
    std::optional<double> Count(const std::string& valgrind, const std::string& program) const {
        std::remove(LogPath().c_str());
        const RunResult run = Run({valgrind, "--tool=callgrind", "--callgrind-out-file=/dev/null",
                                   "--log-file=" + LogPath(), program},
                                  kCountedRunLimitSeconds);
        if (!run.ended) return std::nullopt;
        std::ifstream log(LogPath());
        std::string line;
        while (std::getline(log, line)) {
            const size_t at = line.find("Collected : ");
            if (at != std::string::npos)
                return std::strtod(line.c_str() + at + 12, nullptr);
        }
        return std::nullopt;
    }

private:
    QTemporaryDir m_dir;
    std::vector<std::string> m_environment;
};

std::string Valgrind() {
    for (const char* candidate : {"/usr/bin/valgrind", "/usr/local/bin/valgrind"})
        if (access(candidate, X_OK) == 0) return candidate;
    return {};
}

void BM_StartToFirstPaint(benchmark::State& state) {
    const StartFolder folder;
    const std::string vantor = VANTOR_BINARY;
    const std::string bare = VANTOR_BARE_DIALOG;
    for (auto _ : state) {
        std::vector<double> wall[2], cpu[2], rss[2], instructions[2];
        // A first run of each fills the file cache; it is not counted.
        folder.Run({vantor}, kRunLimitSeconds);
        folder.Run({bare}, kRunLimitSeconds);
        for (int i = 0; i < kTimedRuns; ++i) {
            for (int which = 0; which < 2; ++which) {
                const RunResult run = folder.Run({which == 0 ? vantor : bare}, kRunLimitSeconds);
                if (!run.ended) {
                    state.SkipWithError("a program did not end after its first paint");
                    return;
                }
                wall[which].push_back(run.wallMs);
                cpu[which].push_back(run.cpuMs);
                rss[which].push_back(run.peakRssMb);
            }
        }
        if (const std::string valgrind = Valgrind(); !valgrind.empty())
            for (int i = 0; i < kCountedRuns; ++i)
                for (int which = 0; which < 2; ++which)
                    if (const auto count = folder.Count(valgrind, which == 0 ? vantor : bare))
                        instructions[which].push_back(*count);

        state.SetIterationTime(Median(wall[0]) / 1e3);
        state.counters["vantor_wall_ms"] = Median(wall[0]);
        state.counters["bare_wall_ms"] = Median(wall[1]);
        state.counters["wall_ratio"] = Median(wall[0]) / Median(wall[1]);
        state.counters["vantor_cpu_ms"] = Median(cpu[0]);
        state.counters["bare_cpu_ms"] = Median(cpu[1]);
        state.counters["cpu_ratio"] = Median(cpu[0]) / Median(cpu[1]);
        state.counters["vantor_peak_rss_MB"] = Median(rss[0]);
        state.counters["bare_peak_rss_MB"] = Median(rss[1]);
        if (!instructions[0].empty() && !instructions[1].empty()) {
            state.counters["vantor_Minstr"] = Median(instructions[0]) / 1e6;
            state.counters["bare_Minstr"] = Median(instructions[1]) / 1e6;
            state.counters["instr_ratio"] = Median(instructions[0]) / Median(instructions[1]);
        }
    }
}

}  // namespace

// One iteration holds every run: 11 timed pairs and, with valgrind, 3 counted pairs.
BENCHMARK(BM_StartToFirstPaint)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
