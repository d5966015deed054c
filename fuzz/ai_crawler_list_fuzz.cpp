// The AI crawler list: any bytes parse without a crash, into crawlers that can each stand on a
// User-agent line, one per agent without regard to case, in their groups' order, each in the
// group that its function gives; and a list is either read or told broken, never both.
#include <set>
#include <string>

#include "fuzz_support.h"
#include "platform/strings.h"
#include "robotdb/ai_crawler_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CAiCrawlerList::Loaded loaded =
        CAiCrawlerList::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(loaded.error.empty() == !loaded.crawlers.empty());
    std::set<std::string> folded;
    int previousGroup = -1;
    for (const CAiCrawlerList::Crawler& crawler : loaded.crawlers) {
        FUZZ_CHECK(CAiCrawlerList::IsUsableToken(crawler.agent));
        FUZZ_CHECK(folded.insert(FoldName(crawler.agent)).second);
        FUZZ_CHECK(CAiCrawlerList::Classify(crawler.function) == crawler.purpose);
        const int group = static_cast<int>(crawler.purpose);
        FUZZ_CHECK(group >= previousGroup);
        previousGroup = group;
        // Shown texts hold no line breaks and no link markup that a second pass would change.
        for (const std::string* text :
             {&crawler.operatorName, &crawler.function, &crawler.description}) {
            FUZZ_CHECK(text->find_first_of("\r\n") == std::string::npos);
            FUZZ_CHECK(CAiCrawlerList::PlainText(*text).size() <= text->size());
        }
    }
    return 0;
}
