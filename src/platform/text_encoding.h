#pragma once

#include <QString>
#include <string>
#include <string_view>

// Texts are UTF-8 bytes. Bytes from older files that are not valid UTF-8 are taken as
// Windows-1252 where they are shown, so those files still read correctly.
bool IsValidUtf8(std::string_view bytes);
QString ToDisplayText(std::string_view bytes);
std::string FromDisplayText(const QString& text);
