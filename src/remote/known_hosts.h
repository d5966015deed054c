#pragma once

#include <string>
#include <string_view>
#include <vector>

// The host keys known for SSH servers, in OpenSSH's known_hosts format: one key a line after a
// comma-separated list of host patterns (names and addresses with the wildcards * and ?, a "!"
// in front to exclude; "[host]:port" for another port than 22) or a hashed name
// ("|1|salt|hash"), a "@revoked" marker for keys never to trust, "@cert-authority" lines (not
// used here) and comments. A pure reading of text; the files are the caller's.
class CKnownHosts final {
public:
    // What a file's lines say about the key a server offers.
    enum class Verdict {
        // A line names the host with this very key.
        kKnown,
        // No line names the host with a key of this type.
        kUnknown,
        // A line names the host with another key of this type: the server's key has changed, or
        // someone poses as the server.
        kChanged,
        // The key is marked as revoked.
        kRevoked,
    };

    struct Entry {
        bool revoked = false;
        // The patterns of the line, or the salt and hash of a hashed name (decoded).
        std::vector<std::string> patterns;
        std::string salt;
        std::string hash;
        // The key's type ("ssh-ed25519") and its blob (decoded).
        std::string type;
        std::string blob;
    };

    // The lines of a known_hosts text that name keys; lines that cannot be read are skipped.
    static std::vector<Entry> Parse(std::string_view text);
    // What the entries say about the key (type, blob) that host offers on port.
    static Verdict Check(const std::vector<Entry>& entries, const std::string& host, int port,
                         const std::string& type, std::string_view blob);
    // The line that makes the key known for host and port.
    static std::string LineFor(const std::string& host, int port, const std::string& type,
                               std::string_view blob);
    // The key's fingerprint as ssh shows it: "SHA256:" and the unpadded Base64 of its SHA-256.
    static std::string Fingerprint(std::string_view blob);
    // The type written at the start of a key's blob ("ssh-ed25519"); empty when it has none.
    static std::string TypeOf(std::string_view blob);

    // How OpenSSH names a host in the file: "host" on port 22, "[host]:port" otherwise.
    static std::string HostName(const std::string& host, int port);
    // Whether name matches a pattern with * and ? (letter case ignored).
    static bool MatchesPattern(std::string_view name, std::string_view pattern);

private:
    static bool Names(const Entry& entry, const std::string& hostName);
};
