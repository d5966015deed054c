/*
 * Checks whether bytes are well-formed UTF-8 and converts between stored byte texts and Qt strings
 * for display. Valid UTF-8 is decoded as such, anything else is read byte by byte as Windows-1252,
 * and text coming back from the display is stored as UTF-8.
 */
#include "platform/text_encoding.h"

#include <cstdint>

namespace {

// Windows-1252 code points of the bytes 0x80 to 0x9F; the five unassigned bytes map to
// themselves, as Windows' own conversion does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// Walks one sequence at a time: the lead byte fixes how many continuation bytes follow and gives
// the code point's top bits; leads 0x80 to 0xC1 and above 0xF4 are rejected outright, which also
// excludes overlong two-byte forms.
bool IsValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        size_t extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The whole sequence must lie inside the text, so a text cut in the middle of a character
        // is not UTF-8.
        if (i + extra >= bytes.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // For E2 82 AC: cp starts at 0x2, becomes 0x82, then 0x20AC, which is at least 0x800
            // and passes.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond U+10FFFF are not UTF-8.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string_view SkipByteOrderMark(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

QString ToDisplayText(std::string_view bytes) {
    // One invalid sequence makes the whole text Windows-1252, even its parts that would be valid
    // UTF-8.
    if (IsValidUtf8(bytes))
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Only 0x80 to 0x9F differ from Latin-1; every other byte becomes the code point of the
        // same value.
        if (c >= 0x80 && c < 0xA0) text += QChar(kCp1252High[c - 0x80]);
        else text += QChar(c);
    }
    return text;
}

std::string FromDisplayText(const QString& text) { return text.toUtf8().toStdString(); }
