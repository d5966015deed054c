// INI files: any bytes parse without a crash; every value read from them, written to a new file
// and read back, is the value read first; both flush modes write the same bytes.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/atomic_file.h"
#include "platform/ini_file.h"

namespace {

struct Value {
    std::string section;
    std::string key;
    std::string value;  // as GetString gives it
    std::string cut;    // read into a 600-character buffer
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source = fuzz::WriteScratch(
        "source.ini", std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<Value> values;
    {
        IniFile ini(source);
        for (const std::string& section : ini.SectionNames()) {
            std::vector<std::string> keys;
            const bool found = ini.VisitSection(section, [&](const IniFile::Line& line) {
                if (!line.raw) keys.emplace_back(line.key);
            });
            FUZZ_CHECK(found);
            for (const std::string& key : keys) {
                Value v{section, key, ini.GetString(section, key),
                        ini.GetString(section, key, {}, 600)};
                FUZZ_CHECK(v.cut.size() <= 599);
                FUZZ_CHECK(v.value.starts_with(v.cut));
                ini.GetInt(section, key, -1);
                values.push_back(std::move(v));
            }
        }
    }

    fuzz::RemoveScratch("whole.ini");
    fuzz::RemoveScratch("tail.ini");
    {
        IniFile whole(fuzz::ScratchDir() + "whole.ini");
        IniFile tail(fuzz::ScratchDir() + "tail.ini", IniFile::FlushMode::RewriteTail);
        for (const Value& v : values) {
            whole.WriteString(v.section, v.key, v.value);
            tail.WriteString(v.section, v.key, v.value);
            // A section flushed in the middle is rewritten in place by the tail writer.
            if (v.value.size() % 7 == 0) tail.Flush();
        }
    }
    std::string wholeText;
    std::string tailText;
    ReadWholeFile(fuzz::ScratchDir() + "whole.ini", wholeText);
    ReadWholeFile(fuzz::ScratchDir() + "tail.ini", tailText);
    FUZZ_CHECK(wholeText == tailText);

    IniFile reread(fuzz::ScratchDir() + "whole.ini");
    for (const Value& v : values) {
        // A key given twice in a section: the first one is the one read, in both files.
        FUZZ_CHECK(reread.GetString(v.section, v.key) == v.value);
        FUZZ_CHECK(reread.GetString(v.section, v.key, {}, 600) == v.cut);
    }
    return 0;
}
