/*
 * Stores multiline text on one line and back again. After a round trip, CR LF and a lone CR both
 * come back as CR LF, and a lone LF is lost.
 */
#include "platform/multiline_codec.h"

namespace {
constexpr char kLineMark = '\xFE';
}

std::string EncodeMultiline(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\r') out += kLineMark;
        else if (c != '\n') out += c;
    }
    return out;
}

std::string DecodeMultiline(std::string_view text) {
    std::string out;
    // The extra 16 bytes leave room for a few CR LF expansions before the string regrows.
    out.reserve(text.size() + 16);
    for (char c : text) {
        if (c == kLineMark) out += "\r\n";
        else out += c;
    }
    return out;
}
