/*
 * Checks CPeerCertificate against certificates that TestCertificate makes with the openssl tool.
 * The fixture's Make writes each certificate under a new name and hands its DER, together with a
 * verification result, to FromDer. The tests compare fingerprint, pin, names and dates with the
 * tool's own values, the order of the problems reported, and the refusal of bytes that are not one
 * whole certificate.
 */
#include "remote/peer_certificate.h"

#include <gtest/gtest.h>

#include "sandbox.h"
#include "test_certificate.h"

namespace {

const std::string kSelfSigned =
    "The certificate is self-signed: no trusted authority vouches for it.";

class PeerCertificateTest : public ::testing::Test {
protected:
    // verifyError stands in for the result of the chain check; 0 means it passed.
    std::optional<CPeerCertificate> Make(const TestCertificate::Options& options,
                                         int verifyError = 0) {
        std::string error;
        // The counter gives c1, c2 and so on, so certificates made in one loop never overwrite
        // each other.
        if (!made.Make(sandbox.Scratch(), "c" + std::to_string(++count), options, error)) {
            ADD_FAILURE() << error;
            return std::nullopt;
        }
        return CPeerCertificate::FromDer(made.Der(), verifyError);
    }

    Sandbox sandbox;
    TestCertificate made;
    int count = 0;
};

// What the openssl tool says of the certificate, the code under test says too.
TEST_F(PeerCertificateTest, ShowsTheCertificateAsTheOpensslToolDoes) {
    const std::optional<CPeerCertificate> peer = Make({});
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->Fingerprint(), made.Fingerprint());
    // 95 characters fit 32 bytes written as hex pairs joined by 31 separators: 64 + 31.
    EXPECT_EQ(peer->Fingerprint().size(), 32u * 3 - 1);
    EXPECT_EQ(peer->PublicKeyPin(), made.Pin());
    EXPECT_EQ(peer->Subject(), "CN=vantor test server");
    EXPECT_EQ(peer->Issuer(), "CN=vantor test server");
    EXPECT_TRUE(peer->ValidFrom().ends_with(" UTC")) << peer->ValidFrom();
    EXPECT_LT(peer->ValidFrom(), peer->ValidUntil());
}

TEST_F(PeerCertificateTest, NamesEveryProblemWithTheFailedCheckFirst) {
    struct Case {
        const char* name;
        TestCertificate::Options options;
        int verifyError;
        std::string host;
        std::vector<std::string> problems;
    };
    // The failed check named by verifyError comes first, then what the certificate itself shows,
    // such as expiry and a host it was not issued for. The [::1] case lists all three. Host names
    // match regardless of case.
    const Case cases[] = {
        {"self-signed for its address", {}, 18, "127.0.0.1", {kSelfSigned}},
        {"self-signed for another host",
         {"www.example.test", "DNS:www.example.test"},
         18,
         "ftp.example.test",
         {kSelfSigned, "The certificate was not issued for ftp.example.test."}},
        {"a name matched without regard to case",
         {"www.example.test", "DNS:www.example.test"},
         18,
         "WWW.Example.TEST",
         {kSelfSigned}},
        {"the host is the failed check",
         {},
         64,
         "127.0.0.2",
         {"The certificate was not issued for 127.0.0.2."}},
        {"expired, and no name at all",
         {"old", "", true},
         10,
         "127.0.0.1",
         {"The certificate has expired.", "The certificate was not issued for 127.0.0.1."}},
        {"expired, seen although the check stopped at the signer",
         {"old", "", true},
         18,
         "[::1]",
         {kSelfSigned, "The certificate has expired.",
          "The certificate was not issued for [::1]."}},
        {"nothing wrong once trusted", {}, 0, "127.0.0.1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<CPeerCertificate> peer = Make(c.options, c.verifyError);
        ASSERT_TRUE(peer);
        EXPECT_EQ(peer->Problems(c.host), c.problems);
    }
}

TEST_F(PeerCertificateTest, BytesThatAreNoSingleCertificateAreRefused) {
    const std::optional<CPeerCertificate> peer = Make({});
    ASSERT_TRUE(peer);
    // Empty input, text that is not DER, DER cut short by one byte and DER with one byte added are
    // all refused.
    EXPECT_FALSE(CPeerCertificate::FromDer(""));
    EXPECT_FALSE(CPeerCertificate::FromDer("not a certificate"));
    EXPECT_FALSE(CPeerCertificate::FromDer(peer->Der().substr(0, peer->Der().size() - 1)));
    EXPECT_FALSE(CPeerCertificate::FromDer(peer->Der() + "x"));
}

}  // namespace
