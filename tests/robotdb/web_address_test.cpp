#include "robotdb/web_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(WebAddressToOpen, OpensOnlyWebAddresses) {
    const struct {
        const char* site;
        std::optional<std::string> opened;
    } cases[] = {
        {"http://www.example.com/bot.html", "http://www.example.com/bot.html"},
        {"HTTPS://crawler.example", "HTTPS://crawler.example"},
        {"  https://crawler.example/about  ", "https://crawler.example/about"},
        {"http://localhost:8080/", "http://localhost:8080/"},
        {"www.example.com", "http://www.example.com"},
        {"www.example.com/robots/info?id=3#top", "http://www.example.com/robots/info?id=3#top"},
        {"crawler.example:8080/about", "http://crawler.example:8080/about"},
        // Local files, other schemes and program names never reach the shell.
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"http://", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"FILE:///usr/bin/xterm", std::nullopt},
        {"/usr/bin/xterm", std::nullopt},
        {"~/bin/run.sh", std::nullopt},
        {"./run.sh", std::nullopt},
        {"..\\run.exe", std::nullopt},
        {"C:\\Windows\\notepad.exe", std::nullopt},
        {"xterm", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"mailto:bots@example.com", std::nullopt},
        {"smb://server/share", std::nullopt},
        {"\\\\server\\share\\run.exe", std::nullopt},
        {"www.example.com\\run.exe", std::nullopt},
        {".example.com", std::nullopt},
        {"www.example.com:", std::nullopt},
        {"www.example.com -e xterm", std::nullopt},
        {"http://www.example.com/\n--new-window", std::nullopt},
    };
    // Each case passes its site text as the failure message, so a failing case names itself.
    for (const auto& c : cases) EXPECT_EQ(WebAddressToOpen(c.site), c.opened) << c.site;
}

}  // namespace
