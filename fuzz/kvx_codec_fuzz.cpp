// Setup instruction files (.kvx): any stored bytes decode without a crash, and a plain text that
// the encoder accepts decodes to its own lines.
#include <string>

#include "fuzz_support.h"
#include "setup/kvx_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    kvx::DecodeInstructionText(input);
    const Result<std::string> stored = kvx::EncodeInstructionText(input);
    if (!stored.ok()) return 0;
    std::string expected;
    for (const std::string& line : kvx::SplitLines(input)) expected += line + "\n";
    FUZZ_CHECK(kvx::DecodeInstructionText(stored.value()) == expected);
    return 0;
}
