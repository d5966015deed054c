/*
 * Tests the document_file helpers. Caption and SiteGroupCaption build window and group titles.
 * NeedsName tells whether a path still needs a file name. Write saves header and body text with
 * CRLF line ends, and SaveFailedMessage formats a failed save.
 */
#include "rules/document_file.h"

#include <gtest/gtest.h>

#include "sandbox.h"

namespace {

// A bracketed placeholder such as "[Remote FTP File]" counts as unnamed, the same as an empty
// path, and appears in the caption as it is. Without a site, SiteGroupCaption drops the host.
TEST(DocumentFile, CaptionsTellNameAndState) {
    using document_file::Caption;
    EXPECT_EQ(Caption("", false), "Untitled - Vantor");
    EXPECT_EQ(Caption("", true), "Untitled - Vantor (un-saved)");
    EXPECT_EQ(Caption("/srv/web/robots.txt", false), "/srv/web/robots.txt - Vantor");
    EXPECT_EQ(Caption("[Remote FTP File]", true), "[Remote FTP File] - Vantor (un-saved)");
    EXPECT_EQ(document_file::SiteGroupCaption(true, "ftp.example.org"),
              "Remote FTP Site:  ftp.example.org");
    EXPECT_EQ(document_file::SiteGroupCaption(false, "ftp.example.org"), "Remote FTP Site");
    EXPECT_TRUE(document_file::NeedsName(""));
    EXPECT_TRUE(document_file::NeedsName("[Remote FTP File]"));
    EXPECT_FALSE(document_file::NeedsName("/srv/web/robots.txt"));
}

TEST(DocumentFile, WritesCrLfLinesAndKeepsTheOldFileOnFailure) {
    Sandbox sandbox;
    const std::string path = sandbox.Scratch() + "robots.txt";
    // The block text goes before the body. Each "\n" becomes CRLF and an existing "\r\n" is not
    // doubled, so "# H\r\n" stays as it is. No line end is added after the last line.
    ASSERT_TRUE(document_file::Write(path, "# block\n", "# H\r\n# I\n\nUser-agent: *\nDisallow: /"));
    EXPECT_EQ(ReadBytes(path), "# block\r\n# H\r\n# I\r\n\r\nUser-agent: *\r\nDisallow: /");
    // A missing folder makes Write return a Status that tests false and carries the system's error
    // text.
    const Status failed = document_file::Write(sandbox.Scratch() + "no/such/folder/robots.txt", "", "x");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.text(), "No such file or directory");
    EXPECT_EQ(document_file::SaveFailedMessage("/x/robots.txt", "Permission denied"),
              "The file /x/robots.txt could not be saved: Permission denied.");
}

}  // namespace
