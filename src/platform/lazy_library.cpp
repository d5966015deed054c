#include "platform/lazy_library.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/prompter.h"
#include "platform/ui_thread.h"

namespace {

[[noreturn]] void Fail(const LazyLibrary& library, const std::string& detail) {
    const std::string text = LazyLibraryMessage(library, detail);
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text.c_str());
    std::fflush(stderr);
    // A worker thread cannot show a box; its user has the line above.
    if (IsUiThread())
        ShowMessageBox(nullptr, text, program_invocation_short_name, MbIcon::Error, MbButtons::Ok);
    // Nothing can go on without the function: the program ends here, as the system's loader ends
    // a program whose library is missing, without running what is left of it.
    std::_Exit(kMissingLibraryStatus);
}

}  // namespace

std::string LazyLibraryMessage(const LazyLibrary& library, const std::string& detail) {
    return std::string("the library ") + library.soname + ", needed for " + library.purpose +
           ", cannot be used (" + detail + "). Install the package " + library.package +
           " and start the program again.";
}

void* LazySymbol(const LazyLibrary& library, const char* name) {
    // A library loaded before (by an earlier function, or by another library, as libcurl loads
    // OpenSSL) is not loaded again: the same copy answers. It stays loaded until the end.
    void* handle = dlopen(library.soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) Fail(library, dlerror());
    dlerror();
    void* symbol = dlsym(handle, name);
    if (!symbol) Fail(library, std::string("it has no function ") + name);
    return symbol;
}
