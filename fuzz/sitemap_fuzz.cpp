// Sitemap parser: the input is one sitemap file (XML, a sitemap index, gzip of either, or a list
// of addresses). Read whole and read in pieces of every size the first byte chooses, it gives
// the same kind, the same addresses and the same fault; every address is trimmed and not empty,
// and the limits hold.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/strings.h"
#include "web/sitemap_parser.h"

namespace {

constexpr size_t kMaxEntries = 1000;
constexpr uint64_t kMaxBytes = 1024 * 1024;

struct Reading {
    CSitemapParser::Kind kind = CSitemapParser::Kind::Unknown;
    std::vector<std::string> entries;
    std::string error;
    bool tooMany = false;
    bool tooLarge = false;
};

Reading Read(std::string_view bytes, size_t piece) {
    CSitemapParser parser(kMaxEntries, kMaxBytes);
    Reading reading;
    bool more = true;
    for (size_t at = 0; more && at < bytes.size(); at += piece) {
        more = parser.Feed(bytes.substr(at, piece));
        for (std::string& entry : parser.Entries()) reading.entries.push_back(std::move(entry));
        parser.Entries().clear();
    }
    if (more) parser.Finish();
    for (std::string& entry : parser.Entries()) reading.entries.push_back(std::move(entry));
    reading.kind = parser.FileKind();
    reading.error = parser.Error();
    reading.tooMany = parser.TooManyEntries();
    reading.tooLarge = parser.TooLarge();
    FUZZ_CHECK(parser.EntryCount() == reading.entries.size());
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Reading whole = Read(bytes, bytes.size() + 1);
    FUZZ_CHECK(whole.entries.size() <= kMaxEntries);
    for (const std::string& entry : whole.entries) {
        FUZZ_CHECK(!entry.empty());
        FUZZ_CHECK(TrimView(entry) == entry);
    }
    const size_t piece = size == 0 ? 1 : 1 + data[0] % 64;
    const Reading pieces = Read(bytes, piece);
    FUZZ_CHECK(pieces.kind == whole.kind);
    FUZZ_CHECK(pieces.entries == whole.entries);
    FUZZ_CHECK(pieces.error.empty() == whole.error.empty());
    FUZZ_CHECK(pieces.tooMany == whole.tooMany);
    FUZZ_CHECK(pieces.tooLarge == whole.tooLarge);
    return 0;
}
