#include "platform/program_module.h"

#include <dlfcn.h>

#include "platform/program_directory.h"
#include "platform/strings.h"

int RunProgramModule(const std::string& relativePath, const char* entry, int argc, char* argv[],
                     std::ostream& err) {
    const std::string path = GetExecutableDirectory() + relativePath;
    // A library it needs that is missing is named here, and so is a function missing from one
    // when the module is linked to bind at once (release builds are). The libraries themselves
    // bind their functions when first called, as in any program: binding them all at once would
    // look up thousands that a run never calls.
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!module) {
        err << "vantor: cannot load " << EscapeControls(path) << ": " << EscapeControls(dlerror())
            << "\n";
        return kMissingModuleStatus;
    }
    const auto run = reinterpret_cast<ProgramModuleEntry>(dlsym(module, entry));
    if (!run) {
        err << "vantor: " << EscapeControls(path) << " has no " << entry << "\n";
        return kMissingModuleStatus;
    }
    // The module stays loaded to the end: what it registered at exit runs after main returns.
    return run(argc, argv);
}
