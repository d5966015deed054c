// known_hosts files: any bytes parse without a crash; every line is read on its own, so a text
// given twice gives its entries twice; a line written for an entry's key reads back as that key;
// and a check against any host gives one of the verdicts without a crash.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "remote/known_hosts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<CKnownHosts::Entry> once = CKnownHosts::Parse(input);
    std::string twice(input);
    if (!input.empty() && input.back() != '\n') twice += '\n';
    twice += input;
    FUZZ_CHECK(CKnownHosts::Parse(twice).size() == once.size() * 2);

    for (const CKnownHosts::Entry& entry : once) {
        FUZZ_CHECK(!entry.type.empty());
        FUZZ_CHECK(!entry.patterns.empty() || !entry.hash.empty());
        const std::string line = CKnownHosts::LineFor("host.test", 2222, entry.type, entry.blob);
        const std::vector<CKnownHosts::Entry> reread = CKnownHosts::Parse(line);
        FUZZ_CHECK(reread.size() == 1);
        FUZZ_CHECK(reread[0].blob == entry.blob);
        FUZZ_CHECK(CKnownHosts::Check(reread, "host.test", 2222, entry.type, entry.blob) ==
                   CKnownHosts::Verdict::kKnown);
        (void)CKnownHosts::Check(once, "host.test", 22, entry.type, entry.blob);
        (void)CKnownHosts::Fingerprint(entry.blob);
        (void)CKnownHosts::TypeOf(entry.blob);
    }
    return 0;
}
