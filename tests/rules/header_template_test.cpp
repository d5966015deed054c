/*
 * Checks that CHeaderTemplate saves a header into the settings file and loads it back, and that
 * Save fails, naming the path, when the file's folder does not exist.
 */
#include "rules/header_template.h"

#include <gtest/gtest.h>

#include "sandbox.h"

namespace {

TEST(HeaderTemplate, KeepsInnerBlanksLosesOuterOnesAndIsCutAtItsBuffer) {
    Sandbox sandbox;
    const CHeaderTemplate header(sandbox.Path("vantor.ini"));
    EXPECT_EQ(header.Load(), "");
    ASSERT_TRUE(header.Save("  # first  \r\n# second   "));
    EXPECT_EQ(header.Load(), "# first  \r\n# second");
    EXPECT_EQ(sandbox.ReadFile("vantor.ini"),
              "[Preferences]\r\nHeader=  # first  \xFE# second   \r\n");
    ASSERT_TRUE(header.Save("no hash\r\n"));
    EXPECT_EQ(header.Load(), "no hash\r\n");
    ASSERT_TRUE(header.Save("#" + std::string(12000, 'x')));
    // The header has 12001 characters and comes back one shorter than kBuffer.
    EXPECT_EQ(header.Load().size(), CHeaderTemplate::kBuffer - 1);
}

TEST(HeaderTemplate, ASettingsFileThatCannotBeWrittenIsTold) {
    Sandbox sandbox;
    const CHeaderTemplate header(sandbox.Scratch() + "no/such/folder/vantor.ini");
    const Status saved = header.Save("# H");
    EXPECT_FALSE(saved);
    EXPECT_NE(saved.text().find("no/such/folder/vantor.ini"), std::string::npos);
}

}  // namespace
