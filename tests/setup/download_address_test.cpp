/*
 * Tests how an optional OsVersion maps to a Windows class from 0 to 4, and which winver and
 * whichfile words each class sends. It also tests how BuildDownloadAddress uses SetupInstructions
 * and a class to choose among three pages: the vendor's own addresses, the fixed fallback page,
 * and the site's installer page with its program, winver and whichfile query.
 */
#include "setup/download_address.h"

#include <gtest/gtest.h>

#include "platform/site.h"
#include "setup/setup_instructions.h"
#include "setup/windows_class.h"

namespace {

const std::string kMicrosoft = "https://www.microsoft.com/msdownload/platformsdk/instmsi.htm";

TEST(WindowsClass, EachFamilyAndVersionGivesItsClassAndWhatThePageIsTold) {
    struct Case {
        std::optional<OsVersion> version;
        int windowsClass;
        const char* winver;
        const char* whichfile;
    };
    const Case cases[] = {
        {std::nullopt, 0, "", "9x"},
        {OsVersion{OsFamily::Other, 6, 1}, 0, "", "9x"},
        {OsVersion{OsFamily::Windows95, 3, 95}, 1, "Win95", "9x"},
        {OsVersion{OsFamily::Windows95, 4, 0}, 1, "Win95", "9x"},
        {OsVersion{OsFamily::Windows95, 4, 10}, 2, "Win98", "9x"},
        {OsVersion{OsFamily::Windows95, 5, 0}, 2, "Win98", "9x"},
        {OsVersion{OsFamily::WindowsNT, 3, 51}, 3, "WinNT", "nt"},
        {OsVersion{OsFamily::WindowsNT, 4, 0}, 3, "WinNT", "nt"},
        {OsVersion{OsFamily::WindowsNT, 5, 0}, 4, "", "9x"},
        {OsVersion{OsFamily::WindowsNT, 10, 0}, 4, "", "9x"},
    };
    for (const Case& c : cases) {
        const int windowsClass = windows_class::Of(c.version);
        SCOPED_TRACE(windowsClass);
        EXPECT_EQ(windowsClass, c.windowsClass);
        EXPECT_EQ(windows_class::Winver(windowsClass), c.winver);
        EXPECT_EQ(windows_class::Whichfile(windowsClass), c.whichfile);
    }
}

// With "mysite", classes 1 and 2 use download9x and class 3 uses downloadNT. Classes 0 and 4, and
// an empty download9x, fall back to the fixed page. Any other word also gives the fixed page.
// Instructions left with their default downloadFrom get the site page, with the class mapped to
// its winver and whichfile.
TEST(DownloadAddress, EachChoiceAndClassGivesItsPage) {
    SetupInstructions mysite;
    mysite.downloadFrom = "mysite";
    mysite.download9x = "http://vendor.example/9x";
    mysite.downloadNT = "http://vendor.example/nt";
    SetupInstructions mysiteWithout9x = mysite;
    mysiteWithout9x.download9x.clear();
    SetupInstructions microsoft;
    microsoft.downloadFrom = "microsoft";
    SetupInstructions other = mysite;  // addresses that the reader would not have read
    other.downloadFrom = "Halvex";
    SetupInstructions halvex;
    halvex.product = "Widget";

    // The product name goes into the query unencoded here, because "Widget" needs no escaping.
    const std::string page = InstallerDownloadPage() + "?program=Widget";
    struct Case {
        const char* name;
        const SetupInstructions& instructions;
        int windowsClass;
        std::string address;
    };
    const Case cases[] = {
        {"halvex, class 0", halvex, 0, page + "&winver=&whichfile=9x"},
        {"halvex, class 1", halvex, 1, page + "&winver=Win95&whichfile=9x"},
        {"halvex, class 2", halvex, 2, page + "&winver=Win98&whichfile=9x"},
        {"halvex, class 3", halvex, 3, page + "&winver=WinNT&whichfile=nt"},
        {"halvex, class 4", halvex, 4, page + "&winver=&whichfile=9x"},
        {"microsoft", microsoft, 2, kMicrosoft},
        {"mysite, class 0", mysite, 0, kMicrosoft},
        {"mysite, class 1", mysite, 1, "http://vendor.example/9x"},
        {"mysite, class 2", mysite, 2, "http://vendor.example/9x"},
        {"mysite, class 3", mysite, 3, "http://vendor.example/nt"},
        {"mysite, class 4", mysite, 4, kMicrosoft},
        {"mysite without its address", mysiteWithout9x, 2, kMicrosoft},
        {"another word acts like microsoft", other, 3, kMicrosoft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildDownloadAddress(c.instructions, c.windowsClass), c.address);
    }
    EXPECT_EQ(InstallerDownloadPage(), SiteAddress() + "/downloads/getwindowsinstaller.php");
}

// Letters, digits and "-._~" pass through unchanged. Every other byte becomes "%" plus two
// uppercase hex digits, so "+" becomes "%2B" and each byte of a multi-byte character is encoded
// separately. An empty product leaves "program=" with no value.
TEST(DownloadAddress, TheProductNameIsEncodedOnlyWhereAnAddressCannotCarryIt) {
    const std::pair<const char*, const char*> names[] = {
        {"Widget", "Widget"},
        {"Widget-2.0_beta~1", "Widget-2.0_beta~1"},
        {"Widget Pro", "Widget%20Pro"},
        {"Tom & Jerry", "Tom%20%26%20Jerry"},
        {"No#1", "No%231"},
        {"100%", "100%25"},
        {"a+b=c", "a%2Bb%3Dc"},
        {"Caf\xC3\xA9", "Caf%C3%A9"},
        {"", ""},
    };
    for (const auto& [name, encoded] : names) {
        SCOPED_TRACE(name);
        SetupInstructions halvex;
        halvex.product = name;
        EXPECT_EQ(BuildDownloadAddress(halvex, 2),
                  InstallerDownloadPage() + "?program=" + encoded + "&winver=Win98&whichfile=9x");
    }
}

}  // namespace
