#pragma once

#include <ostream>
#include <string>

// A part of a program kept in a shared library of its own (a module), loaded only when it is
// needed, so that what runs without it never loads its libraries: vantor's editor, which the
// command line never needs.

// The entry a module exports: main's arguments, main's status.
using ProgramModuleEntry = int (*)(int argc, char* argv[]);

// Loads the module at relativePath from the executable's folder and runs its entry; returns its
// status. A module that cannot be loaded, or lacks the entry, is reported on err and gives
// kMissingModuleStatus.
int RunProgramModule(const std::string& relativePath, const char* entry, int argc, char* argv[],
                     std::ostream& err);

// The status the system's loader gives a program whose library is missing.
inline constexpr int kMissingModuleStatus = 127;
