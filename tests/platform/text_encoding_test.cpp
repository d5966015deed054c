/*
 * Checks that valid UTF-8 is displayed unchanged while other bytes are read as Windows-1252, with
 * overlong and cut-short sequences counted as invalid, and that display text converts back to
 * UTF-8.
 */
#include "platform/text_encoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "sandbox.h"

namespace {

TEST(TextEncoding, Utf8IsShownAsIsAndOtherBytesAsWindows1252) {
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_TRUE(IsValidUtf8("Bibliothe\xCC\x80que \xE2\x82\xAC"));
    EXPECT_FALSE(IsValidUtf8("\xE9t\xE9"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF")) << "overlong";
    EXPECT_FALSE(IsValidUtf8("\xE2\x82")) << "cut short";
    EXPECT_EQ(ToDisplayText("caf\xC3\xA9"), QString::fromUtf8("café"));
    EXPECT_EQ(ToDisplayText("caf\xE9 \x80"), QString::fromUtf8("café €"));
    EXPECT_EQ(FromDisplayText(QString::fromUtf8("café")), "caf\xC3\xA9");
}

}  // namespace
