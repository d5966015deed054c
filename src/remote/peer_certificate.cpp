/*
 * Turns a server's DER certificate into what the user is shown before trusting it: subject and
 * issuer, validity dates, a SHA-256 fingerprint and a pin of the public key. FromDer keeps the DER
 * and the TLS check's error code. Problems later parses the DER again to add date and host faults
 * the check did not report. Every parse goes through Parse, which refuses trailing bytes, and
 * X509Ptr frees each parsed certificate.
 */
#include "remote/peer_certificate.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <memory>

namespace {

struct X509Free {
    void operator()(X509* cert) const { X509_free(cert); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

X509Ptr Parse(std::string_view der) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
    // d2i_X509 advances bytes past what it read, which is how the end of the certificate is found.
    X509* cert = d2i_X509(nullptr, &bytes, static_cast<long>(der.size()));
    // Bytes after the certificate would make two different inputs look like one certificate.
    if (cert && bytes != reinterpret_cast<const unsigned char*>(der.data()) + der.size()) {
        X509_free(cert);
        return nullptr;
    }
    return X509Ptr(cert);
}

std::string NameText(const X509_NAME* name) {
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio) return {};
    // One line, "CN=..., O=...": UTF-8 stays readable, control characters are escaped so that
    // a name cannot fake a line of the question.
    X509_NAME_print_ex(bio, name, 0, XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB & ~XN_FLAG_SPC_EQ);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // A negative size counts as empty. The text is copied out before BIO_free, since data points
    // into the BIO's memory.
    std::string text(data, static_cast<size_t>(size > 0 ? size : 0));
    BIO_free(bio);
    return text;
}

std::string TimeText(const ASN1_TIME* time) {
    std::tm tm{};
    if (!time || ASN1_TIME_to_tm(time, &tm) != 1) return "(unreadable)";
    char text[32];
    // ASN1_TIME_to_tm gives UTC, hence the fixed suffix. The result is 23 characters, which fits
    // the 32-byte buffer.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return text;
}

std::string HexPairs(const unsigned char* bytes, unsigned length) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned i = 0; i < length; ++i) {
        // Each byte becomes two upper-case hex digits, separated by colons; for example, 0x0A and
        // 0xFF give "0A:FF".
        if (i) text += ':';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 15];
    }
    return text;
}

std::string PinOf(X509* cert) {
    unsigned char* spki = nullptr;
    // Encodes only the subject public key info, which i2d allocates into spki and which is freed
    // below. Because the pin hashes the public key rather than the whole certificate, a reissued
    // certificate with the same key keeps its pin.
    const int length = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(cert), &spki);
    if (length <= 0) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned digestLength = 0;
    const bool hashed =
        EVP_Digest(spki, static_cast<size_t>(length), digest, &digestLength, EVP_sha256(), nullptr);
    OPENSSL_free(spki);
    if (!hashed) return {};
    // Base64 needs 4 characters per 3 bytes, rounded up, plus the NUL that EVP_EncodeBlock writes.
    // For a 32-byte digest that is 4 × 11 + 1 = 45.
    std::string base64(4 * ((digestLength + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), digest,
                                        static_cast<int>(digestLength));
    // EVP_EncodeBlock returns the length without the NUL.
    base64.resize(static_cast<size_t>(written));
    return "sha256//" + base64;
}

// The host without the brackets of an IPv6 address.
std::string BareHost(const std::string& host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        return host.substr(1, host.size() - 2);
    return host;
}

bool MatchesHost(X509* cert, const std::string& host) {
    const std::string bare = BareHost(host);
    // An address is matched against the certificate's addresses, a name against its names.
    ASN1_OCTET_STRING* address = a2i_IPADDRESS(bare.c_str());
    if (address) {
        ASN1_OCTET_STRING_free(address);
        return X509_check_ip_asc(cert, bare.c_str(), 0) == 1;
    }
    // With flags 0, OpenSSL's default name matching applies.
    return X509_check_host(cert, bare.data(), bare.size(), 0, nullptr) == 1;
}

bool IsDateError(int error) {
    return error == X509_V_ERR_CERT_HAS_EXPIRED || error == X509_V_ERR_CERT_NOT_YET_VALID;
}

bool IsHostError(int error) {
    return error == X509_V_ERR_HOSTNAME_MISMATCH || error == X509_V_ERR_IP_ADDRESS_MISMATCH;
}

std::string NotForHost(const std::string& host) {
    return "The certificate was not issued for " + host + ".";
}

// Turns an OpenSSL verification code into a sentence for the user; codes not listed fall back to
// OpenSSL's own error text.
std::string VerifyErrorText(int error, const std::string& host) {
    switch (error) {
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
            return "The certificate is self-signed: no trusted authority vouches for it.";
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
        case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
            return "The certificate was not issued by an authority that this computer trusts.";
        case X509_V_ERR_CERT_HAS_EXPIRED:
            return "The certificate has expired.";
        case X509_V_ERR_CERT_NOT_YET_VALID:
            return "The certificate is not valid yet.";
        case X509_V_ERR_HOSTNAME_MISMATCH:
        case X509_V_ERR_IP_ADDRESS_MISMATCH:
            return NotForHost(host);
        case X509_V_ERR_CERT_REVOKED:
            return "The certificate has been revoked.";
        default:
            return std::string("The certificate failed the check: ") +
                   X509_verify_cert_error_string(error) + ".";
    }
}

}  // namespace

std::optional<CPeerCertificate> CPeerCertificate::FromDer(std::string_view der, int verifyError) {
    const X509Ptr cert = Parse(der);
    // Anything other than exactly one certificate gives no object.
    if (!cert) return std::nullopt;
    CPeerCertificate result;
    // The DER is kept so Problems can parse it again; the parsed X509 is freed when cert goes out
    // of scope.
    result.m_der.assign(der);
    result.m_nVerifyError = verifyError;
    result.m_strSubject = NameText(X509_get_subject_name(cert.get()));
    result.m_strIssuer = NameText(X509_get_issuer_name(cert.get()));
    result.m_strValidFrom = TimeText(X509_get0_notBefore(cert.get()));
    result.m_strValidUntil = TimeText(X509_get0_notAfter(cert.get()));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (X509_digest(cert.get(), EVP_sha256(), digest, &length))
        result.m_strFingerprint = HexPairs(digest, length);
    result.m_strPin = PinOf(cert.get());
    // Without both a fingerprint and a pin the certificate could not be recognised again, so no
    // object is returned.
    if (result.m_strFingerprint.empty() || result.m_strPin.empty()) return std::nullopt;
    return result;
}

std::vector<std::string> CPeerCertificate::Problems(const std::string& host) const {
    std::vector<std::string> problems;
    // The check's own error, if there is one, comes first.
    if (m_nVerifyError != X509_V_OK) problems.push_back(VerifyErrorText(m_nVerifyError, host));
    const X509Ptr cert = Parse(m_der);
    // If the DER no longer parses, only the check's error is listed.
    if (!cert) return problems;
    // The check stops at its first fault; the others are worth knowing before trusting.
    if (!IsDateError(m_nVerifyError)) {
        // Skipped when the check already reported a date error. Expiry is tested before the start
        // date, so at most one date problem is added; a result below zero means the time is in the
        // past.
        if (X509_cmp_current_time(X509_get0_notAfter(cert.get())) < 0)
            problems.push_back(VerifyErrorText(X509_V_ERR_CERT_HAS_EXPIRED, host));
        else if (X509_cmp_current_time(X509_get0_notBefore(cert.get())) > 0)
            problems.push_back(VerifyErrorText(X509_V_ERR_CERT_NOT_YET_VALID, host));
    }
    // Skipped when the check already reported a host mismatch, so that sentence is not listed
    // twice. For example, a self-signed certificate for another name yields two problems.
    if (!IsHostError(m_nVerifyError) && !MatchesHost(cert.get(), host))
        problems.push_back(NotForHost(host));
    return problems;
}
