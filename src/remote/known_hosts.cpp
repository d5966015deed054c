/*
 * Reads OpenSSH known_hosts text into entries and tells whether the key a host offers is known,
 * changed, unknown or revoked. Parse turns each usable line into an Entry holding either plain
 * patterns or a decoded salt and hash. Check rewrites host and port into the file's host name with
 * HostName and asks Names whether each entry covers it. Names hashes the name with HMAC-SHA1 for
 * hashed lines and matches wildcards otherwise. LineFor writes the form Parse reads back, and
 * Fingerprint and TypeOf read a raw key blob for display.
 */
#include "remote/known_hosts.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cctype>
#include <optional>

#include "platform/strings.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The next field of a line: blanks before it skipped, the field cut at the next blank.
std::string_view NextField(std::string_view& line) {
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    size_t end = start;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    const std::string_view field = line.substr(start, end - start);
    // Only the field and the blanks before it are removed, so the rest starts with the blank that
    // ended the field, and the next call skips it. On an exhausted line the result is an empty
    // field.
    line.remove_prefix(end);
    return field;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

std::vector<CKnownHosts::Entry> CKnownHosts::Parse(std::string_view text) {
    std::vector<Entry> entries;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line needs no trailing newline: npos takes the rest of the text.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Lines ending in CR LF would otherwise keep the CR on the key field and spoil its Base64.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view first = NextField(line);
        // A blank line gives an empty first field and is skipped like a comment.
        if (first.empty() || first.front() == '#') continue;
        Entry entry;
        if (first.front() == '@') {
            // Keys of certificate authorities vouch for certificates, which are not used here.
            if (first != "@revoked") continue;
            entry.revoked = true;
            // After the marker comes the host field, so every field shifts by one.
            first = NextField(line);
        }
        const std::string_view type = NextField(line);
        // An empty key field or bad Base64 gives no blob, and the line is dropped.
        const std::optional<std::string> blob = DecodeBase64(NextField(line));
        if (first.empty() || type.empty() || !blob || blob->empty()) continue;
        // A hashed name is "|1|", then the Base64 salt, a "|", and the Base64 hash; both parts
        // must decode to something non-empty.
        if (first.starts_with("|1|")) {
            const std::string_view hashed = first.substr(3);
            const size_t bar = hashed.find('|');
            if (bar == std::string_view::npos) continue;
            const std::optional<std::string> salt = DecodeBase64(hashed.substr(0, bar));
            const std::optional<std::string> hash = DecodeBase64(hashed.substr(bar + 1));
            if (!salt || !hash || salt->empty() || hash->empty()) continue;
            entry.salt = *salt;
            entry.hash = *hash;
        } else {
            // Splits the field at commas and skips empty pieces. For example, "a,,b," gives the
            // patterns "a" and "b"; start may equal size, which lets a final empty piece be seen
            // and dropped.
            for (size_t start = 0; start <= first.size();) {
                const size_t comma = first.find(',', start);
                const std::string_view pattern =
                    first.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                        : comma - start);
                if (!pattern.empty()) entry.patterns.emplace_back(pattern);
                if (comma == std::string_view::npos) break;
                start = comma + 1;
            }
            // A field made only of commas names no host, and the line is dropped.
            if (entry.patterns.empty()) continue;
        }
        entry.type = std::string(type);
        entry.blob = *blob;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string CKnownHosts::HostName(const std::string& host, int port) {
    std::string bare = host;
    // Brackets already around the host are stripped so they are not doubled. For example, "[::1]"
    // on port 2222 gives "[::1]:2222", and on port 22 gives "::1".
    if (bare.size() >= 2 && bare.front() == '[' && bare.back() == ']')
        bare = bare.substr(1, bare.size() - 2);
    if (port == 22) return bare;
    return "[" + bare + "]:" + std::to_string(port);
}

bool CKnownHosts::MatchesPattern(std::string_view name, std::string_view pattern) {
    // Backtracking over the last "*" seen.
    size_t n = 0;
    size_t p = 0;
    size_t starAt = std::string_view::npos;
    size_t nameAtStar = 0;
    while (n < name.size()) {
        // A literal character (letter case ignored) or a "?" consumes one character of both name
        // and pattern.
        if (p < pattern.size() &&
            (pattern[p] == '?' || std::tolower(static_cast<unsigned char>(pattern[p])) ==
                                      std::tolower(static_cast<unsigned char>(name[n])))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            nameAtStar = n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++nameAtStar;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool CKnownHosts::Names(const Entry& entry, const std::string& hostName) {
    if (!entry.salt.empty()) {
        // A hashed line holds the HMAC-SHA1 of the host name keyed with the salt. The name is
        // hashed the same way, in HostName's form with brackets and port included, and compared
        // byte for byte.
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned length = 0;
        if (!HMAC(EVP_sha1(), entry.salt.data(), static_cast<int>(entry.salt.size()),
                  reinterpret_cast<const unsigned char*>(hostName.data()), hostName.size(), digest,
                  &length))
            return false;
        return std::string_view(reinterpret_cast<const char*>(digest), length) == entry.hash;
    }
    const std::string name = Lower(hostName);
    bool named = false;
    // Every pattern is checked, so a "!" pattern later in the list still overrides an earlier
    // positive match.
    for (const std::string& pattern : entry.patterns) {
        if (pattern.starts_with("!")) {
            // An excluded name is not named, whatever else the line says.
            if (MatchesPattern(name, std::string_view(pattern).substr(1))) return false;
        } else if (MatchesPattern(name, pattern)) {
            named = true;
        }
    }
    return named;
}

CKnownHosts::Verdict CKnownHosts::Check(const std::vector<Entry>& entries, const std::string& host,
                                        int port, const std::string& type, std::string_view blob) {
    const std::string hostName = HostName(host, port);
    bool known = false;
    bool changed = false;
    // The loop does not stop at the first match: a line with this very key wins over lines with
    // another key. A host listed with both an old and a new key therefore counts as known.
    for (const Entry& entry : entries) {
        if (entry.revoked) {
            // A revoked key is refused whichever host offers it.
            if (entry.blob == blob) return Verdict::kRevoked;
            continue;
        }
        // Lines for other key types are ignored, so a host known only by a key of another type is
        // unknown, not changed.
        if (entry.type != type || !Names(entry, hostName)) continue;
        if (entry.blob == blob)
            known = true;
        else
            changed = true;
    }
    if (known) return Verdict::kKnown;
    return changed ? Verdict::kChanged : Verdict::kUnknown;
}

std::string CKnownHosts::LineFor(const std::string& host, int port, const std::string& type,
                                 std::string_view blob) {
    // Writes the plain, unhashed host name, which Parse reads back as a single pattern.
    return HostName(host, port) + " " + type + " " + EncodeBase64(blob) + "\n";
}

std::string CKnownHosts::Fingerprint(std::string_view blob) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    // If hashing fails, the fingerprint is empty.
    if (!EVP_Digest(blob.data(), blob.size(), digest, &length, EVP_sha256(), nullptr)) return {};
    std::string text =
        EncodeBase64(std::string_view(reinterpret_cast<const char*>(digest), length));
    while (!text.empty() && text.back() == '=') text.pop_back();
    return "SHA256:" + text;
}

std::string CKnownHosts::TypeOf(std::string_view blob) {
    if (blob.size() < 4) return {};
    const auto byte = [&blob](size_t i) { return static_cast<unsigned char>(blob[i]); };
    // The blob starts with a 4-byte big-endian length, followed by that many bytes of type name.
    const size_t length = (size_t{byte(0)} << 24) | (size_t{byte(1)} << 16) |
                          (size_t{byte(2)} << 8) | size_t{byte(3)};
    // A length of zero, one past the bytes that follow, or one over 64 gives no type. The earlier
    // size check keeps size minus 4 from wrapping around.
    if (length == 0 || length > blob.size() - 4 || length > 64) return {};
    return std::string(blob.substr(4, length));
}
