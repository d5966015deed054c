#pragma once

#include <string>
#include <string_view>

// Removes blanks, tabs and the other white-space characters at both ends.
inline std::string_view TrimView(std::string_view text) {
    // Inline: readers of large files call it for every line.
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && space(text[begin])) ++begin;
    while (end > begin && space(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}
std::string Trim(std::string_view text);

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
