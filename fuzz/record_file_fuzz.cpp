// Record files: any bytes load without a crash; every record that is selected and stored again,
// saved and loaded, reads back as the same fields, and no record is lost or split.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/multiline_codec.h"
#include "platform/strings.h"
#include "robotdb/record_file.h"

namespace {

bool SameFields(const RobotRecord& a, const RobotRecord& b) {
    // The line is trimmed when it is read, so the web site at its end loses its blanks.
    return a.Name == b.Name && a.UserAgent == b.UserAgent && a.Purpose == b.Purpose &&
           a.Owner == b.Owner && TrimView(a.WebSite) == TrimView(b.WebSite) &&
           DecodeMultiline(EncodeMultiline(a.Description)) ==
               DecodeMultiline(EncodeMultiline(b.Description));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source = fuzz::WriteScratch(
        "source.rdb", std::string_view(reinterpret_cast<const char*>(data), size));
    CRecordFile loaded;
    const int count = loaded.Load(source);
    FUZZ_CHECK(count == loaded.GetUpperBound() + 1);

    fuzz::RemoveScratch("copy.rdb");
    std::vector<RobotRecord> stored;
    {
        CRecordFile copy;
        copy.Load(fuzz::ScratchDir() + "copy.rdb");
        for (int i = 0; i < count; ++i) {
            FUZZ_CHECK(loaded.SelectRecord(i) == i);
            const int found = loaded.FindByUserAgent(loaded.UserAgent);
            FUZZ_CHECK(found <= i);
            copy.SetFields(loaded.Fields());
            // A record from a file can always be stored again.
            FUZZ_CHECK(copy.StoreRecord(-1) == static_cast<int>(stored.size()));
            stored.push_back(loaded.Fields());
        }
    }  // the copy writes itself back here

    CRecordFile reread;
    FUZZ_CHECK(reread.Load(fuzz::ScratchDir() + "copy.rdb") == static_cast<int>(stored.size()));
    for (size_t i = 0; i < stored.size(); ++i) {
        FUZZ_CHECK(reread.SelectRecord(static_cast<int>(i)) == static_cast<int>(i));
        FUZZ_CHECK(SameFields(reread.Fields(), stored[i]));
    }
    return 0;
}
