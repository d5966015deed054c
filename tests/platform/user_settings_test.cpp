/*
 * Checks the UserSettings store. The default constructor and ForCurrentUser reach the current
 * user's store, while a path gives a store kept in that INI file alone. An empty section puts a
 * key at the top level. Values written through one object must be read back through a fresh one.
 * The Sandbox redirects the current user's store, so no test touches the real one.
 */
#include "platform/user_settings.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "sandbox.h"

namespace {

TEST(UserSettings, ValuesWithAndWithoutSectionAndTheirDefaults) {
    Sandbox sandbox;
    UserSettings settings;
    // Nothing is stored yet, so the default given comes back.
    EXPECT_EQ(settings.GetInt("", "SortDirs", 1), 1);
    EXPECT_EQ(settings.GetString("HelpInfo", "HelpPath", "none"), "none");
    settings.WriteInt("", "SortDirs", 0);
    settings.WriteString("HelpInfo", "HelpPath", "/srv/docs");
    // A second object must see the writes, so they reach the backing store rather than one
    // object's memory.
    UserSettings again;
    EXPECT_EQ(again.GetInt("", "SortDirs", 1), 0);
    EXPECT_EQ(again.GetString("HelpInfo", "HelpPath"), "/srv/docs");
    EXPECT_EQ(again.GetString("", "HelpPath", "x"), "x") << "the section is part of the name";
}

TEST(UserSettings, AStoreOnAFileKeepsItsValuesThereAndNowhereElse) {
    Sandbox sandbox;
    const std::string path = sandbox.Scratch() + "settings.ini";
    UserSettings settings(path);
    EXPECT_EQ(settings.GetInt("", "SortDirs", 1), 1);
    settings.WriteInt("", "SortDirs", 0);
    settings.WriteString("HelpInfo", "HelpPath", "/srv/docs");
    // The UTF-8 value checks that multibyte text round-trips through the file unchanged.
    settings.WriteString("", "LoginSelect", "caf\xC3\xA9");

    const UserSettings again(path);
    EXPECT_EQ(again.GetInt("", "SortDirs", 1), 0);
    EXPECT_EQ(again.GetString("HelpInfo", "HelpPath"), "/srv/docs");
    EXPECT_EQ(again.GetString("", "LoginSelect"), "caf\xC3\xA9");
    // The raw file must hold INI section headers and key=value lines.
    const std::string file = ReadBytes(path);
    EXPECT_NE(file.find("[HelpInfo]"), std::string::npos) << file;
    EXPECT_NE(file.find("HelpPath=/srv/docs"), std::string::npos) << file;

    // Writes to the file store reached neither the current user's store nor another file.
    EXPECT_EQ(UserSettings::ForCurrentUser().GetInt("", "SortDirs", 1), 1);
    EXPECT_EQ(UserSettings(sandbox.Scratch() + "other.ini").GetString("HelpInfo", "HelpPath", "-"),
              "-");
}

TEST(UserSettings, TheSandboxStoreIsTheCurrentUsersStoreInTheSandbox) {
    Sandbox sandbox;
    sandbox.Settings().WriteString("HelpInfo", "HelpPath", "/from/the/test");
    EXPECT_EQ(UserSettings().GetString("HelpInfo", "HelpPath"), "/from/the/test");
    // A write through ForCurrentUser shows up in the sandbox's store, so both name the same store.
    UserSettings::ForCurrentUser().WriteInt("", "SortDirs", 0);
    EXPECT_EQ(sandbox.Settings().GetInt("", "SortDirs", 1), 0);
}

}  // namespace

namespace {

// The folder of the store is where its file is, for a file store and for the current user's.
TEST(UserSettings, FolderIsTheFolderOfTheStoresFile) {
    Sandbox sandbox;
    EXPECT_EQ(UserSettings(sandbox.Scratch() + "sub/settings.ini").Folder(),
              sandbox.Scratch() + "sub/");
    const std::string folder = UserSettings().Folder();
    // The current user's store lives in an organization folder under the sandbox's config folder,
    // and writing a value makes its .conf file appear there.
    EXPECT_TRUE(folder.ends_with("/config/Halvex/")) << folder;
    UserSettings().WriteInt("", "SortDirs", 0);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folder + "vantor.conf"))) << folder;
}

}  // namespace
