// The multi-line codec and the text helpers (cuts, trims, names without regard to case): their
// promises hold for any bytes.
#include <algorithm>
#include <string>

#include "fuzz_support.h"
#include "platform/multiline_codec.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

namespace {

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

void CheckCodec(std::string_view text) {
    const std::string encoded = EncodeMultiline(text);
    FUZZ_CHECK(encoded.find_first_of("\r\n") == std::string::npos);
    const std::string decoded = DecodeMultiline(text);
    FUZZ_CHECK(decoded.find('\xFE') == std::string::npos);
    // A decoded text encodes to what the stored text stands for.
    FUZZ_CHECK(EncodeMultiline(decoded) == encoded);
    // One round trip settles a text: lone LFs are gone and lone CRs are CR LF from then on.
    const std::string settled = DecodeMultiline(EncodeMultiline(text));
    FUZZ_CHECK(DecodeMultiline(EncodeMultiline(settled)) == settled);
}

void CheckCut(std::string_view text, size_t maxBytes) {
    const std::string_view cut = CutView(text, maxBytes);
    FUZZ_CHECK(cut.size() <= maxBytes);
    FUZZ_CHECK(text.starts_with(cut));
    FUZZ_CHECK(CutToLength(text, maxBytes) == cut);
    if (text.size() <= maxBytes) FUZZ_CHECK(cut.size() == text.size());
    if (IsValidUtf8(text)) {
        FUZZ_CHECK(IsValidUtf8(cut));
        FUZZ_CHECK(cut.size() + 3 >= std::min(text.size(), maxBytes));
    } else {
        FUZZ_CHECK(cut.size() == std::min(text.size(), maxBytes));
    }
}

void CheckTrim(std::string_view text) {
    const std::string_view trimmed = TrimView(text);
    FUZZ_CHECK(text.find(trimmed) != std::string_view::npos);
    if (!trimmed.empty()) FUZZ_CHECK(!IsSpace(trimmed.front()) && !IsSpace(trimmed.back()));
    FUZZ_CHECK(TrimView(trimmed) == trimmed);
}

void CheckNames(std::string_view a, std::string_view b) {
    const bool equal = EqualsNoCase(a, b);
    FUZZ_CHECK(equal == EqualsNoCase(b, a));
    FUZZ_CHECK(EqualsNoCase(a, a));
    if (equal) FUZZ_CHECK(NoCaseHash()(a) == NoCaseHash()(b));
    FUZZ_CHECK(EqualsNoCase(FoldName(a), a));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> parts = fuzz::SplitAtNul(input);
    CheckCodec(input);
    for (size_t i = 0; i < parts.size(); ++i) {
        CheckTrim(parts[i]);
        for (const size_t maxBytes :
             {size_t{0}, size_t{1}, size_t{4}, parts[i].size() / 2, size_t{599}})
            CheckCut(parts[i], maxBytes);
        CheckNames(parts[i], parts[(i + 1) % parts.size()]);
        const std::string_view skipped = SkipByteOrderMark(parts[i]);
        FUZZ_CHECK(parts[i].ends_with(skipped) && parts[i].size() - skipped.size() <= 3);
        // Shown and taken back, a UTF-8 text is itself; Qt drops a byte-order mark at its start.
        if (IsValidUtf8(parts[i]))
            FUZZ_CHECK(FromDisplayText(ToDisplayText(parts[i])) == SkipByteOrderMark(parts[i]));
    }
    return 0;
}
