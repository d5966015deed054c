#pragma once

#include <string>
#include <string_view>

// Keeps a text with line breaks on one line: each CR becomes the byte 0xFE and each LF is dropped,
// so a CR LF pair becomes one 0xFE and a lone LF disappears.
std::string EncodeMultiline(std::string_view text);
// Turns each byte 0xFE back into CR LF.
std::string DecodeMultiline(std::string_view text);
