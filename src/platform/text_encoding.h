#pragma once

#include <QString>
#include <string>
#include <string_view>

// Texts are UTF-8 bytes. Bytes from older files that are not valid UTF-8 are taken as
// Windows-1252 where they are shown, so those files still read correctly.
bool IsValidUtf8(std::string_view bytes);
// The text without a UTF-8 byte-order mark at its start.
std::string_view SkipByteOrderMark(std::string_view text);
QString ToDisplayText(std::string_view bytes);
std::string FromDisplayText(const QString& text);
