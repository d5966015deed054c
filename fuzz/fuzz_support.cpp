/*
 * Creates one temporary folder per process on first use, deletes it at exit, and writes or unlinks
 * files there by name; SplitAtNul cuts an input into views of its own bytes.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/atomic_file.h"

namespace fuzz {

namespace {

std::string MakeScratchDir() {
    const char* tmp = std::getenv("TMPDIR");
    // TMPDIR counts only when set and not empty.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vantor-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    // A static copy, because the exit handler is a lambda without captures and must still find the
    // path.
    static const std::string created = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(created, ignored);
    });
    return pattern + "/";
}

}  // namespace

const std::string& ScratchDir() {
    static const std::string dir = MakeScratchDir();
    return dir;
}

std::string WriteScratch(std::string_view name, std::string_view bytes) {
    const std::string path = ScratchDir() + std::string(name);
    if (!WriteFileReplacing(path, bytes)) std::abort();
    return path;
}

void RemoveScratch(std::string_view name) {
    ::unlink((ScratchDir() + std::string(name)).c_str());
}

// Always returns at least one part: empty input gives one empty view, and "a\0" gives "a" and "".
std::vector<std::string_view> SplitAtNul(std::string_view data) {
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t nul = data.find('\0');
        parts.push_back(data.substr(0, nul));
        if (nul == std::string_view::npos) return parts;
        data.remove_prefix(nul + 1);
    }
}

}  // namespace fuzz
