#include "platform/strings.h"

#include <gtest/gtest.h>

namespace {

TEST(Strings, TrimFoldAndCut) {
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_TRUE(EqualsNoCase("ExampleBot", "examplebot"));
    EXPECT_FALSE(EqualsNoCase("ExampleBot", "ExampleBot2"));
    EXPECT_TRUE(EqualsNoCase("\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9")) << "ÉTÉ and été";
    EXPECT_EQ(CutToLength("abc", 5), "abc");
    EXPECT_EQ(CutToLength("abcdef", 3), "abc");
}

TEST(CutToLength, UtfEightKeepsWholeCharactersOlderTextKeepsItsBytes) {
    const struct {
        std::string text;
        size_t max;
        std::string cut;
    } cases[] = {
        {"/short", 599, "/short"},
        {"/" + std::string(700, 'a'), 599, "/" + std::string(598, 'a')},
        // "é" is two bytes in UTF-8: a cut inside it steps back before it.
        {"ab\xC3\xA9", 3, "ab"},
        {"ab\xC3\xA9", 4, "ab\xC3\xA9"},
        // Windows-1252 text (0xB0 is the degree sign) is not UTF-8: its bytes are characters.
        {"/" + std::string(700, '\xB0'), 599, "/" + std::string(598, '\xB0')},
        {"ab\xB0\xB0", 3, "ab\xB0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CutToLength(c.text, c.max), c.cut) << c.text.substr(0, 20);
        EXPECT_EQ(CutView(c.text, c.max), c.cut) << c.text.substr(0, 20);
    }
}

TEST(EqualsNoCase, AsciiQuicklyAndUnicodeByFolding) {
    EXPECT_TRUE(EqualsNoCase("ExampleBot", "EXAMPLEBOT"));
    EXPECT_FALSE(EqualsNoCase("ExampleBot", "ExampleBo"));
    EXPECT_FALSE(EqualsNoCase("ExampleBot", "ExampleBox"));
    EXPECT_TRUE(EqualsNoCase("Bücher", "BÜCHER"));
    EXPECT_FALSE(EqualsNoCase("Bücher", "Bucher"));
    EXPECT_TRUE(EqualsNoCase("", ""));
}

// Names are compared and hashed several bytes at a time: every byte value, at every position of
// names of every length up to three words, must compare as a byte-by-byte ASCII fold does, and
// names that compare equal must hash alike.
TEST(EqualsNoCase, EveryByteAtEveryPositionFoldsLikeOneByteAtATime) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    const NoCaseHash hash;
    for (size_t length = 1; length <= 24; ++length) {
        const std::string base(length, 'q');
        for (size_t at = 0; at < length; ++at) {
            for (int byte = 0; byte < 0x80; ++byte) {
                std::string a = base;
                a[at] = static_cast<char>(byte);
                for (const char other : {'@', 'A', 'Z', '[', '`', 'a', 'z', '{', 'Q', 'q'}) {
                    std::string b = base;
                    b[at] = other;
                    const bool same = fold(a[at]) == fold(other);
                    ASSERT_EQ(EqualsNoCase(a, b), same) << length << " " << at << " " << byte;
                    if (same) {
                        ASSERT_EQ(hash(a), hash(b)) << length << " " << at << " " << byte;
                    }
                }
            }
            // A byte of 0x80 or more is never an ASCII letter, whatever its low bits say.
            std::string high = base;
            high[at] = static_cast<char>(0xC1);  // 'A' with the top bit set
            std::string letter = base;
            letter[at] = 'a';
            EXPECT_FALSE(EqualsNoCase(high, letter)) << length << " " << at;
        }
    }
    EXPECT_FALSE(EqualsNoCase("ExampleCrawler-1", "ExampleCrawler-10"));
    EXPECT_EQ(hash("\xC3\x89T\xC3\x89-Crawler-Long"), hash("\xC3\xA9t\xC3\xA9-crawler-long"));
}

TEST(EscapeControls, EveryControlCharacterIsShownAsItsCode) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"plain /path?q=1", "plain /path?q=1"},
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
        {"a\tb\r\nc", "a\\x09b\\x0d\\x0ac"},
        {std::string_view("nul\0x", 5), "nul\\x00x"},
        {"del\x7f", "del\\x7f"},
        {"csi\xc2\x9b" "2J", "csi\\x9b2J"},  // a C1 control in UTF-8
        {"caf\xc3\xa9 \xc2\xa0", "caf\xc3\xa9 \xc2\xa0"},  // letters and a no-break space stay
        {"lone \xc2", "lone \xc2"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(EscapeControls(text), shown) << shown;
}

}  // namespace
