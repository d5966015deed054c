/*
 * Tests CTrustedCertificates, which holds certificate pins per host and port. Pins trusted always
 * are written to the settings under "TrustedCertificates" with the key "host:port", while run-only
 * pins live in memory and take the place of kept ones. Host names match without regard to case,
 * and each port counts separately. Kept values that are not a single pin are ignored, and without
 * settings the store still works in memory.
 */
#include "remote/trusted_certificates.h"

#include <gtest/gtest.h>

#include "sandbox.h"
#include "settings/vantor_settings.h"

namespace {

// Only the pin shape matters here; the two values differ so that a test can tell which one PinOf
// returned.
const std::string kPin = "sha256//PV3UCtl1pUubcStSVBRxdHbQ9ypyutkdISSzDxmiBGA=";
const std::string kOtherPin = "sha256//AAAACtl1pUubcStSVBRxdHbQ9ypyutkdISSzDxmiBGA=";

class TrustedCertificatesTest : public ::testing::Test {
protected:
    Sandbox sandbox;
    VantorSettings settings = sandbox.Settings();
    // The store underneath, as the settings file holds it.
    UserSettings store = sandbox.Settings();
};

TEST_F(TrustedCertificatesTest, AlwaysTrustedPinsOutliveTheRunAndOthersDoNot) {
    {
        // The scope ends this instance, so nextRun sees only what was written to the settings.
        CTrustedCertificates trusted(&settings);
        trusted.Trust("ftp.example.test", 21, kPin, true);
        trusted.Trust("other.example.test", 21, kOtherPin, false);
        EXPECT_EQ(trusted.PinOf("ftp.example.test", 21), kPin);
        EXPECT_EQ(trusted.PinOf("other.example.test", 21), kOtherPin);
    }
    CTrustedCertificates nextRun(&settings);
    EXPECT_EQ(nextRun.PinOf("ftp.example.test", 21), kPin);
    EXPECT_EQ(nextRun.PinOf("FTP.Example.Test", 21), kPin);
    EXPECT_EQ(nextRun.PinOf("ftp.example.test", 2121), "") << "each port is a server of its own";
    EXPECT_EQ(nextRun.PinOf("other.example.test", 21), "");
    EXPECT_EQ(store.GetString("TrustedCertificates", "ftp.example.test:21"), kPin);

    // A certificate trusted for this run only takes the place of the kept one until the end.
    nextRun.Trust("ftp.example.test", 21, kOtherPin, false);
    EXPECT_EQ(nextRun.PinOf("ftp.example.test", 21), kOtherPin);
    // A fresh instance still reads the kept pin, showing that the run-only pin was never written.
    EXPECT_EQ(CTrustedCertificates(&settings).PinOf("ftp.example.test", 21), kPin);

    // Forget removes both the run-only pin and the kept one.
    nextRun.Forget("ftp.example.test", 21);
    EXPECT_EQ(nextRun.PinOf("ftp.example.test", 21), "");
    EXPECT_EQ(CTrustedCertificates(&settings).PinOf("ftp.example.test", 21), "");
}

TEST_F(TrustedCertificatesTest, AKeptValueThatIsNoPinIsIgnored) {
    // These are rejected: a value without the prefix, two pins joined, and a pin followed by CRLF
    // and a command.
    for (const std::string value : {"abc", "sha256//x;sha256//y", "sha256//x\r\nUSER"}) {
        store.WriteString("TrustedCertificates", "ftp.example.test:21", value);
        EXPECT_EQ(CTrustedCertificates(&settings).PinOf("ftp.example.test", 21), "") << value;
    }
    CTrustedCertificates withoutSettings(nullptr);
    withoutSettings.Trust("ftp.example.test", 21, kPin, true);
    EXPECT_EQ(withoutSettings.PinOf("ftp.example.test", 21), kPin);
}

}  // namespace
