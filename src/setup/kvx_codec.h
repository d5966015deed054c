#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

// The stored form of a setup instruction file (.kvx): a line that starts with "#" is plain text;
// every other line is a row of decimal numbers, one per character, each the character code times
// the encoding factor. The launcher decodes it, the vendor's encoder writes it, and both take the
// factor from here.
namespace kvx {

// Shared by the launcher and the encoder: a file written with another factor decodes to noise.
inline constexpr unsigned long long kEncodingFactor = 3;

// The launcher reads a stored line in pieces of this many characters; a longer line reads as
// several lines.
inline constexpr size_t kStoredPieceLength = 1999;

// The lines of a text: each ends at a line feed, and a carriage return just before it is dropped.
// A last line without a line feed counts; a line feed at the very end starts no further line.
std::vector<std::string> SplitLines(std::string_view text);

// One stored line (a piece) to its plain line. Blanks separate the numbers; a number whose
// quotient has a zero low byte ends the line there.
std::string DecodeStoredLine(std::string_view stored);

// A whole stored file to its plain text: each plain line followed by "\n".
std::string DecodeInstructionText(std::string_view stored);

// A whole plain file to its stored form (lines end in "\r\n"). Fails, naming the line, for text
// that the stored form cannot carry: a NUL byte, or a line too long to be read back as one line.
Result<std::string> EncodeInstructionText(std::string_view plain);

}  // namespace kvx
