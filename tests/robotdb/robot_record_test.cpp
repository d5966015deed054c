/*
 * Tests RobotRecord's line format. Parse splits a line at 0xFF bytes into six fields in order and
 * turns 0xFE inside the description into CRLF. Format joins the fields back into a line.
 * UserAgentOf reads only the second field.
 */
#include "robotdb/robot_record.h"

#include <gtest/gtest.h>

namespace {

// Spaces around fields are kept, except that trailing spaces end the web site: "W  " becomes "W".
// A short line pads the missing fields with empty strings, and text after a sixth separator is
// dropped, so Format can give a line that differs from the one parsed.
TEST(RobotRecord, ParseAndFormatGiveTheSameSixFields) {
    const struct {
        std::string line;
        RobotRecord fields;
        std::string formatted;  // what Format gives for the fields parsed
    } cases[] = {
        {"N\xFFU\xFFP\xFF" "first\xFEsecond\xFFO\xFFW",
         {"N", "U", "P", "first\r\nsecond", "O", "W"},
         "N\xFFU\xFFP\xFF" "first\xFEsecond\xFFO\xFFW"},
        {" N \xFF U \xFF\xFF\xFF\xFF W  ", {" N ", " U ", "", "", "", "W"},
         " N \xFF U \xFF\xFF\xFF\xFFW"},
        // A short line leaves the missing fields empty; extra separators end the web site.
        {"Short\xFFs", {"Short", "", "", "", "", ""}, "Short\xFF\xFF\xFF\xFF\xFF"},
        {"A\xFF" "a\xFFp\xFF" "d\xFFo\xFFw\xFFmore", {"A", "a", "p", "d", "o", "w"},
         "A\xFF" "a\xFFp\xFF" "d\xFFo\xFFw"},
    };
    for (const auto& c : cases) {
        const RobotRecord parsed = RobotRecord::Parse(c.line);
        EXPECT_EQ(parsed.Name, c.fields.Name) << c.line;
        EXPECT_EQ(parsed.UserAgent, c.fields.UserAgent) << c.line;
        EXPECT_EQ(parsed.Purpose, c.fields.Purpose) << c.line;
        EXPECT_EQ(parsed.Description, c.fields.Description) << c.line;
        EXPECT_EQ(parsed.Owner, c.fields.Owner) << c.line;
        EXPECT_EQ(parsed.WebSite, c.fields.WebSite) << c.line;
        EXPECT_EQ(parsed.Format(), c.formatted) << c.line;
    }
}

// UserAgentOf returns the text between the first and second separators without trimming it. With
// fewer than two separators it returns a value that tests false.
TEST(RobotRecord, UserAgentOfNeedsTwoSeparators) {
    EXPECT_EQ(RobotRecord::UserAgentOf("N\xFF Bot \xFFrest"), " Bot ");
    EXPECT_EQ(RobotRecord::UserAgentOf("N\xFF\xFF"), "");
    EXPECT_FALSE(RobotRecord::UserAgentOf("N\xFFonly one"));
    EXPECT_FALSE(RobotRecord::UserAgentOf(""));
}

}  // namespace
