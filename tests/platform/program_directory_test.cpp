/*
 * Checks how the program's data folder is chosen: an environment override wins and comes back
 * ending in a slash. Without the override, an installed layout seeds a per-user folder once from
 * the shared data beside bin. A folder beside the executable that already holds the data is then
 * used as it is. The Sandbox's home is what the override is expected to yield.
 */
#include "platform/program_directory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "sandbox.h"

namespace {

TEST(ProgramDirectory, VantorHomeWinsAndAlwaysEndsInASlash) {
    Sandbox sandbox;
    EXPECT_EQ(GetProgramDirectory(), sandbox.Home());
    const QByteArray home = qgetenv("VANTOR_HOME");
    // Chopping the last byte drops the trailing slash, so getting Home back shows the slash is
    // added again; the next line restores the value.
    qputenv("VANTOR_HOME", home.chopped(1));
    EXPECT_EQ(GetProgramDirectory(), sandbox.Home());
    qputenv("VANTOR_HOME", home);
    EXPECT_TRUE(GetExecutableDirectory().ends_with('/'));
}

TEST(ProgramDirectory, AnInstallSeedsTheUserFolderOnceAndKeepsTheUsersFiles) {
    Sandbox sandbox;
    const std::string root = sandbox.Scratch();
    QDir().mkpath(QString::fromStdString(root + "usr/bin"));
    QDir().mkpath(QString::fromStdString(root + "usr/share/vantor/help"));
    WriteBytes(root + "usr/share/vantor/robots.rdb", "shipped");
    WriteBytes(root + "usr/share/vantor/userbots.rdb", "");
    WriteBytes(root + "usr/share/vantor/help/help.htm", "<p>help");
    const std::string user = root + "data/vantor";
    // An empty first argument means no override, so the shared data under usr/share is copied into
    // the user folder.
    EXPECT_EQ(ResolveProgramDirectory("", root + "usr/bin", user), user + "/");
    EXPECT_EQ(ReadBytes(user + "/robots.rdb"), "shipped");
    EXPECT_EQ(ReadBytes(user + "/help/help.htm"), "<p>help");
    WriteBytes(user + "/userbots.rdb", "mine");
    // A second start must not copy the shared files again over the user's edited one.
    ResolveProgramDirectory("", root + "usr/bin", user);
    EXPECT_EQ(ReadBytes(user + "/userbots.rdb"), "mine") << "a second start keeps the user's file";

    // A writable folder beside the executable that holds the data is used as it is.
    WriteBytes(root + "usr/bin/robots.rdb", "portable");
    EXPECT_EQ(ResolveProgramDirectory("", root + "usr/bin", user), root + "usr/bin/");
    // Once data sits beside the executable it beats the user folder, and a home given explicitly
    // beats both.
    EXPECT_EQ(ResolveProgramDirectory(root + "home", root + "usr/bin", user), root + "home/");
}

}  // namespace
