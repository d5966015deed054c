#include "robotdb/web_address.h"

#include "platform/strings.h"

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// A blank or a control character inside would let the browser (or the desktop's opener) read
// the text as more than one address or argument.
bool HasBlankOrControl(std::string_view text) {
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) return true;
    }
    return false;
}

bool IsHostCharacter(unsigned char c) {
    // Bytes from 0x80 on are the UTF-8 of an international domain name.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c >= 0x80;
}

// host[:port] followed by nothing, or by a path, query or fragment; the host holds a dot between
// two labels, so that a program name alone ("firefox") is not taken for one.
bool IsBareHost(std::string_view text) {
    size_t end = 0;
    while (end < text.size() && IsHostCharacter(static_cast<unsigned char>(text[end]))) ++end;
    const std::string_view host = text.substr(0, end);
    if (host.empty() || host.front() == '.' || host.front() == '-' || host.back() == '.' ||
        host.find('.') == std::string_view::npos || host.find("..") != std::string_view::npos)
        return false;
    if (end < text.size() && text[end] == ':') {
        size_t digits = end + 1;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
        if (digits == end + 1) return false;
        end = digits;
    }
    return end == text.size() || text[end] == '/' || text[end] == '?' || text[end] == '#';
}

}  // namespace

std::optional<std::string> WebAddressToOpen(std::string_view site) {
    const std::string_view text = TrimView(site);
    if (text.empty() || HasBlankOrControl(text)) return std::nullopt;
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        // The browser reads whatever follows; it opens a page, never a program.
        if (StartsWithNoCase(text, scheme))
            return text.size() > scheme.size() ? std::optional(std::string(text)) : std::nullopt;
    }
    if (IsBareHost(text)) return "http://" + std::string(text);
    return std::nullopt;
}
