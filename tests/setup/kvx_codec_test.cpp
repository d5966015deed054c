/*
 * Tests the kvx instruction codec. A stored line is either a hash line kept as plain text, or
 * blank-separated decimal numbers, each one a byte multiplied by kEncodingFactor. Decoding divides
 * each number, keeps the low byte and stops the line at a zero. Stored lines longer than one piece
 * are decoded in pieces of 1999 characters. Encoding writes CRLF line ends and refuses text it
 * could not read back.
 */
#include "setup/kvx_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

using kvx::kEncodingFactor;

// The stored number of a character.
std::string N(unsigned char c) {
    // The number the encoder writes for one byte. Building inputs from it keeps the decoder tests
    // independent of the factor's actual value.
    return std::to_string(c * kEncodingFactor);
}

// Integer division drops any remainder, so 'A' times the factor plus factor minus 1 still gives
// "A". Only the low eight bits of the quotient are kept. The first zero quotient ends the line and
// drops everything after it. A leading sign is not a digit, so that token reads as zero. A number
// too large for 64 bits saturates at the largest value rather than wrapping.
TEST(KvxDecoder, StoredLinesDecodeByTheirNumbers) {
    struct Case {
        const char* name;
        std::string stored;
        std::string plain;
    };
    const std::string a = N('A'), b = N('B');
    const Case cases[] = {
        {"numbers", a + " " + b, "AB"},
        {"a hash line stays plain", "#" + a + " " + b, "#" + a + " " + b},
        {"no numbers", "", ""},
        {"the fraction is dropped", std::to_string('A' * kEncodingFactor + kEncodingFactor - 1),
         "A"},
        {"only the low byte counts", std::to_string(('A' + 256) * kEncodingFactor), "A"},
        {"a zero ends the line", a + " 0 " + b, "A"},
        {"a quotient of zero ends it", std::to_string(kEncodingFactor - 1) + " " + a, ""},
        {"a low byte of zero ends it", a + " " + std::to_string(256 * kEncodingFactor) + " " + b,
         "A"},
        {"a token reads up to its first non-digit", a + "x7 " + b + "\t" + a, "AB"},
        {"a token without digits is zero", a + " x " + b, "A"},
        {"a sign is no digit", "-" + a, ""},
        {"runs of blanks separate like one", "  " + a + "   " + b + " ", "AB"},
        {"bytes above 127 come back", N(0xC3) + " " + N(0xA9), "\xC3\xA9"},
        {"a huge number does not wrap into a small one", "99999999999999999999999999",
         std::string(1, static_cast<char>(((~0ULL) / kEncodingFactor) & 0xFF))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The decoder ends every decoded line with a line feed, so one is appended to both sides.
        EXPECT_EQ(kvx::DecodeInstructionText(c.stored + "\n"), c.plain + "\n");
    }
}

// Lines split at LF, and a CR just before the LF is dropped. Each 1999-character piece decodes on
// its own, so a piece may be a hash line. With 1998 blanks and then "1", the lone 1 divides to
// zero and ends the first piece empty; the next piece then decodes to "A".
TEST(KvxDecoder, FilesSplitIntoLinesAndLongLinesIntoPiecesOf1999) {
    struct Case {
        const char* name;
        std::string stored;
        std::string plain;
    };
    const std::string a = N('A');
    const std::string blanks(1999, ' ');
    const Case cases[] = {
        {"empty file", "", ""},
        {"CR LF and LF", "#one\r\n" + a + "\n#three\r\n", "#one\nA\n#three\n"},
        {"a last line without line feed", "#one\n" + a, "#one\nA\n"},
        {"empty lines stay", "\n\r\n#x\n", "\n\n#x\n"},
        {"a CR inside a line is kept", "#a\rb\n", "#a\rb\n"},
        {"a line of 1999 is one piece", std::string(1998, ' ') + "#", "\n"},
        {"the 2000th character starts a new line", blanks + a, "\nA\n"},
        {"a piece may start with a hash", blanks + "#plain", "\n#plain\n"},
        {"a hash line longer than a piece goes on as numbers", "#" + blanks + a,
         "#" + blanks.substr(1) + "\nA\n"},
        {"a number cut at a piece's end is two numbers", std::string(1998, ' ') + "1" + a, "\nA\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kvx::DecodeInstructionText(c.stored), c.plain);
    }
}

// Comparing through SplitLines ignores the difference between LF and CRLF line ends.
TEST(KvxEncoder, DecodingAnEncodedFileGivesItBackLineForLine) {
    const std::string longest(500, '~');  // 500 three-digit numbers and their blanks: 1999
    const std::vector<std::string> files = {
        "",
        "[Product Info]\r\nProduct=Widget\r\nInstaller=widget.msi\r\n",
        "# made by hand\n[Product Info]\nTitle=Widget Setup\n\n[Launch Error]\ntitle=Oops\n"
        "icon=4\n<body>\nIt went wrong.\n</body>\n",
        "no line feed at the end",
        "\n\n\n",
        "#only comments\n#and more\n",
        "Caf\xC3\xA9 \xE2\x82\xAC and Windows-1252 \xE9\n",
        "\x01\x7F\xFF control and top bytes\n",
        "  leading blanks and a tab\t\n",
        "#" + std::string(1998, 'h') + "\n" + longest + "\n",
    };
    for (const std::string& plain : files) {
        SCOPED_TRACE(plain.substr(0, 40));
        const Result<std::string> stored = kvx::EncodeInstructionText(plain);
        ASSERT_TRUE(stored) << stored.status().text();
        EXPECT_EQ(kvx::SplitLines(kvx::DecodeInstructionText(*stored)), kvx::SplitLines(plain));
        // Every stored line fits in one piece, and a line that is not a hash line holds only
        // digits and blanks.
        for (const std::string& line : kvx::SplitLines(*stored)) {
            EXPECT_LE(line.size(), kvx::kStoredPieceLength);
            if (!line.empty() && line[0] != '#') {
                EXPECT_EQ(line.find_first_not_of("0123456789 "), std::string::npos) << line;
            }
        }
    }
}

// A hash line is copied verbatim, an empty line stays empty, and every stored line ends in CRLF.
TEST(KvxEncoder, StoresNumbersWithTheSharedFactorAndHashLinesPlain) {
    const Result<std::string> stored = kvx::EncodeInstructionText("#keep me\nAB\n\n");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, "#keep me\r\n" + N('A') + " " + N('B') + "\r\n\r\n");
}

// Errors name the line counting from 1. A line is refused when its stored form would be longer
// than one piece, as with 501 three-digit numbers stored as 2003 characters. A NUL cannot be
// stored because a zero would end the decoded line.
TEST(KvxEncoder, RefusesTextTheStoredFormCannotCarry) {
    struct Case {
        const char* name;
        std::string plain;
        std::string error;
    };
    const Case cases[] = {
        {"a NUL byte", "[Product Info]\nProduct=Wid\0get\n"s, "line 2 holds a NUL byte"},
        {"a NUL in a hash line", "#a\0b"s, "line 1 holds a NUL byte"},
        {"a line too long to read back as one", "x\n" + std::string(501, '~'),
         "line 2 is too long: it is stored as 2003 characters"},
        {"a hash line longer than a piece", "#" + std::string(1999, 'h'),
         "line 1 is too long: it is stored as 2000 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<std::string> stored = kvx::EncodeInstructionText(c.plain);
        ASSERT_FALSE(stored);
        // rfind with position 0 checks only that the message begins with the expected text.
        EXPECT_EQ(stored.status().text().rfind(c.error, 0), 0u) << stored.status().text();
    }
}

}  // namespace
