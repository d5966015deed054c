#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// What the fuzz targets share: a property check that stops the run where it fails (so that the
// fuzzer keeps the input), a private scratch folder, and a way to cut one input into several
// texts.

#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)

namespace fuzz {

// A folder of this process's own (created on first use, removed when the process ends), ending
// in "/".
const std::string& ScratchDir();
// Writes bytes to a file of the scratch folder and returns its path.
std::string WriteScratch(std::string_view name, std::string_view bytes);
void RemoveScratch(std::string_view name);

// The input cut at each byte 0x00 into texts: so one input drives several names and values.
std::vector<std::string_view> SplitAtNul(std::string_view data);

}  // namespace fuzz
