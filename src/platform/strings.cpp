#include "platform/strings.h"

#include <QByteArray>

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/text_encoding.h"

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

std::string FoldName(std::string_view name) {
    bool ascii = true;
    std::string out(name);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            ascii = false;
            break;
        }
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (ascii) return out;
    const QByteArray bytes(name.data(), static_cast<qsizetype>(name.size()));
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes) {
        // Not UTF-8 (an older file): fold the ASCII letters and keep the other bytes.
        out.assign(name);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    return text.toCaseFolded().toUtf8().toStdString();
}

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ull;
constexpr uint64_t Repeat(unsigned char byte) { return 0x0101010101010101ull * byte; }

uint64_t Word(const char* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// The bytes [at, at + 8) of a text as one word, those past its end zero. The last part of a text
// of eight bytes or more is read as the last eight bytes shifted, so no byte loop is needed.
uint64_t LoadWord(std::string_view text, size_t at) {
    const size_t left = text.size() - at;
    if (left >= 8) return Word(text.data() + at);
    if (text.size() >= 8) return Word(text.data() + text.size() - 8) >> (8 * (8 - left));
    uint64_t word = 0;
    for (size_t i = 0; i < left; ++i)
        word |= static_cast<uint64_t>(static_cast<unsigned char>(text[at + i])) << (8 * i);
    return word;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // Names are mostly looked up as they are spelt.
    if (a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0))
        return true;
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; i += 8) {
        const uint64_t x = LoadWord(a.substr(0, common), i);
        const uint64_t y = LoadWord(b.substr(0, common), i);
        // Past an ASCII prefix only Unicode folding can tell.
        if ((x | y) & kHighBits) return FoldName(a) == FoldName(b);
        if (LowerAsciiWord(x) != LowerAsciiWord(y)) return false;
    }
    // Equal ASCII prefixes: a longer text has characters more, and folding never removes one.
    return a.size() == b.size();
}

namespace {

// A multiplicative hash over the text eight bytes at a time, with its ASCII letters in lower
// case; highBits collects the top bits of every byte, so a caller learns for free whether the
// text was ASCII.
size_t LowerCaseHash(std::string_view text, uint64_t& highBits) {
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ text.size();
    highBits = 0;
    for (size_t i = 0; i < text.size(); i += 8) {
        const uint64_t word = LoadWord(text, i);
        highBits |= word;
        hash = ((hash << 5 | hash >> 59) ^ LowerAsciiWord(word)) * 0x9E3779B97F4A7C15ull;
    }
    return static_cast<size_t>(hash ^ (hash >> 29));
}

}  // namespace

size_t NoCaseHash::operator()(std::string_view name) const {
    // Names that are equal without regard to case have the same folded form, so hashing the
    // folded form is consistent with NoCaseEqual; an ASCII name is folded on the fly.
    uint64_t highBits = 0;
    const size_t hash = LowerCaseHash(name, highBits);
    if (!(highBits & kHighBits)) return hash;
    return LowerCaseHash(FoldName(name), highBits);
}

std::string CutToLength(std::string_view text, size_t maxBytes) {
    return std::string(CutView(text, maxBytes));
}

std::string_view CutView(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t cut = maxBytes;
    // A UTF-8 text steps back over continuation bytes so that no character is split; an older
    // text in a single-byte code page keeps its first maxBytes bytes, whatever they are.
    if (IsValidUtf8(text))
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

bool ReplaceFirst(std::string& text, std::string_view what, std::string_view with) {
    if (what.empty()) return false;
    const size_t at = text.find(what);
    if (at == std::string::npos) return false;
    text.replace(at, what.size(), with);
    return true;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(QByteArray(text.data(), static_cast<qsizetype>(text.size())),
                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return decoded.decoded.toStdString();
}

std::string EncodeBase64(std::string_view bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64().toStdString();
}

std::string EscapeControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto escape = [](std::string& out, unsigned char c) {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            escape(out, c);
        } else if (c == 0xc2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            // A C1 control in UTF-8: shown as the code point it is.
            escape(out, static_cast<unsigned char>(text[++i]));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string JoinEscapedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += EscapeControls(lines[i]);
    }
    return text;
}
