/*
 * Tests the desktop setup host on Linux. It checks how InstructionFilePathFor derives an
 * instruction file path, and what QueryVersion and LauncherPath report on the test machine. It
 * also checks HasInstallerFor and OpenPackage against a private MIME database and applications
 * folder, which the suite-level setup selects through the XDG environment variables. That folder
 * tree is built once for the suite and shared by all its tests.
 */
#include "platform/desktop_setup_host.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <memory>

#include "sandbox.h"
#include "setup/windows_class.h"

namespace {

// The cases show that only the last dot in the file name counts. A dot in a folder name is
// ignored, so "widget.app/setup" gets ".kvx" appended. A leading dot is not treated as an
// extension, and "setup.tar.gz" loses only ".gz".
TEST(InstructionFilePath, TheExtensionOfTheNameIsReplacedOrKvxAppended) {
    const std::pair<const char*, const char*> paths[] = {
        {"/opt/widget/setup", "/opt/widget/setup.kvx"},
        {"/opt/widget/setup.exe", "/opt/widget/setup.kvx"},
        {"/opt/widget/setup.bin", "/opt/widget/setup.kvx"},
        {"/opt/widget/setup.x", "/opt/widget/setup.kvx"},
        {"/opt/widget.app/setup", "/opt/widget.app/setup.kvx"},
        {"/opt/widget/.setup", "/opt/widget/.setup.kvx"},
        {"/opt/widget/setup.tar.gz", "/opt/widget/setup.tar.kvx"},
        {"setup", "setup.kvx"},
    };
    for (const auto& [launcher, instructions] : paths)
        EXPECT_EQ(InstructionFilePathFor(launcher), instructions) << launcher;
}

// On the Linux test machine the family is Other, so windows_class::Of yields 0. Both launcher
// paths are canonicalised, so a link or a relative segment on either side does not fail the match.
TEST(DesktopSetupHost, LinuxIsNeitherWindowsFamilyAndTheLauncherKnowsItsPath) {
    DesktopSetupHost host;
    const std::optional<OsVersion> version = host.QueryVersion();
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->family, OsFamily::Other);
    EXPECT_GT(version->major, 0u);
    EXPECT_EQ(windows_class::Of(version), 0);
    EXPECT_EQ(QDir(QString::fromStdString(host.LauncherPath())).canonicalPath(),
              QDir(QCoreApplication::applicationFilePath()).canonicalPath());
}

// A desktop of its own: a shared MIME database that knows two package types, and one
// application that opens the first. GIO reads these folders once per process, so every test of
// the suite shares them.
class DesktopInstallerTest : public ::testing::Test {
protected:
    // XDG_DATA_DIRS and XDG_CONFIG_DIRS point at folders the suite controls, so the machine's own
    // MIME database and application associations are not consulted. GIO_USE_VFS keeps GIO on the
    // local file system.
    static void SetUpTestSuite() {
        s_desktop = std::make_unique<QTemporaryDir>();
        const QString root = s_desktop->path();
        QDir().mkpath(root + "/data/mime");
        QDir().mkpath(root + "/data/applications");
        WriteBytes((root + "/data/mime/globs2").toStdString(),
                   "50:application/x-vantor-package:*.vtpkg\n"
                   "50:application/x-vantor-orphan:*.vtorphan\n");
        // The Exec command runs true, which exits at once, so opening a package launches nothing
        // visible.
        WriteBytes((root + "/data/applications/vantor-installer.desktop").toStdString(),
                   "[Desktop Entry]\nType=Application\nName=Vantor Test Installer\n"
                   "Exec=true %f\nMimeType=application/x-vantor-package;\n");
        // As the desktop database tool leaves it when the application is installed.
        WriteBytes((root + "/data/applications/mimeinfo.cache").toStdString(),
                   "[MIME Cache]\napplication/x-vantor-package=vantor-installer.desktop;\n");
        QDir().mkpath(root + "/config");
        QDir().mkpath(root + "/system");
        qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
        qputenv("XDG_DATA_DIRS", (root + "/system").toUtf8());
        qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", (root + "/config").toUtf8());
        qputenv("GIO_USE_VFS", "local");
    }
    // Dropping the QTemporaryDir deletes the whole private desktop folder after the last test of
    // the suite.
    static void TearDownTestSuite() { s_desktop.reset(); }

    // Builds the absolute path of a file under the private data folder, for example
    // "mime/mime.cache".
    static std::string Data(const char* name) {
        return (s_desktop->path() + "/data/" + name).toStdString();
    }

    Sandbox sandbox;
    DesktopSetupHost host;
    static std::unique_ptr<QTemporaryDir> s_desktop;
};

// The static member still needs this definition outside the class.
std::unique_ptr<QTemporaryDir> DesktopInstallerTest::s_desktop;

// None of these files is written, so each answer comes from the file name alone. The orphan type
// is known to the database, but no application claims it. An unknown extension and a missing
// extension both answer false rather than returning an error.
TEST_F(DesktopInstallerTest, TheInstallerIsPresentExactlyWhenTheTypeHasADefaultApplication) {
    const std::pair<const char*, bool> packages[] = {
        {"widget.vtpkg", true},
        {"widget.vtorphan", false},
        {"widget.unknown-type-here", false},
        {"widget", false},
    };
    for (const auto& [name, present] : packages) {
        SCOPED_TRACE(name);
        const Result<bool> answer = host.HasInstallerFor(sandbox.Path(name));
        ASSERT_TRUE(answer) << answer.status().text();
        EXPECT_EQ(*answer, present);
    }

    // A database file that cannot be read is the registry error, in the system's words.
    QDir().mkpath(QString::fromStdString(Data("mime/mime.cache")));
    // A folder placed where mime.cache is looked for makes the database read fail with EISDIR.
    const Result<bool> unreadable = host.HasInstallerFor(sandbox.Path("widget.vtpkg"));
    // The folder is removed before any assertion, so a failing ASSERT cannot leave it behind for
    // later tests in the suite.
    QDir().rmdir(QString::fromStdString(Data("mime/mime.cache")));
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.status().code(), EISDIR);
    EXPECT_EQ(unreadable.status().text(), std::strerror(EISDIR));
}

// The missing package fails even though its type has an application. The orphan exists but has no
// application to open it.
TEST_F(DesktopInstallerTest, APackageOpensWithItsDefaultApplicationOnlyWhenThereIsOne) {
    sandbox.WriteFile("widget.vtpkg", "package");
    sandbox.WriteFile("widget.vtorphan", "package");
    EXPECT_TRUE(host.OpenPackage(sandbox.Path("widget.vtpkg")));
    EXPECT_FALSE(host.OpenPackage(sandbox.Path("missing.vtpkg")));
    EXPECT_FALSE(host.OpenPackage(sandbox.Path("widget.vtorphan")));
}

}  // namespace
