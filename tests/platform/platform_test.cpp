/*
 * Checks small platform helpers, each test in its own Sandbox where files are needed. They cover
 * the line-break mark, how the program directory is chosen and seeded with shipped files, UTF-8
 * checks with a Windows-1252 fallback, trimming, case folding and cutting, checks of local shell
 * targets and addresses, and the site's page addresses. The test that changes VANTOR_HOME puts it
 * back before it ends.
 */
#include <QDir>
#include <gtest/gtest.h>

#include "platform/multiline_codec.h"
#include "platform/program_directory.h"
#include "platform/shell.h"
#include "platform/site.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "sandbox.h"

namespace {

TEST(MultilineCodec, CrLfBecomesOneMarkAndBack) {
    EXPECT_EQ(EncodeMultiline("first\r\nsecond"), "first\xFEsecond");
    EXPECT_EQ(DecodeMultiline("first\xFEsecond"), "first\r\nsecond");
    EXPECT_EQ(EncodeMultiline("a\nb"), "ab") << "a lone LF is lost";
    EXPECT_EQ(EncodeMultiline("a\rb\r\n"), "a\xFE" "b\xFE");
    EXPECT_EQ(DecodeMultiline(""), "");
    EXPECT_EQ(DecodeMultiline("\xFE\xFE"), "\r\n\r\n");
}

TEST(ProgramDirectory, VantorHomeWinsAndAlwaysEndsInASlash) {
    Sandbox sandbox;
    EXPECT_EQ(GetProgramDirectory(), sandbox.Home());
    // With the variable's last character dropped, the result must still be the sandbox home, so
    // the slash is added when the value lacks one.
    const QByteArray home = qgetenv("VANTOR_HOME");
    qputenv("VANTOR_HOME", home.chopped(1));
    EXPECT_EQ(GetProgramDirectory(), sandbox.Home());
    // Restored so later tests in this process see the sandbox's value.
    qputenv("VANTOR_HOME", home);
    EXPECT_TRUE(GetExecutableDirectory().ends_with('/'));
}

TEST(TextEncoding, Utf8IsShownAsIsAndOtherBytesAsWindows1252) {
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_TRUE(IsValidUtf8("Bibliothe\xCC\x80que \xE2\x82\xAC"));
    EXPECT_FALSE(IsValidUtf8("\xE9t\xE9"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF")) << "overlong";
    EXPECT_FALSE(IsValidUtf8("\xE2\x82")) << "cut short";
    EXPECT_EQ(ToDisplayText("caf\xC3\xA9"), QString::fromUtf8("café"));
    // Not valid UTF-8, so each byte is read as Windows-1252, which maps 0x80 to the euro sign
    // where Latin-1 has a control character.
    EXPECT_EQ(ToDisplayText("caf\xE9 \x80"), QString::fromUtf8("café €"));
    EXPECT_EQ(FromDisplayText(QString::fromUtf8("café")), "caf\xC3\xA9");
}

TEST(Strings, TrimFoldAndCut) {
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_TRUE(EqualsNoCase("ExampleBot", "examplebot"));
    EXPECT_FALSE(EqualsNoCase("ExampleBot", "ExampleBot2"));
    EXPECT_TRUE(EqualsNoCase("\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9")) << "ÉTÉ and été";
    EXPECT_EQ(CutToLength("abc", 5), "abc");
    EXPECT_EQ(CutToLength("abcdef", 3), "abc");
}

TEST(Shell, LocalTargetsReportWhatIsMissing) {
    Sandbox sandbox;
    WriteBytes(sandbox.Scratch() + "page.htm", "<p>");
    EXPECT_EQ(CheckLocalTarget(sandbox.Scratch() + "page.htm"), ShellResult::Ok);
    EXPECT_EQ(CheckLocalTarget(sandbox.Scratch() + "gone.htm"), ShellResult::FileNotFound);
    // A missing folder on the way is told apart from a missing file in an existing folder.
    EXPECT_EQ(CheckLocalTarget(sandbox.Scratch() + "nodir/gone.htm"), ShellResult::PathNotFound);
    EXPECT_TRUE(IsAddressWithScheme("https://www.example.org/x"));
    EXPECT_TRUE(IsAddressWithScheme("mailto:a@b.example"));
    EXPECT_FALSE(IsAddressWithScheme("/home/user/help/a.htm"));
    // A drive letter before the colon does not count as a scheme.
    EXPECT_FALSE(IsAddressWithScheme("C:\\Tools\\help\\a.htm"));
    DesktopShell desktop;
    EXPECT_EQ(desktop.Open(sandbox.Scratch() + "nodir/x.htm", {}, nullptr), ShellResult::PathNotFound);
}

TEST(Site, AddressesAreBuiltFromTheSite) {
    const std::string site = SiteAddress();
    EXPECT_FALSE(site.ends_with('/'));
    EXPECT_EQ(HomePageAddress(), site + "/vantor");
    EXPECT_EQ(HelpSiteAddress(), site + "/vantor/help/");
    EXPECT_EQ(UpgradePageAddress(), site + "/cgi-bin/upgrade.cgi?product=vantor&version=1.51");
    EXPECT_TRUE(site.starts_with("http"));
    EXPECT_EQ(site.find(SiteHostName()), site.find("://") + 3);
}

}  // namespace

namespace {

TEST(ProgramDirectory, AnInstallSeedsTheUserFolderOnceAndKeepsTheUsersFiles) {
    Sandbox sandbox;
    const std::string root = sandbox.Scratch();
    QDir().mkpath(QString::fromStdString(root + "usr/bin"));
    QDir().mkpath(QString::fromStdString(root + "usr/share/vantor/help"));
    WriteBytes(root + "usr/share/vantor/robots.rdb", "shipped");
    WriteBytes(root + "usr/share/vantor/userbots.rdb", "");
    WriteBytes(root + "usr/share/vantor/help/help.htm", "<p>help");
    const std::string user = root + "data/vantor";
    // With no home given and no data beside the executable, the user folder is filled from the
    // share/vantor folder beside the executable's parent, and it is returned with a slash.
    EXPECT_EQ(ResolveProgramDirectory("", root + "usr/bin", user), user + "/");
    EXPECT_EQ(ReadBytes(user + "/robots.rdb"), "shipped");
    EXPECT_EQ(ReadBytes(user + "/help/help.htm"), "<p>help");
    WriteBytes(user + "/userbots.rdb", "mine");
    ResolveProgramDirectory("", root + "usr/bin", user);
    EXPECT_EQ(ReadBytes(user + "/userbots.rdb"), "mine") << "a second start keeps the user's file";

    // A writable folder beside the executable that holds the data is used as it is.
    WriteBytes(root + "usr/bin/robots.rdb", "portable");
    // Data beside the executable now outweighs the user folder, and a given home outweighs both.
    EXPECT_EQ(ResolveProgramDirectory("", root + "usr/bin", user), root + "usr/bin/");
    EXPECT_EQ(ResolveProgramDirectory(root + "home", root + "usr/bin", user), root + "home/");
}

}  // namespace
