/*
 * Tests for CPasswordSeal, which seals passwords under a key file in the folder it is given, and
 * for CSiteList, which loads, edits and writes ftplist.dat in the sandbox home. Line builds one
 * list line the way the file stores it, and Site fills a SavedSite with a server, a user and a
 * password. The SiteList tests write lines into the file, load them, select a site and read it
 * back, or remember sites and compare the text that was written. They cover file modes, how each
 * field reads into the dialog's values, replacing and deleting sites, the initial selection, and
 * the connection settings in the fifth field.
 */
#include "remote/site_list.h"

#include <gtest/gtest.h>

#include "remote/password_seal.h"
#include "sandbox.h"

namespace {

// Puts a 0xFF byte between each pair of fields and ends with CR LF. The check on the field's
// address adds the separator even after an empty first field, so Line({"", "x"}) gives "\xFFx\r\n"
// and not "x\r\n".
std::string Line(std::initializer_list<std::string> fields) {
    std::string line;
    for (const std::string& field : fields) {
        if (!line.empty() || &field != fields.begin()) line += '\xFF';
        line += field;
    }
    return line + "\r\n";
}

SavedSite Site(const std::string& server, const std::string& user = "u",
               const std::string& password = "pw", bool remember = true) {
    SavedSite site;
    site.server = server;
    site.user = user;
    site.password = password;
    site.rememberPassword = remember;
    return site;
}

class PasswordSealTest : public ::testing::Test {
protected:
    Sandbox sandbox;
    CPasswordSeal seal{sandbox.Scratch() + "config"};
};

TEST_F(PasswordSealTest, SealsUnderAPrivateKeyAndOpensAgain) {
    const std::string sealed = seal.Seal("s3cret p\xC3\xA4ss");
    ASSERT_TRUE(CPasswordSeal::IsSealed(sealed)) << sealed;
    EXPECT_EQ(sealed.find("s3cret"), std::string::npos);
    // A sealed value is written as a field of a list line, so it must contain none of the
    // separator or line-end bytes.
    EXPECT_EQ(sealed.find_first_of(std::string("\xFF\xFE\r\n", 4)), std::string::npos);
    EXPECT_EQ(FileMode(seal.KeyPath()), 0600u);
    EXPECT_EQ(seal.Open(sealed), std::optional<std::string>("s3cret p\xC3\xA4ss"));
    // A fresh nonce each time: the same password never looks the same twice.
    EXPECT_NE(seal.Seal("s3cret p\xC3\xA4ss"), sealed);
    // An empty password also survives a seal and open round trip.
    EXPECT_EQ(seal.Open(seal.Seal("")), std::optional<std::string>(""));
}

TEST_F(PasswordSealTest, ReadsTheReversedFormOfOlderLists) {
    // An unsealed field is read as the password reversed, and reading it creates no key file.
    EXPECT_EQ(seal.Open("terces"), std::optional<std::string>("secret"));
    EXPECT_FALSE(std::filesystem::exists(seal.KeyPath()));
}

TEST_F(PasswordSealTest, AFieldThatCannotBeOpenedGivesNothing) {
    const std::string sealed = seal.Seal("secret");
    CPasswordSeal otherUser(sandbox.Scratch() + "other");
    EXPECT_EQ(otherUser.Open(sealed), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(otherUser.KeyPath()));
    std::string damaged = sealed;
    // Switches one character near the end between A and B, so it changes whatever it held; opening
    // the damaged seal must then give nothing.
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_EQ(seal.Open(damaged), std::nullopt);
    EXPECT_EQ(seal.Open(std::string(CPasswordSeal::kPrefix) + "not base64!"), std::nullopt);
    EXPECT_EQ(seal.Open(std::string(CPasswordSeal::kPrefix)), std::nullopt);
    // A key file with the wrong contents makes even a good seal unreadable.
    WriteBytes(seal.KeyPath(), "garbage");
    EXPECT_EQ(seal.Open(sealed), std::nullopt);
}

class SiteListTest : public ::testing::Test {
protected:
    std::string ListPath() { return sandbox.Path("ftplist.dat"); }

    Sandbox sandbox;
    CPasswordSeal seal{sandbox.Scratch() + "config"};
};

// Also checks the line layout: the third field, written "true" here, reads back as createNew, and
// the root is stored as an option number and its text joined by @, with 3 for a specified root.
TEST_F(SiteListTest, TheFirstSiteCreatesAPrivateListOfOneLine) {
    {
        CSiteList sites(sandbox.Home(), seal);
        // Load returns the number of sites read, 0 when there is no file, and InitialSelection
        // gives -1 when there are no sites.
        EXPECT_EQ(sites.Load(), 0);
        EXPECT_EQ(CSiteList::InitialSelection(-1, 0), -1);
        SavedSite site = Site("ftp.example.com", "alice", "secret");
        site.createNew = true;
        site.rootOption = SavedSite::kSpecifiedRoot;
        site.rootText = "docs";
        EXPECT_EQ(sites.RememberSite(site), 0);
    }
    // The inner block has already destroyed the list, so RememberSite must have written the file
    // itself; the password may appear neither as plain text nor reversed.
    EXPECT_EQ(FileMode(ListPath()), 0600u);
    const std::string text = sandbox.ReadFile("ftplist.dat");
    EXPECT_EQ(text.find("secret"), std::string::npos);
    EXPECT_EQ(text.find("terces"), std::string::npos);
    ASSERT_TRUE(
        text.ends_with("\xFF"
                       "true\xFF"
                       "3@docs\xFF\xFF"
                       "ftp.example.com\r\n"))
        << text;
    ASSERT_TRUE(
        text.starts_with("alice\xFF"
                         "{sb1}"));

    CSiteList again(sandbox.Home(), seal);
    ASSERT_EQ(again.Load(), 1);
    ASSERT_TRUE(again.SelectSite(CSiteList::InitialSelection(-1, again.Count())));
    const SavedSite read = again.CurrentSite();
    EXPECT_EQ(read.server, "ftp.example.com");
    EXPECT_EQ(read.user, "alice");
    EXPECT_EQ(read.password, "secret");
    EXPECT_TRUE(read.rememberPassword);
    EXPECT_EQ(read.rootOption, SavedSite::kSpecifiedRoot);
    EXPECT_EQ(read.rootText, "docs");
    EXPECT_TRUE(read.createNew);
}

TEST_F(SiteListTest, AnOlderWorldReadableListIsMadePrivateWhenWritten) {
    sandbox.WriteFile("ftplist.dat", Line({"bob", "", "false", "2@", "", "old.example"}));
    ::chmod(ListPath().c_str(), 0644);
    CSiteList sites(sandbox.Home(), seal);
    sites.Load();
    sites.RememberSite(Site("new.example"));
    sites.Flush();
    EXPECT_EQ(FileMode(ListPath()), 0600u);
}

TEST_F(SiteListTest, FieldsAreReadAsTheDialogShowsThem) {
    struct Case {
        std::string password;
        std::string root;
        std::string expectPassword;
        bool expectRemember;
        SavedSite::RootOption expectOption;
        std::string expectRootText;
    };
    const std::string sealed = seal.Seal("pw");
    // Each case pairs a password field and a root field with what the dialog should show. The
    // reversed "wp" and a sealed value both open to "pw" and turn rememberPassword on. Blank,
    // empty or unopenable passwords give none. A root with an unknown number, or with no @ at all,
    // falls back to kSpecifiedRoot and keeps any text after the @.
    const Case cases[] = {
        {"wp", "1@", "pw", true, SavedSite::kCheckCommonRoots, ""},
        {sealed, "2@kept", "pw", true, SavedSite::kServerDefault, "kept"},
        {"  ", "3@cmd:root", "", false, SavedSite::kSpecifiedRoot, "cmd:root"},
        {"", "", "", false, SavedSite::kSpecifiedRoot, ""},
        {"", "x", "", false, SavedSite::kSpecifiedRoot, ""},
        {std::string(CPasswordSeal::kPrefix) + "AAAA", "9@abc", "", false,
         SavedSite::kSpecifiedRoot, "abc"},
    };
    // A comment line and an empty line come first, and Load must not count them as sites.
    std::string text = "// a comment line\r\n\r\n";
    for (const Case& c : cases) text += Line({"user", c.password, "false", c.root, "", "host"});
    sandbox.WriteFile("ftplist.dat", text);
    CSiteList sites(sandbox.Home(), seal);
    ASSERT_EQ(sites.Load(), static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(sites.SelectSite(static_cast<int>(i)));
        const SavedSite site = sites.CurrentSite();
        EXPECT_EQ(site.password, cases[i].expectPassword);
        EXPECT_EQ(site.rememberPassword, cases[i].expectRemember);
        EXPECT_EQ(site.rootOption, cases[i].expectOption);
        EXPECT_EQ(site.rootText, cases[i].expectRootText);
        EXPECT_FALSE(site.createNew);
    }
}

TEST_F(SiteListTest, OkReplacesTheSiteWithTheSameServerTextAndAddsOneDifferingInCase) {
    sandbox.WriteFile("ftplist.dat", Line({"bob", "", "false", "2@", "reserved", "ftp.example"}) +
                                         Line({"eve", "", "false", "1@", "", "other"}));
    CSiteList sites(sandbox.Home(), seal);
    sites.Load();
    // Site 1 is selected, yet RememberSite matches on server text: it replaces the first entry and
    // returns 0.
    ASSERT_TRUE(sites.SelectSite(1));
    SavedSite site = Site("ftp.example", "carol", "pw", false);
    site.rootOption = SavedSite::kServerDefault;
    site.rootText = "still kept";
    EXPECT_EQ(sites.RememberSite(site), 0);
    // FTP.example differs only in case, so it is added at the end as index 2.
    EXPECT_EQ(sites.RememberSite(Site("FTP.example", "dave", "pw", true)), 2);
    // With requiresLogin off, the written line is expected to hold an empty password even though
    // rememberPassword is on.
    site.requiresLogin = false;
    site.rememberPassword = true;
    EXPECT_EQ(sites.RememberSite(site), 0);
    sites.Flush();
    const std::string text = sandbox.ReadFile("ftplist.dat");
    // The root text survives under kServerDefault, and the file's fifth field "reserved" is
    // carried through the replace.
    EXPECT_TRUE(
        text.starts_with(Line({"carol", "", "false", "2@still kept", "reserved", "ftp.example"}) +
                         Line({"eve", "", "false", "1@", "", "other"}) + "dave\xFF{sb1}"))
        << text;
    EXPECT_EQ(sites.ServerTexts(),
              (std::vector<std::string>{"ftp.example", "other", "FTP.example"}));
}

TEST_F(SiteListTest, DeleteSiteNeedsTwoSitesAndWritesAtOnce) {
    sandbox.WriteFile("ftplist.dat", Line({"a", "", "false", "1@", "", "one"}));
    {
        CSiteList sites(sandbox.Home(), seal);
        sites.Load();
        ASSERT_TRUE(sites.SelectSite(0));
        // With a single site DeleteCurrentSite refuses and the count stays at 1.
        EXPECT_FALSE(sites.DeleteCurrentSite());
        EXPECT_EQ(sites.Count(), 1);
    }
    sandbox.WriteFile("ftplist.dat", Line({"a", "", "false", "1@", "", "one"}) +
                                         Line({"b", "", "false", "3@docs", "", "two"}));
    CSiteList sites(sandbox.Home(), seal);
    sites.Load();
    ASSERT_TRUE(sites.SelectSite(1));
    ASSERT_TRUE(sites.DeleteCurrentSite());
    // No Flush is called, yet the file already holds only the remaining line.
    EXPECT_EQ(sandbox.ReadFile("ftplist.dat"), Line({"a", "", "false", "1@", "", "one"}));
    EXPECT_EQ(FileMode(ListPath()), 0600u);
    // With no entry selected the fields still show the deleted site.
    EXPECT_FALSE(sites.SelectSite(-1));
    EXPECT_EQ(sites.CurrentSite().user, "b");
    EXPECT_EQ(sites.CurrentSite().rootText, "docs");
}

TEST(SiteListSelectionTest, LoginSelectOutsideTheListSelectsTheLastSite) {
    // Each row is the requested index, the site count and the expected selection. Negative or
    // past-the-end indexes select the last site, so 7 of 3 gives 2 and -5 of 1 gives 0; an empty
    // list gives -1.
    const int cases[][3] = {{-1, 3, 2}, {0, 3, 0},  {2, 3, 2}, {3, 3, 2},
                            {7, 3, 2},  {-5, 1, 0}, {0, 0, -1}};
    for (const auto& c : cases) EXPECT_EQ(CSiteList::InitialSelection(c[0], c[1]), c[2]);
}

TEST_F(SiteListTest, AnSftpSiteKeepsItsProtocolKeyFileAndAgentInTheReservedField) {
    // Older lists (empty or foreign fifth field) stay FTP; the foreign value is carried along
    // while the site is saved as FTP, and replaced once it is saved as SFTP.
    sandbox.WriteFile("ftplist.dat", Line({"a", "", "false", "1@", "", "old.example"}) +
                                         Line({"b", "", "false", "1@", "theirs", "foreign"}));
    CSiteList sites(sandbox.Home(), seal);
    sites.Load();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(sites.SelectSite(i));
        EXPECT_EQ(sites.CurrentSite().protocol, SiteProtocol::kFtp);
    }
    SavedSite foreign = Site("foreign", "b", "", false);
    // Saving the foreign-field site again as FTP must leave its unknown fifth-field value in
    // place.
    sites.RememberSite(foreign);
    sites.Flush();
    EXPECT_NE(
        sandbox.ReadFile("ftplist.dat").find(Line({"b", "", "false", "1@", "theirs", "foreign"})),
        std::string::npos);

    // A key path with every byte that could end a field, a line or a value.
    SavedSite sftp = Site("sftp.example", "c", "", false);
    sftp.protocol = SiteProtocol::kSftp;
    // The key path contains the separator and line-end bytes as well as %, & and =, so the fifth
    // field must escape them all for the path to read back unchanged.
    sftp.keyFile = std::string("/home/u/keys/id 100%&a=b\xFF\xFE\r\n") + "end";
    SavedSite agent = Site("foreign", "b", "", false);
    agent.protocol = SiteProtocol::kSftp;
    agent.useAgent = true;
    sites.RememberSite(sftp);
    sites.RememberSite(agent);
    sites.Flush();
    CSiteList again(sandbox.Home(), seal);
    // The agent site replaced the foreign entry at index 1, and the new SFTP site was added as
    // index 2.
    ASSERT_EQ(again.Load(), 3);
    ASSERT_TRUE(again.SelectSite(2));
    EXPECT_EQ(again.CurrentSite().protocol, SiteProtocol::kSftp);
    EXPECT_EQ(again.CurrentSite().keyFile, sftp.keyFile);
    EXPECT_FALSE(again.CurrentSite().useAgent);
    ASSERT_TRUE(again.SelectSite(1));
    EXPECT_EQ(again.CurrentSite().protocol, SiteProtocol::kSftp);
    EXPECT_TRUE(again.CurrentSite().useAgent);
    EXPECT_EQ(again.CurrentSite().keyFile, "");
    ASSERT_TRUE(again.SelectSite(0));
    EXPECT_EQ(again.CurrentSite().protocol, SiteProtocol::kFtp);

    // Saved as FTP again, the site's own SFTP settings go.
    again.RememberSite(foreign);
    again.Flush();
    // The fifth field is now empty: the foreign value was replaced when the site was saved as SFTP
    // and does not come back.
    EXPECT_NE(sandbox.ReadFile("ftplist.dat").find(Line({"b", "", "false", "1@", "", "foreign"})),
              std::string::npos);
}

TEST(SiteConnectionField, ValuesThatAreNotTheProgramsOwnLeaveTheSiteFtp) {
    struct Case {
        std::string field;
        bool own;
        SiteProtocol protocol;
        std::string keyFile;
    };
    // DecodeConnection returns whether the field is in the program's own form, and only then does
    // it set protocol and keyFile. An unknown name such as later is skipped and the key is
    // percent-decoded (%2F to /). An unknown protocol, a broken escape or a name without = leave
    // the site as FTP.
    const Case cases[] = {
        {"", false, SiteProtocol::kFtp, ""},
        {"protocol=ftp", true, SiteProtocol::kFtp, ""},
        {"protocol=sftp", true, SiteProtocol::kSftp, ""},
        {"protocol=sftp&later=x&key=%2Fk", true, SiteProtocol::kSftp, "/k"},
        {"protocol=gopher", false, SiteProtocol::kFtp, ""},
        {"protocol=sftp&key=%2", false, SiteProtocol::kFtp, ""},
        {"protocol=sftp&key=%zz", false, SiteProtocol::kFtp, ""},
        {"protocol=sftp&agent", false, SiteProtocol::kFtp, ""},
        {"sftp", false, SiteProtocol::kFtp, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        SavedSite site;
        EXPECT_EQ(CSiteList::DecodeConnection(c.field, site), c.own);
        EXPECT_EQ(site.protocol, c.protocol);
        EXPECT_EQ(site.keyFile, c.keyFile);
    }
}

}  // namespace
