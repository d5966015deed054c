/*
 * Splits a server text into a lowercased scheme, a host, an optional port and a path, and returns
 * nothing for text it cannot read. Any user name and password in the authority are discarded.
 * ParseServerText first tries the text as it is; only when the text contains no "://" does it try
 * again behind the default scheme, so a bare host name is read as a URL of that scheme.
 */
#include "remote/ftp_url.h"

#include <cctype>

#include "platform/strings.h"

namespace {

bool IsSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

}  // namespace

std::optional<FtpUrl> FtpUrl::Parse(std::string_view text) {
    text = TrimView(text);
    const size_t colon = text.find("://");
    if (colon == std::string_view::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    FtpUrl url;
    for (char c : text.substr(0, colon)) {
        if (!IsSchemeChar(c)) return std::nullopt;
        url.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string_view rest = text.substr(colon + 3);
    const size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    if (authorityEnd != std::string_view::npos) url.path = std::string(rest.substr(authorityEnd));
    // The last '@' ends the user part, so a password containing '@' is dropped along with it.
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view portText;
    // A bracketed IPv6 host is stored without its brackets, and only ":port" may follow the ']'.
    if (authority.starts_with("[")) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        url.host = std::string(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            portText = after.substr(1);
        }
    } else {
        const size_t portColon = authority.find(':');
        url.host = std::string(authority.substr(0, portColon));
        if (portColon != std::string_view::npos) portText = authority.substr(portColon + 1);
    }
    // An empty host passes here; callers check for it.
    for (unsigned char c : url.host)
        if (c < 0x20 || c == 0x7F || c == ' ') return std::nullopt;
    if (!portText.empty()) {
        // At most five digits, so the sum cannot overflow. "99999" still fails the range check,
        // "0" fails too, and a bare trailing ':' sets no port.
        if (portText.size() > 5) return std::nullopt;
        int port = 0;
        for (char c : portText) {
            if (c < '0' || c > '9') return std::nullopt;
            port = port * 10 + (c - '0');
        }
        if (port < 1 || port > 65535) return std::nullopt;
        url.port = port;
    }
    return url;
}

std::optional<FtpUrl> FtpUrl::ParseServerText(std::string_view text,
                                              std::string_view defaultScheme) {
    if (std::optional<FtpUrl> url = Parse(text)) return url;
    // A text that names a scheme was meant as a URL; a scheme in front would only hide its fault.
    if (text.find("://") != std::string_view::npos) return std::nullopt;
    return Parse(std::string(defaultScheme) + "://" + std::string(TrimView(text)));
}

bool FtpUrl::IsFtp() const {
    return scheme == "ftp";
}

bool FtpUrl::IsSftp() const {
    return scheme == "sftp";
}
