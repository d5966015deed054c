/*
 * Checks how known_hosts text is parsed, matched and trusted. Blob turns a Base64 key into the raw
 * blob a server offers, and the tests feed that blob to Fingerprint, TypeOf, LineFor, Check and
 * CHostKeyTrust. The verdict table covers host patterns, negation, ports, hashed names, markers
 * and unreadable lines. The trust test shows the user's file being read only, a key trusted for
 * this run kept in the object alone, and a key trusted always written to the second file.
 */
#include "remote/known_hosts.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "remote/host_key_trust.h"
#include "sandbox.h"

namespace {

using V = CKnownHosts::Verdict;

// Two Ed25519 keys made with ssh-keygen, with the fingerprints ssh-keygen -l shows for them.
const char* kKey1 = "AAAAC3NzaC1lZDI1NTE5AAAAIDlBbtIKrzePnensh3wSWNAVFKEz0ZgR8Sp8RzfAjKTk";
const char* kKey2 = "AAAAC3NzaC1lZDI1NTE5AAAAIPocd3qCUbkQm7gaYrZibrvwWo520jCoefMjwmR2lVmI";
const char* kFingerprint1 = "SHA256:Jvw2IsCFWtoDLyQTBGaQCyzr0us4VZymggnOs9iXLlg";
const char* kFingerprint2 = "SHA256:EJsk/JfiyCjiUd79n49lysjpSNijF/y/AN3RuZutSlU";

// The blob of a key from its Base64, as a server offers it.
std::string Blob(const char* base64) {
    // "x" is a throwaway host name that lets Parse read the text as a whole line; only the blob of
    // the first entry is kept.
    const std::vector<CKnownHosts::Entry> entries =
        CKnownHosts::Parse(std::string("x ssh-ed25519 ") + base64);
    // An unreadable key gives an empty blob, so the comparisons that use it fail instead of
    // reading past the end of the vector.
    return entries.empty() ? std::string() : entries[0].blob;
}

TEST(KnownHosts, KeysTheirTypesAndFingerprints) {
    EXPECT_EQ(CKnownHosts::Fingerprint(Blob(kKey1)), kFingerprint1);
    EXPECT_EQ(CKnownHosts::Fingerprint(Blob(kKey2)), kFingerprint2);
    EXPECT_EQ(CKnownHosts::TypeOf(Blob(kKey1)), "ssh-ed25519");
    // A blob too short to hold a length-prefixed type name has no type.
    EXPECT_EQ(CKnownHosts::TypeOf("\0\0\0"), "");
    EXPECT_EQ(CKnownHosts::HostName("example.test", 22), "example.test");
    // Any port other than 22 puts the host in brackets with ":port" after it, the form that
    // LineFor writes and Check matches.
    EXPECT_EQ(CKnownHosts::HostName("example.test", 2222), "[example.test]:2222");
    // A host that is already bracketed is not bracketed a second time.
    EXPECT_EQ(CKnownHosts::HostName("[::1]", 2222), "[::1]:2222");
    const std::string line = CKnownHosts::LineFor("example.test", 2222, "ssh-ed25519", Blob(kKey1));
    EXPECT_EQ(line, std::string("[example.test]:2222 ssh-ed25519 ") + kKey1 + "\n");
}

// What a file says of the key that example.test offers on port 22 (or 2222).
TEST(KnownHosts, TheVerdictsOfTheLines) {
    const std::string k1 = std::string(" ssh-ed25519 ") + kKey1 + "\n";
    const std::string k2 = std::string(" ssh-ed25519 ") + kKey2 + "\n";
    // Each text is checked against the first key for example.test. A matching line with the same
    // key wins over an earlier line with another key. A key of another type gives kUnknown, not
    // kChanged. A bare name matches only port 22. A @revoked line wins over a known one, and
    // @cert-authority lines give no verdict here.
    const struct {
        std::string text;
        int port;
        V verdict;
    } cases[] = {
        {"example.test" + k1, 22, V::kKnown},
        {"# a comment\r\n\r\nother.test,example.test,192.0.2.1" + k1, 22, V::kKnown},
        {"EXAMPLE.Test" + k1, 22, V::kKnown},
        {"*.test" + k1, 22, V::kKnown},
        {"exampl?.test" + k1, 22, V::kKnown},
        {"*.test,!example.test" + k1, 22, V::kUnknown},
        {"example.test" + k2, 22, V::kChanged},
        {"example.test" + k2 + "example.test" + k1, 22, V::kKnown},
        {"example.test ssh-rsa " + std::string(kKey2) + "\n", 22, V::kUnknown},
        {"example.test" + k1, 2222, V::kUnknown},
        {"[example.test]:2222" + k1, 2222, V::kKnown},
        {"[example.test]:2222" + k2, 2222, V::kChanged},
        // ssh-keygen -H of "[example.test]:2222" with the first key.
        {"|1|lCAOMqbsiIOFRiaNycRcFufxHmo=|CWwOTuNldmcl6mR64IihnDMiWYA=" + k1, 2222, V::kKnown},
        {"|1|lCAOMqbsiIOFRiaNycRcFufxHmo=|CWwOTuNldmcl6mR64IihnDMiWYA=" + k2, 2222, V::kChanged},
        {"|1|lCAOMqbsiIOFRiaNycRcFufxHmo=|CWwOTuNldmcl6mR64IihnDMiWYA=" + k1, 22, V::kUnknown},
        {"@revoked *" + k1 + "example.test" + k1, 22, V::kRevoked},
        {"@cert-authority *.test" + k1, 22, V::kUnknown},
        // Lines that cannot be read are skipped.
        {"example.test ssh-ed25519 not*base64\nexample.test ssh-ed25519\n|1|x|y" + k2, 22,
         V::kUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CKnownHosts::Check(CKnownHosts::Parse(c.text), "example.test", c.port,
                                     "ssh-ed25519", Blob(kKey1)),
                  c.verdict)
            << c.text;
}

// The user's own file is read, never written; a key trusted always goes to vantor's file, one
// trusted for this run nowhere.
TEST(HostKeyTrust, TheUsersFileVantorsFileAndThisRun) {
    Sandbox sandbox;
    const std::string user = sandbox.Scratch() + "ssh/known_hosts";
    const std::string own = sandbox.Scratch() + "config/known_hosts";
    std::filesystem::create_directories(sandbox.Scratch() + "ssh");
    WriteBytes(user, std::string("[one.test]:2222 ssh-ed25519 ") + kKey1 + "\n");
    // Check consults both files; Trust writes only to own.
    CHostKeyTrust trust(user, own);
    EXPECT_EQ(trust.Check("one.test", 2222, "ssh-ed25519", Blob(kKey1)), V::kKnown);
    EXPECT_EQ(trust.Check("one.test", 2222, "ssh-ed25519", Blob(kKey2)), V::kChanged);
    EXPECT_EQ(trust.Check("two.test", 22, "ssh-ed25519", Blob(kKey2)), V::kUnknown);

    // false trusts the key for this object's lifetime only.
    EXPECT_TRUE(trust.Trust("two.test", 22, "ssh-ed25519", Blob(kKey2), false));
    EXPECT_EQ(trust.Check("two.test", 22, "ssh-ed25519", Blob(kKey2)), V::kKnown);
    // A fresh object reads only the files, so the key trusted for this run is unknown to it.
    EXPECT_EQ(CHostKeyTrust(user, own).Check("two.test", 22, "ssh-ed25519", Blob(kKey2)),
              V::kUnknown)
        << "for this run only";

    // true appends the key to own, so later objects read it too.
    EXPECT_TRUE(trust.Trust("three.test", 2200, "ssh-ed25519", Blob(kKey2), true));
    EXPECT_EQ(CHostKeyTrust(user, own).Check("three.test", 2200, "ssh-ed25519", Blob(kKey2)),
              V::kKnown);
    // The file holds exactly the LineFor line, with the port in brackets because it is not 22.
    EXPECT_EQ(ReadBytes(own), std::string("[three.test]:2200 ssh-ed25519 ") + kKey2 + "\n");
    // The user's file is byte for byte what the test wrote at the start.
    EXPECT_EQ(ReadBytes(user), std::string("[one.test]:2222 ssh-ed25519 ") + kKey1 + "\n");
}

}  // namespace
