/*
 * Parses a site address as typed into a SiteOrigin, and compares origins for redirects.
 * ParseSiteAddress trims the text, takes or defaults the scheme, cuts the authority at the first
 * path, query, fragment or backslash, and checks the host and port character by character. It
 * refuses anything it does not accept with one error code and a message for the user. The host is
 * lowercased there; IsSameSite compares hosts again without regard to case or a final dot, and
 * resolves ports through EffectivePort.
 */
#include "web/site_origin.h"

#include <charconv>

#include "platform/strings.h"

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = Lower(c);
    return out;
}

// A scheme must start with a letter; its later characters may also be digits, "+", "-" or ".".
bool IsSchemeChar(char c, bool first) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return first ? letter : letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Letters, digits, "-", "." and "_", and the bytes of names in other scripts (UTF-8), which
// libcurl turns into their ASCII form.
bool IsHostChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || u >= 0x80;
}

// Hex digits, colons and dots, the dots for an embedded IPv4 tail; the brackets are checked by the
// caller.
bool IsIpv6Char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
           c == '.';
}

// Empty text is not all digits, so an empty port fails wherever this is used.
bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

constexpr int kBadAddress = -1;

Status Refused(std::string text) {
    return Status::Failure(kBadAddress, std::move(text));
}

// Only one final dot is removed, so "example.com." and "example.com" compare equal.
std::string_view WithoutFinalDot(std::string_view host) {
    return host.ends_with('.') ? host.substr(0, host.size() - 1) : host;
}

}  // namespace

int SiteOrigin::EffectivePort() const {
    if (port != 0) return port;
    return scheme == "http" ? 80 : 443;
}

std::string SiteOrigin::Text() const {
    std::string text = scheme + "://" + host;
    // The port shows only when given, even if it is the default: an address with ":443" keeps it.
    if (port != 0) {
        text += ':';
        text += std::to_string(port);
    }
    return text;
}

std::string SiteOrigin::RobotsUrl() const {
    return Text() + "/robots.txt";
}

Result<SiteOrigin> ParseSiteAddress(std::string_view address) {
    std::string_view rest = TrimView(address);
    if (rest.empty()) return Refused("Type the address of your web site, such as example.com.");
    SiteOrigin origin;
    origin.scheme = "https";
    // A scheme that is given is lowercased and must be http or https; without one, https is
    // assumed.
    if (const size_t separator = rest.find("://"); separator != std::string_view::npos) {
        origin.scheme = LowerAscii(rest.substr(0, separator));
        rest = rest.substr(separator + 3);
        if (origin.scheme != "http" && origin.scheme != "https")
            return Refused("Only http and https addresses can be checked.");
    } else {
        // "file:/etc/passwd", "mailto:..." or "javascript:..." name a scheme without "//";
        // "example.com:8080" names a port.
        size_t n = 0;
        while (n < rest.size() && IsSchemeChar(rest[n], n == 0)) ++n;
        // e.g. "example.com:8080/x" reads "example.com" as a possible scheme, but the text after
        // ":" up to "/", "?" or "#" is "8080", all digits, so it is a port; "mailto:a" gives "a"
        // and is refused. "host:" with nothing after passes here and is refused below as an empty
        // port.
        if (n > 0 && n < rest.size() && rest[n] == ':') {
            const std::string_view after = rest.substr(n + 1);
            const std::string_view port = after.substr(0, after.find_first_of("/?#"));
            if (port.empty() ? !after.empty() : !AllDigits(port))
                return Refused("Only http and https addresses can be checked.");
        }
    }
    // The path, query and fragment are dropped, and only the origin is kept.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
    if (authority.find('@') != std::string_view::npos)
        return Refused(
            "An address with a user name or password is not checked: type the site's "
            "address alone.");
    std::string_view host = authority;
    std::string_view port;
    // A bracketed host keeps its brackets; e.g. "[::1]:8080" gives host "[::1]" and port "8080".
    // Anything after "]" other than ":" and a port is refused.
    if (host.starts_with('[')) {
        const size_t close = host.find(']');
        if (close == std::string_view::npos) return Refused("The address names no valid host.");
        for (const char c : host.substr(1, close - 1))
            if (!IsIpv6Char(c)) return Refused("The address names no valid host.");
        if (close + 1 < host.size()) {
            if (host[close + 1] != ':') return Refused("The address names no valid host.");
            port = host.substr(close + 2);
        }
        host = host.substr(0, close + 1);
        // "[]" is shorter than three characters, so an empty bracketed host is refused.
        if (host.size() < 3) return Refused("The address names no valid host.");
    } else {
        if (const size_t colon = host.find(':'); colon != std::string_view::npos) {
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
        }
        // Empty labels are refused, as in ".a" and "a..b"; a single final dot passes.
        if (host.empty() || host.starts_with('.') || host.find("..") != std::string_view::npos)
            return Refused("The address names no valid host.");
        for (const char c : host)
            if (!IsHostChar(c)) return Refused("The address names no valid host.");
    }
    // A colon with nothing after it also reaches this check, where the empty port fails AllDigits.
    if (!port.empty() || authority.ends_with(':')) {
        int value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        // from_chars also catches numbers too large for int, e.g. "99999999999"; port 0 is refused
        // by the range check.
        if (!AllDigits(port) || error != std::errc() || end != port.data() + port.size() ||
            value < 1 || value > 65535)
            return Refused("The port of the address must be a number from 1 to 65535.");
        origin.port = value;
    }
    origin.host = LowerAscii(host);
    return origin;
}

bool IsSameSite(const SiteOrigin& from, const SiteOrigin& to) {
    if (WithoutFinalDot(LowerAscii(from.host)) != WithoutFinalDot(LowerAscii(to.host)))
        return false;
    if (from.scheme == to.scheme) return from.EffectivePort() == to.EffectivePort();
    // Across schemes, only the move from http on port 80 to https on port 443 stays on the site.
    return from.scheme == "http" && to.scheme == "https" && from.EffectivePort() == 80 &&
           to.EffectivePort() == 443;
}
