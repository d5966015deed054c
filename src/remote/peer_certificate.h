#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A server's TLS certificate as its handshake showed it: what the user is shown of it, its
// public-key pin, and why the check against the trusted authorities and the host name failed.
class CPeerCertificate final {
public:
    // Null when der holds no certificate. verifyError is the first error of the check by the
    // trusted authorities (an OpenSSL X509_V_ERR code; 0 when that check passed or never ran).
    static std::optional<CPeerCertificate> FromDer(std::string_view der, int verifyError = 0);

    const std::string& Subject() const { return m_strSubject; }
    const std::string& Issuer() const { return m_strIssuer; }
    // "2026-12-16 19:47:34 UTC"
    const std::string& ValidFrom() const { return m_strValidFrom; }
    const std::string& ValidUntil() const { return m_strValidUntil; }
    // SHA-256 of the certificate's DER bytes, upper-case hex pairs joined by colons.
    const std::string& Fingerprint() const { return m_strFingerprint; }
    // "sha256//" and the Base64 of the SHA-256 of the public key (its SubjectPublicKeyInfo).
    const std::string& PublicKeyPin() const { return m_strPin; }
    int VerifyError() const { return m_nVerifyError; }
    const std::string& Der() const { return m_der; }

    // Why the certificate is not to be trusted for host, one sentence each: the failed check
    // first, then every other fault that can be seen without the authorities (the dates, the
    // host name). Empty when nothing is wrong.
    std::vector<std::string> Problems(const std::string& host) const;

private:
    CPeerCertificate() = default;

    std::string m_der;
    int m_nVerifyError = 0;
    std::string m_strSubject;
    std::string m_strIssuer;
    std::string m_strValidFrom;
    std::string m_strValidUntil;
    std::string m_strFingerprint;
    std::string m_strPin;
};
