/*
 * Tests SetupMessage, which loads one numbered message from a decoded instruction file, and
 * SetupInstructions::Read over an IniFile of that file. The fixture writes text into decoded.ini
 * and points its own message at it; the table tests copy that source into a new message per case.
 * The icon test instead reuses one message to show that a style carries over from one load to the
 * next.
 */
#include "setup/setup_message.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ini_file.h"
#include "sandbox.h"
#include "setup/launcher_strings.h"
#include "setup/setup_instructions.h"

namespace {

using launcher::BuiltInString;

// A decoded instruction file in a sandbox, and the one message record of a run.
class SetupMessageTest : public ::testing::Test {
protected:
    void Decoded(const std::string& text) {
        sandbox.WriteFile("decoded.ini", text);
        message.SetSource(sandbox.Path("decoded.ini"));
    }

    Sandbox sandbox;
    SetupMessage message;
};

TEST_F(SetupMessageTest, TheBodyScanFollowsItsOwnRules) {
    struct Case {
        const char* name;
        std::string file;
        int number;
        std::string text, title;
        MbIcon style;
    };
    // The table pairs numbers with sections: 3 Launch Error, 4 Download Error, 6 Need Windows
    // Installer, 11 Registry Error, 12 Install File Error. Whenever no body is found, the built-in
    // text and the passed title "Fallback" are used, and the style is Information.
    const std::string builtIn3 = BuiltInString(launcher::kLaunchError);
    // What the cases establish: the header must match exactly and fill the whole line, key names
    // are trimmed, body lines are kept as written, and the scan takes the first body after the
    // header even from a later section. The first end marker ends the scan, and an unended body
    // runs to the end of the file.
    const Case cases[] = {
        {"no section: the built-in message", "[Product Info]\nTitle=T\n", 3, builtIn3, "Fallback",
         MbIcon::Information},
        {"a section with a body",
         "[Launch Error]\ntitle=Oops\nicon=4\n<body>\nLine one\n"
         "Line two\n</body>\n",
         3, "Line one\nLine two\n", "Oops", MbIcon::Error},
        {"an empty body", "[Need Windows Installer]\ntitle=Empty\nicon=1\n<body>\n</body>\n", 6, "",
         "Empty", MbIcon::Question},
        {"keys and markers without regard to blanks around keys",
         "[Download Error]\n title = "
         "Spaced \nicon= 3\n<body>\n"
         "  indented stays\n</body>\n",
         4, "  indented stays\n", "Spaced", MbIcon::Exclamation},
        {"a header in other case is not found by the scan",
         "[launch error]\ntitle=Small\nicon=4\n<body>\nsmall\n</body>\n", 3, builtIn3, "Fallback",
         MbIcon::Information},
        {"no body keeps the built-in whatever title and icon say",
         "[Launch Error]\ntitle=Nobody\nicon=4\n", 3, builtIn3, "Fallback", MbIcon::Information},
        {"a later section's body is taken with this section's title",
         "[Launch Error]\ntitle=Mine\nicon=3\n[Other]\ntitle=Theirs\n<body>\nborrowed\n</body>\n",
         3, "borrowed\n", "Mine", MbIcon::Exclamation},
        {"the scan ends at the first end marker",
         "[Launch Error]\ntitle=Cut\n</body>\n<body>\n"
         "late\n</body>\n",
         3, builtIn3, "Fallback", MbIcon::Information},
        {"an unended body runs to the end of the file",
         "[Registry Error]\ntitle=Open\nicon=2\n<body>\nto the end\n[Next]\n", 11,
         "to the end\n[Next]\n", "Open", MbIcon::Information},
        {"markers must be whole lines", "[Launch Error]\ntitle=X\n<body> \n <body>\n", 3, builtIn3,
         "Fallback", MbIcon::Information},
        {"the header must be the whole line", "[Launch Error] \ntitle=X\n<body>\nx\n</body>\n", 3,
         builtIn3, "Fallback", MbIcon::Information},
        {"a title is cut at 49 characters",
         "[Launch Error]\ntitle=" + std::string(48, 't') + "\xC3\xA9" + "\n<body>\nb\n</body>\n", 3,
         "b\n", std::string(48, 't'), MbIcon::None},
        {"a body is cut at 499 characters, never inside a character",
         "[Install File Error]\n<body>\n" + std::string(497, 'b') + "\xE2\x82\xAC\nmore\n</body>\n",
         12, std::string(497, 'b'), "", MbIcon::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded(c.file);
        // A fresh message per case, because style carries over between loads on one object.
        SetupMessage fresh;
        fresh.SetSource(message.Source());
        fresh.Load(c.number, "Fallback");
        EXPECT_EQ(fresh.Text(), c.text);
        EXPECT_EQ(fresh.Title(), c.title);
        EXPECT_EQ(fresh.Style(), c.style);
    }
}

// Icon 9 is outside the table and keeps None, since nothing was loaded before. Icon 3 gives
// Exclamation, and -1 keeps it. The value "abc" reads as 0, which maps to None. A section that is
// absent gives the built-in text and Information.
TEST_F(SetupMessageTest, AnIconOutsideTheTableKeepsTheStyleOfTheMessageBefore) {
    Decoded(
        "[Launch Error]\nicon=9\n<body>\nfirst\n</body>\n"
        "[Download Error]\nicon=3\n<body>\nsecond\n</body>\n"
        "[Need Windows Installer]\nicon=-1\n<body>\nthird\n</body>\n"
        "[Registry Error]\nicon=abc\n<body>\nfourth\n</body>\n");
    message.Load(launcher::kLaunchError, "T");
    EXPECT_EQ(message.Style(), MbIcon::None) << "nothing was shown before the first message";
    message.Load(launcher::kDownloadError, "T");
    EXPECT_EQ(message.Style(), MbIcon::Exclamation);
    message.Load(launcher::kNeedInstaller, "T");
    EXPECT_EQ(message.Style(), MbIcon::Exclamation);
    EXPECT_EQ(message.Text(), "third\n") << "each message shows only its own text";
    message.Load(launcher::kRegistryError, "T");
    EXPECT_EQ(message.Style(), MbIcon::None) << "a value without digits reads as 0";
    message.Load(launcher::kInstallFileError, "T");
    EXPECT_EQ(message.Style(), MbIcon::Information);
    EXPECT_EQ(message.Text(), BuiltInString(launcher::kInstallFileError));
}

TEST_F(SetupMessageTest, InstructionKeysHaveTheirDefaultsAndExactComparisons) {
    struct Case {
        const char* name;
        std::string file;
        std::function<void(const SetupInstructions&)> check;
    };
    // SetupInstructions differs from the message scan: section and key names match in any case and
    // values are trimmed. WaitForInstaller turns off only on exactly "no", and Download9x and
    // DownloadNT are read only when DownloadFrom is exactly "mysite". Missing keys give title
    // "Setup", waiting on and downloadFrom "halvex", and every value is cut at 499 characters.
    const Case cases[] = {
        {"only comment lines give the defaults", "#one\n#two\n",
         [](const SetupInstructions& s) {
             EXPECT_EQ(s.title, "Setup");
             EXPECT_TRUE(s.wait);
             EXPECT_EQ(s.downloadFrom, "halvex");
             EXPECT_EQ(s.installer, "");
             EXPECT_EQ(s.product, "");
         }},
        {"names without regard to case, values trimmed",
         "[product info]\n PRODUCT = Widget \ninstaller=widget.msi\nTITLE=Widget Setup\n"
         "[COMPANY INFO]\nCompany=Halvex\nSupportSite=https://support.example\n",
         [](const SetupInstructions& s) {
             EXPECT_EQ(s.product, "Widget");
             EXPECT_EQ(s.installer, "widget.msi");
             EXPECT_EQ(s.title, "Widget Setup");
             EXPECT_EQ(s.company, "Halvex");
             EXPECT_EQ(s.supportSite, "https://support.example");
         }},
        {"an empty Title stays empty", "[Product Info]\nTitle=\n",
         [](const SetupInstructions& s) { EXPECT_EQ(s.title, ""); }},
        {"only no turns waiting off", "[Product Info]\nWaitForInstaller=no\n",
         [](const SetupInstructions& s) { EXPECT_FALSE(s.wait); }},
        {"No keeps waiting", "[Product Info]\nWaitForInstaller=No\n",
         [](const SetupInstructions& s) { EXPECT_TRUE(s.wait); }},
        {"NO keeps waiting", "[Product Info]\nWaitForInstaller=NO\n",
         [](const SetupInstructions& s) { EXPECT_TRUE(s.wait); }},
        {"mysite reads the two addresses",
         "[Product Info]\nDownloadFrom=mysite\nDownload9x=http://a/9x\nDownloadNT=http://a/nt\n",
         [](const SetupInstructions& s) {
             EXPECT_EQ(s.download9x, "http://a/9x");
             EXPECT_EQ(s.downloadNT, "http://a/nt");
         }},
        {"MySite does not", "[Product Info]\nDownloadFrom=MySite\nDownload9x=http://a/9x\n",
         [](const SetupInstructions& s) {
             EXPECT_EQ(s.downloadFrom, "MySite");
             EXPECT_EQ(s.download9x, "");
         }},
        {"values are cut at 499 characters",
         "[Product Info]\nProduct=" + std::string(600, 'p') + "\n",
         [](const SetupInstructions& s) { EXPECT_EQ(s.product, std::string(499, 'p')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded(c.file);
        // The same decoded.ini, read through IniFile rather than the message scan.
        IniFile file(message.Source());
        c.check(SetupInstructions::Read(file));
    }
}

}  // namespace
