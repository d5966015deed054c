// Live check: the input, cut at NUL bytes, is a live robots.txt, the document's, and addresses
// (as typed, or as a redirect names them). A file always matches itself, the comparison says the
// same both ways round, and an accepted address names an http or https site whose robots.txt
// address reads back as the same site.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "web/robots_comparison.h"
#include "web/site_origin.h"

namespace {

size_t LinesOnlyLive(const RobotsComparison& comparison) {
    size_t count = comparison.siteLinesOnlyLive.size();
    for (const RobotsComparison::Section& section : comparison.sections)
        count += section.onlyLive.size();
    return count;
}

size_t LinesOnlyDocument(const RobotsComparison& comparison) {
    size_t count = comparison.siteLinesOnlyDocument.size();
    for (const RobotsComparison::Section& section : comparison.sections)
        count += section.onlyDocument.size();
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string_view> parts =
        fuzz::SplitAtNul(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string_view live = parts.empty() ? std::string_view() : parts[0];
    const std::string_view document = parts.size() > 1 ? parts[1] : std::string_view();

    FUZZ_CHECK(CompareRobots(live, live).Matches());
    const RobotsComparison forth = CompareRobots(live, document);
    const RobotsComparison back = CompareRobots(document, live);
    FUZZ_CHECK(forth.Matches() == back.Matches());
    if (!forth.cut && !back.cut) {
        FUZZ_CHECK(forth.sections.size() == back.sections.size());
        FUZZ_CHECK(LinesOnlyLive(forth) == LinesOnlyDocument(back));
        FUZZ_CHECK(LinesOnlyDocument(forth) == LinesOnlyLive(back));
    }
    FUZZ_CHECK(!forth.ReportLines().empty());

    for (const std::string_view address : parts) {
        const Result<SiteOrigin> origin = ParseSiteAddress(address);
        if (!origin) {
            FUZZ_CHECK(!origin.status().text().empty());
            continue;
        }
        FUZZ_CHECK(origin->scheme == "http" || origin->scheme == "https");
        FUZZ_CHECK(!origin->host.empty());
        FUZZ_CHECK(IsSameSite(*origin, *origin));
        const Result<SiteOrigin> again = ParseSiteAddress(origin->RobotsUrl());
        FUZZ_CHECK(again && again->Text() == origin->Text());
    }
    return 0;
}
