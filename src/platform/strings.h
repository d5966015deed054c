#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Removes blanks, tabs and the other white-space characters at both ends.
inline std::string_view TrimView(std::string_view text) {
    // Inline: readers of large files call it for every line.
    // Space, tab, LF, VT, FF and CR: one compare and one bit test per byte.
    const auto space = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' && ((0x100003E00ULL >> byte) & 1) != 0;
    };
    // Most texts have nothing to trim: two looks tell.
    if (text.empty() || (!space(text.front()) && !space(text.back()))) return text;
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && space(text[begin])) ++begin;
    while (end > begin && space(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}
std::string Trim(std::string_view text);

// Copies text to out and returns the end of the copy. Made for short texts (the keys, values and
// field names of which large files are made): most are copied in a few moves of words that
// overlap where the size is not a multiple of the word, without a call.
inline char* CopyText(char* out, std::string_view text) {
    const char* in = text.data();
    const size_t n = text.size();
    const auto move = [&]<class Word>(Word, size_t at) {
        Word w;
        std::memcpy(&w, in + at, sizeof w);
        std::memcpy(out + at, &w, sizeof w);
    };
    if (n >= 8 && n <= 32) {
        move(uint64_t{}, 0);
        if (n > 16) move(uint64_t{}, 8);
        if (n > 24) move(uint64_t{}, 16);
        move(uint64_t{}, n - 8);
    } else if (n >= 4 && n < 8) {
        move(uint32_t{}, 0);
        move(uint32_t{}, n - 4);
    } else if (n < 4) {
        // One to three bytes in three moves that overlap where there are fewer.
        if (n > 0) {
            out[0] = in[0];
            out[n / 2] = in[n / 2];
            out[n - 1] = in[n - 1];
        }
    } else {
        std::memcpy(out, in, n);
    }
    return out + n;
}

// Whether a text holds a CR or an LF. Two searches for one byte each: the library's search for
// either of two bytes makes a call for every byte of the text.
inline bool HasLineBreak(std::string_view text) {
    return std::memchr(text.data(), '\n', text.size()) ||
           std::memchr(text.data(), '\r', text.size());
}

// Eight bytes with their ASCII capitals in lower case; other bytes, including those of 0x80 and
// above, stay as they are. Names are compared and hashed eight bytes at a time: by the thousand
// when a large document is opened.
inline uint64_t LowerAsciiWord(uint64_t word) {
    constexpr uint64_t kHigh = 0x8080808080808080ULL;
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    const uint64_t low = word & ~kHigh;
    const uint64_t atLeastA = low + kOnes * (0x80 - 'A');
    const uint64_t aboveZ = low + kOnes * (0x80 - 'Z' - 1);
    const uint64_t upper = atLeastA & ~aboveZ & ~word & kHigh;
    return word | (upper >> 2);
}

// Folds a name for matching without regard to case: ASCII letters directly, other text by
// Unicode case folding when it is valid UTF-8.
std::string FoldName(std::string_view name);
bool EqualsNoCase(std::string_view a, std::string_view b);

// Hash and equality of names without regard to case, for maps that are searched with any
// string_view and never make a folded copy of an ASCII name.
struct NoCaseHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const;
};
struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return EqualsNoCase(a, b); }
};

// Cuts a text to at most maxBytes bytes without splitting a UTF-8 sequence
// (the rule of a read into a buffer of maxBytes + 1 characters).
std::string CutToLength(std::string_view text, size_t maxBytes);
// The same cut as a view of the text.
std::string_view CutView(std::string_view text, size_t maxBytes);

// Replaces the first occurrence of what by with; returns whether one was found.
bool ReplaceFirst(std::string& text, std::string_view what, std::string_view with);

// The bytes of Base64 text (padded or not); nothing when it holds anything but Base64.
std::optional<std::string> DecodeBase64(std::string_view text);
// Base64 text with padding.
std::string EncodeBase64(std::string_view bytes);

// Text from a file or the network made safe to show on a terminal or in a field: every control
// character (C0, DEL, and the C1 controls U+0080 to U+009F written in UTF-8) as "\xHH", so that
// none of it can retitle, clear or otherwise drive the terminal. Other bytes stay as they are.
std::string EscapeControls(std::string_view text);
// Lines of such text for a multi-line field: each escaped, joined by CR LF.
std::string JoinEscapedLines(const std::vector<std::string>& lines);
