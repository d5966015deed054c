#include "platform/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "sandbox.h"

namespace {

TEST(Shell, LocalTargetsReportWhatIsMissing) {
    Sandbox sandbox;
    WriteBytes(sandbox.Scratch() + "page.htm", "<p>");
    EXPECT_EQ(CheckLocalTarget(sandbox.Scratch() + "page.htm"), ShellResult::Ok);
    EXPECT_EQ(CheckLocalTarget(sandbox.Scratch() + "gone.htm"), ShellResult::FileNotFound);
    EXPECT_EQ(CheckLocalTarget(sandbox.Scratch() + "nodir/gone.htm"), ShellResult::PathNotFound);
    EXPECT_TRUE(IsAddressWithScheme("https://www.example.org/x"));
    EXPECT_TRUE(IsAddressWithScheme("mailto:a@b.example"));
    EXPECT_FALSE(IsAddressWithScheme("/home/user/help/a.htm"));
    EXPECT_FALSE(IsAddressWithScheme("C:\\Tools\\help\\a.htm"));
    DesktopShell desktop;
    EXPECT_EQ(desktop.Open(sandbox.Scratch() + "nodir/x.htm", {}, nullptr), ShellResult::PathNotFound);
}

}  // namespace
