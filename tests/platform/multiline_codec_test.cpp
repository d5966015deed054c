/*
 * Checks that each CRLF or lone CR encodes as one 0xFE byte, a lone LF is dropped, and decoding
 * gives CRLF back.
 */
#include "platform/multiline_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "sandbox.h"

namespace {

TEST(MultilineCodec, CrLfBecomesOneMarkAndBack) {
    EXPECT_EQ(EncodeMultiline("first\r\nsecond"), "first\xFEsecond");
    EXPECT_EQ(DecodeMultiline("first\xFEsecond"), "first\r\nsecond");
    EXPECT_EQ(EncodeMultiline("a\nb"), "ab") << "a lone LF is lost";
    // The literal is split so b is not read into the hex escape.
    EXPECT_EQ(EncodeMultiline("a\rb\r\n"), "a\xFE" "b\xFE");
    EXPECT_EQ(DecodeMultiline(""), "");
    EXPECT_EQ(DecodeMultiline("\xFE\xFE"), "\r\n\r\n");
}

}  // namespace
