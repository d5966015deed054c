// Server certificates (DER bytes as a TLS handshake brings them): any bytes are read without a
// crash; an accepted certificate is shown as one line per field, whatever its names hold, and
// has a fingerprint and a pin of the one form each.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "remote/peer_certificate.h"

namespace {

bool OneLine(const std::string& text) {
    return text.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::optional<CPeerCertificate> certificate = CPeerCertificate::FromDer(input, 18);
    if (!certificate) return 0;
    FUZZ_CHECK(certificate->Der() == input);
    FUZZ_CHECK(certificate->Fingerprint().size() == 32 * 3 - 1);
    FUZZ_CHECK(certificate->PublicKeyPin().starts_with("sha256//"));
    FUZZ_CHECK(certificate->PublicKeyPin().size() == 8 + 44);
    for (const std::string* field : {&certificate->Subject(), &certificate->Issuer(),
                                     &certificate->ValidFrom(), &certificate->ValidUntil()})
        FUZZ_CHECK(OneLine(*field));
    for (const char* host : {"127.0.0.1", "ftp.example.test", "[::1]"}) {
        const std::vector<std::string> problems = certificate->Problems(host);
        FUZZ_CHECK(!problems.empty() && problems.size() <= 3);
    }
    return 0;
}
