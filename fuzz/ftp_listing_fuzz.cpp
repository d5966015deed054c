// FTP directory listings (MLSD and LIST): any bytes parse without a crash; every line is read on
// its own, so a listing given twice gives its entries twice; no name holds a line break; and an
// MLSD listing written back from the entries reads back as the same names and kinds.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "remote/ftp_listing_parser.h"

namespace {

bool SameEntry(const FtpListEntry& a, const FtpListEntry& b) {
    return a.name == b.name && a.isDirectory == b.isDirectory && a.isLink == b.isLink &&
           a.isDots == b.isDots && a.linkTarget == b.linkTarget;
}

void CheckLineByLine(std::string_view input, std::vector<FtpListEntry> (*parse)(std::string_view)) {
    const std::vector<FtpListEntry> once = parse(input);
    for (const FtpListEntry& entry : once) {
        FUZZ_CHECK(!entry.name.empty());
        FUZZ_CHECK(entry.name.find('\n') == std::string::npos);
    }
    std::string twice(input);
    if (!input.empty() && input.back() != '\n') twice += '\n';
    twice += input;
    const std::vector<FtpListEntry> doubled = parse(twice);
    FUZZ_CHECK(doubled.size() == once.size() * 2);
    for (size_t i = 0; i < once.size(); ++i) {
        FUZZ_CHECK(SameEntry(doubled[i], once[i]));
        FUZZ_CHECK(SameEntry(doubled[i + once.size()], once[i]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckLineByLine(input, &ParseListListing);
    CheckLineByLine(input, &ParseMlsdListing);

    const std::vector<FtpListEntry> entries = ParseMlsdListing(input);
    std::string written;
    for (const FtpListEntry& entry : entries) {
        const char* type = entry.isDots ? "cdir" : entry.isDirectory ? "dir" : "file";
        written += std::string("type=") + type + ";size=1; " + entry.name + "\r\n";
    }
    const std::vector<FtpListEntry> reread = ParseMlsdListing(written);
    FUZZ_CHECK(reread.size() == entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        FUZZ_CHECK(reread[i].name == entries[i].name);
        FUZZ_CHECK(reread[i].isDots == entries[i].isDots);
        if (!entries[i].isDots) FUZZ_CHECK(reread[i].isDirectory == entries[i].isDirectory);
    }
    return 0;
}
