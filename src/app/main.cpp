#include <algorithm>
#include <iostream>

#include "app/command_line.h"
#include "platform/memory_policy.h"
#include "platform/program_module.h"

// The executable is the command line: it links Qt Core and the rules alone. The editor, with the
// window system, the network and the desktop, is a module of its own that only a start without a
// command loads.
int main(int argc, char* argv[]) {
    KeepFreedMemory();
    // Answers for scripts come before any window, program folder or settings: they need no
    // display and leave the user's files alone.
    if (const std::optional<int> status = command_line::Run(
            std::vector<std::string>(argv + std::min(argc, 1), argv + argc), std::cout, std::cerr))
        return *status;
    return RunProgramModule(VANTOR_EDITOR_MODULE, "vantor_editor_main", argc, argv, std::cerr);
}
