#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// vantor's answers for scripts and CI, without a window: --test FILE AGENT URL... tells per
// address whether the crawler may fetch it, --check FILE lists the file's problems, --impact OLD
// NEW URLS (app/impact_command.h) the addresses whose answer a change of the file turns, --help
// and --version print the usage and the version. They read only the files they are given (and
// the shipped AI crawler list) and touch no settings, databases or program folder.
namespace command_line {

// The exit statuses.
// --test: every address allowed; --check: nothing found; --help and --version.
inline constexpr int kAllAllowed = 0;
// --test: an address disallowed; --check: problems found.
inline constexpr int kSomeDisallowed = 1;
// The file cannot be read, or the arguments are wrong (an unknown --option among them).
inline constexpr int kUnusable = 2;

// args: the arguments after the program's name. Nothing when none of them begins with "--" (the
// program then starts its window, Qt's own -options included); else the exit status, with the
// answers written to out and the errors to err.
std::optional<int> Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace command_line
