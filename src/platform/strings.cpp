#include "platform/strings.h"

#include <QString>
#include <algorithm>
#include <cstdint>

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

bool EqualsNoCase(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        char x = a[i];
        char y = b[i];
        // Past an ASCII prefix only Unicode folding can tell.
        if (static_cast<unsigned char>(x) >= 0x80 || static_cast<unsigned char>(y) >= 0x80)
            return FoldName(a) == FoldName(b);
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    // Equal ASCII prefixes: a longer text has characters more, and folding never removes one.
    return a.size() == b.size();
}

namespace {

// FNV-1a over the text with its ASCII letters in lower case.
size_t LowerCaseHash(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return static_cast<size_t>(hash);
}

}  // namespace

size_t NoCaseHash::operator()(std::string_view name) const {
    // Names that are equal without regard to case have the same folded form, so hashing the
    // folded form is consistent with NoCaseEqual; an ASCII name is folded on the fly.
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x80) return LowerCaseHash(FoldName(name));
    return LowerCaseHash(name);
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
