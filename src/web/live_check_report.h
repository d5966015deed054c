#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "web/robots_fetch.h"

// What "Compare with Live Site" shows once the fetch has ended: why it failed, or where the live
// file was found, whether it was cut as crawlers cut it, and its differences from the document's
// robots.txt (documentText, as the program would upload it).
std::vector<std::string> LiveCheckReport(const Result<FetchedRobots>& fetched,
                                         std::string_view documentText);
