#include "remote/ftp_listing_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LineCase {
    const char* server;
    std::string line;
    std::string name;
    bool isDirectory;
    bool isLink;
    bool isDots;
    std::string linkTarget;
};

std::ostream& operator<<(std::ostream& out, const LineCase& c) {
    return out << c.line;
}

// Lines as real servers send them: vsftpd, ProFTPD, Pure-FTPd, wu-ftpd with numeric ids,
// busybox without the group column, pyftpdlib, IIS in its DOS style.
const LineCase kListLines[] = {
    {"vsftpd", "drwxr-xr-x    2 1000     1000         4096 Dec 16 14:02 public_html", "public_html",
     true, false, false, ""},
    {"vsftpd", "-rw-r--r--    1 1000     1000          123 Jan 03  2019 robots.txt", "robots.txt",
     false, false, false, ""},
    {"vsftpd", "lrwxrwxrwx    1 0        0              11 Dec 16 14:02 www -> public_html", "www",
     true, true, false, "public_html"},
    {"proftpd", "drwxr-xr-x   5 alice    www-data     4096 Mar  7 09:15 .", ".", true, false, true,
     ""},
    {"proftpd", "drwxr-xr-x  12 root     root         4096 Mar  7 09:15 ..", "..", true, false,
     true, ""},
    {"proftpd", "-rw-r--r--   1 alice    www-data    20480 Nov 30  2021 my report 2021.doc",
     "my report 2021.doc", false, false, false, ""},
    {"pure-ftpd", "-rw-r--r--    1 alice      users             0 Feb 29 2024 two  spaces",
     "two  spaces", false, false, false, ""},
    {"pure-ftpd", "-rw-r--r--    1 alice      users             0 Feb 29 2024  leading blank",
     " leading blank", false, false, false, ""},
    {"busybox", "-rw-r--r--    1 alice        1024 Jul  4 12:00 logo.gif", "logo.gif", false, false,
     false, ""},
    {"busybox", "drwxr-xr-x    3 alice        4096 Jul  4  2020 cgi-bin", "cgi-bin", true, false,
     false, ""},
    {"linux ls", "crw-rw-rw-    1 0        0          1,   3 Dec 16 14:02 null", "null", false,
     false, false, ""},
    {"linux ls", "brw-rw----    1 0        6          8,   0 Dec 16 14:02 sda", "sda", false, false,
     false, ""},
    {"linux ls", "drwxrwxrwt+  10 root     root         4096 Dec 16 14:02 shared", "shared", true,
     false, false, ""},
    {"pyftpdlib", "-rw-r--r--   1 owner    group         512 Dec 16 14:02 index.htm", "index.htm",
     false, false, false, ""},
    {"utf-8",
     "-rw-r--r--   1 owner    group         512 Dec 16 14:02 \xC3\xBC"
     "ber.htm",
     "\xC3\xBC"
     "ber.htm",
     false, false, false, ""},
    {"cp1252", "-rw-r--r--   1 owner    group         512 Dec 16 14:02 caf\xE9.txt", "caf\xE9.txt",
     false, false, false, ""},
    {"link to file", "lrwxrwxrwx   1 owner    group          9 Dec 16 14:02 home -> index.htm",
     "home", true, true, false, "index.htm"},
    {"IIS", "12-16-20  02:00PM       <DIR>          aspnet_client", "aspnet_client", true, false,
     false, ""},
    {"IIS", "12-16-20  02:00PM                 1234 Default Page.htm", "Default Page.htm", false,
     false, false, ""},
    {"IIS 4-digit year", "12-16-2020  14:00       <DIR>          wwwroot", "wwwroot", true, false,
     false, ""},
};

class ListLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ListLineTest, ReadsTheEntry) {
    const LineCase& c = GetParam();
    for (const char* ending : {"\r\n", "\n", ""}) {
        const std::vector<FtpListEntry> entries = ParseListListing(c.line + ending);
        ASSERT_EQ(entries.size(), 1u)
            << c.server << " with ending " << (ending[0] ? "CR/LF" : "none");
        EXPECT_EQ(entries[0].name, c.name);
        EXPECT_EQ(entries[0].isDirectory, c.isDirectory);
        EXPECT_EQ(entries[0].isLink, c.isLink);
        EXPECT_EQ(entries[0].isDots, c.isDots);
        EXPECT_EQ(entries[0].linkTarget, c.linkTarget);
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, ListLineTest, ::testing::ValuesIn(kListLines));

TEST(FtpListingParserTest, ListSkipsTotalsBlanksAndUnknownLinesAndKeepsServerOrder) {
    const std::string listing =
        "total 20\r\n"
        "-rw-r--r--   1 owner    group         512 Dec 16 14:02 index.htm\r\n"
        "\r\n"
        "drwxr-xr-x   2 owner    group        4096 Dec 16 14:02 a\r\n"
        "this is not a listing line\r\n"
        "-rw-r--r--   1 owner    group          10 Dec 16 14:02 robots.txt\r\n"
        "-rw-r--r--   1 owner    group\r\n"
        "drwxr-xr-x   2 owner    group        4096 Dec 16 14:02 b\r\n";
    const std::vector<FtpListEntry> entries = ParseListListing(listing);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "index.htm");
    EXPECT_EQ(entries[1].name, "a");
    EXPECT_EQ(entries[2].name, "robots.txt");
    EXPECT_EQ(entries[3].name, "b");
}

TEST(FtpListingParserTest, EmptyListingHasNoEntries) {
    EXPECT_TRUE(ParseListListing("").empty());
    EXPECT_TRUE(ParseListListing("total 0\r\n").empty());
    EXPECT_TRUE(ParseMlsdListing("").empty());
}

struct MlsdCase {
    std::string line;
    std::string name;
    bool isDirectory;
    bool isLink;
    bool isDots;
};

std::ostream& operator<<(std::ostream& out, const MlsdCase& c) {
    return out << c.line;
}

// pyftpdlib, ProFTPD, Pure-FTPd and FileZilla Server facts.
const MlsdCase kMlsdLines[] = {
    {"type=dir;size=4096;modify=20201216140200;perm=elcmp;unique=803g2; public_html", "public_html",
     true, false, false},
    {"type=file;size=123;modify=20201216140200;perm=r; robots.txt", "robots.txt", false, false,
     false},
    {"Type=File;Size=1;Modify=20201216140200; name with  spaces ", "name with  spaces ", false,
     false, false},
    {"type=cdir;modify=20201216140200;perm=elcmp; .", ".", true, false, true},
    {"type=pdir;modify=20201216140200;perm=elcmp; ..", "..", true, false, true},
    {"type=cdir;unique=1; /home/u", "/home/u", true, false, true},
    {"type=OS.unix=slink:/var/www;size=8;UNIX.mode=0777; www", "www", true, true, false},
    {"type=OS.unix=symlink;size=8; htdocs", "htdocs", true, true, false},
    {"modify=20201216140200;perm=r;size=1;type=file;UNIX.mode=0644; last fact is type",
     "last fact is type", false, false, false},
    {"type=file;size=0; ;semicolon;name", ";semicolon;name", false, false, false},
};

class MlsdLineTest : public ::testing::TestWithParam<MlsdCase> {};

TEST_P(MlsdLineTest, ReadsTheFacts) {
    const MlsdCase& c = GetParam();
    const std::vector<FtpListEntry> entries = ParseMlsdListing(c.line + "\r\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, c.name);
    EXPECT_EQ(entries[0].isDirectory, c.isDirectory);
    EXPECT_EQ(entries[0].isLink, c.isLink);
    EXPECT_EQ(entries[0].isDots, c.isDots);
}

INSTANTIATE_TEST_SUITE_P(Servers, MlsdLineTest, ::testing::ValuesIn(kMlsdLines));

TEST(FtpListingParserTest, MlsdSkipsLinesWithoutANameAndReadsLfOnlyEndings) {
    const std::vector<FtpListEntry> entries =
        ParseMlsdListing("type=file;size=1;\ntype=dir; a\n\ntype=file; b");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "a");
    EXPECT_EQ(entries[1].name, "b");
}

}  // namespace
