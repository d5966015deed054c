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

}  // namespace
