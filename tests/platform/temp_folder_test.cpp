/*
 * Checks TempFolder, which creates empty, owner-only files named by a prefix, a random part and a
 * .tmp ending, in one folder whose path ends in a slash. TempFolder::System follows the user's
 * temporary folder, and the older CreateTempFile writes there too. Each case runs in a Sandbox, so
 * the system folder is the sandbox's own.
 */
#include "platform/temp_folder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>

#include "platform/temp_file.h"
#include "sandbox.h"

namespace {

class TempFolderTest : public ::testing::Test {
protected:
    // Private 0600, empty, prefix and ".tmp" around the random part, in the folder.
    static void ExpectFreshFile(const std::string& path, const std::string& folder) {
        ASSERT_FALSE(path.empty());
        const QFileInfo info(QString::fromStdString(path));
        EXPECT_TRUE(info.fileName().startsWith("vnt")) << path;
        EXPECT_TRUE(info.fileName().endsWith(".tmp")) << path;
        // absolutePath has no trailing slash, so one is added before comparing with Path(), which
        // ends in one.
        EXPECT_EQ(info.absolutePath() + '/', QString::fromStdString(folder));
        EXPECT_EQ(info.size(), 0);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // Only the permission bits are compared, and 0600 means read and write for the owner
        // alone.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }

    Sandbox sandbox;
};

TEST_F(TempFolderTest, FilesAreCreatedUniqueAndPrivateInTheFolderGiven) {
    const std::string folder = sandbox.Scratch() + "session";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const TempFolder temp(folder);
    EXPECT_EQ(temp.Path(), folder + "/") << "the folder always ends in a slash";
    const std::string a = temp.CreateFile("vnt");
    const std::string b = temp.CreateFile("vnt");
    ExpectFreshFile(a, temp.Path());
    ExpectFreshFile(b, temp.Path());
    EXPECT_NE(a, b);
    // Building from a path that already ends in a slash must not add a second one.
    EXPECT_EQ(TempFolder(temp.Path()).Path(), temp.Path());
}

TEST_F(TempFolderTest, AMissingFolderGivesNoFile) {
    // CreateFile reports failure with an empty path; it does not create the missing folder.
    EXPECT_EQ(TempFolder(sandbox.Scratch() + "gone").CreateFile("vnt"), "");
}

TEST_F(TempFolderTest, TheSystemFolderIsTheUsersAndTheOldFunctionUsesIt) {
    const std::string system = TempFolder::System().Path();
    EXPECT_EQ(system, QDir::tempPath().toStdString() + "/");
    EXPECT_EQ(sandbox.Temp().Path(), system) << "the sandbox points TMPDIR at its own folder";
    const std::string a = CreateTempFile("vnt");
    const std::string b = CreateTempFile("vnt");
    ExpectFreshFile(a, system);
    ExpectFreshFile(b, system);
    EXPECT_NE(a, b);
}

}  // namespace
