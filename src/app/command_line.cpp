#include "app/command_line.h"

#include <algorithm>

#include "app/impact_command.h"
#include "platform/atomic_file.h"
#include "platform/strings.h"
#include "rules/robots_checker.h"
#include "rules/robots_matcher.h"

namespace command_line {

namespace {

constexpr const char* kUsage =
    "usage: vantor --test FILE AGENT URL...   whether the crawler AGENT may fetch each URL\n"
    "       vantor --check FILE               the problems crawlers would meet in FILE\n"
    "       vantor --impact OLD NEW URLS [--agent NAME]...\n"
    "                                         the addresses listed in URLS (one a line, or a\n"
    "                                         sitemap file or address) whose answer changes\n"
    "                                         from the robots.txt OLD to NEW\n"
    "       vantor --help                     this text\n"
    "       vantor --version                  the version of vantor\n"
    "       vantor                            the robots.txt editor's window\n";

bool ReadRobotsFile(const std::string& path, std::string& text, std::ostream& err) {
    if (ReadWholeFile(path, text)) return true;
    err << "vantor: cannot read " << EscapeControls(path) << "\n";
    return false;
}

int Test(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string text;
    if (!ReadRobotsFile(args[1], text, err)) return kUnusable;
    const CRobotsMatcher matcher(text);
    int status = kAllAllowed;
    // Compiling the crawler's rules pays from a few addresses on; one or two are answered
    // sooner by trying the rules in turn, with the same answer.
    constexpr size_t kCompileFrom = 4;
    const bool compile = args.size() - 3 >= kCompileFrom;
    for (size_t i = 3; i < args.size(); ++i) {
        const RobotsVerdict verdict =
            compile ? matcher.Test(args[2], args[i]) : matcher.TestByScan(args[2], args[i]);
        if (!verdict.allowed) status = kSomeDisallowed;
        // Tab-separated, so that scripts can cut the fields apart.
        // Text from the file or the command line never reaches the terminal raw.
        out << (verdict.allowed ? "allowed" : "disallowed") << '\t' << EscapeControls(args[i])
            << '\t' << EscapeControls(verdict.RuleText()) << '\n';
    }
    return status;
}

int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string bytes;
    if (!ReadRobotsFile(args[1], bytes, err)) return kUnusable;
    const std::vector<RobotsFinding> findings = CheckRobotsText(bytes);
    for (const RobotsFinding& finding : findings) out << EscapeControls(finding.Text()) << '\n';
    return findings.empty() ? kAllAllowed : kSomeDisallowed;
}

}  // namespace

std::optional<int> Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Arguments in the double-dash form are ours alone: one the program does not know is a typing
    // error, which must not open a window. Qt's own options (-platform and the like) pass on.
    const auto option = std::find_if(args.begin(), args.end(),
                                     [](const std::string& arg) { return arg.starts_with("--"); });
    if (option == args.end()) return std::nullopt;
    int status = kUnusable;
    if (option != args.begin()) {
        err << kUsage;
    } else if (args[0] == "--help" && args.size() == 1) {
        out << kUsage;
        status = kAllAllowed;
    } else if (args[0] == "--version" && args.size() == 1) {
        out << "vantor " << VANTOR_VERSION << '\n';
        status = kAllAllowed;
    } else if (args[0] == "--test" && args.size() >= 4) {
        status = Test(args, out, err);
    } else if (args[0] == "--check" && args.size() == 2) {
        status = Check(args, out, err);
    } else if (args[0] == "--impact") {
        const std::optional<int> impact = Impact(args, out, err);
        if (impact)
            status = *impact;
        else
            err << kUsage;
    } else {
        err << kUsage;
    }
    out.flush();
    return status;
}

}  // namespace command_line
