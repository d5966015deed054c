// The main window's "Remote FTP Site" group against real servers: the login dialog, the tree the
// site fills, the buttons, the caption and its padlock, "<<<" and the double click, and commands
// given while the site is busy. What the site does without a window is remote_site_test's.
#include <QAccessible>
#include <QLabel>

#include "ftp_main_window.h"

namespace {

using Lines = std::vector<std::string>;

class RemoteSiteLogonTest : public FtpMainWindowTest {
protected:
    static QLabel* Padlock(D& d) { return d.Item<QLabel>(D::kIdSecurity); }
};

TEST_F(RemoteSiteLogonTest, AnonymousLogonShowsTheTopThenLogoffShowsNoConnection) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        EXPECT_EQ(Root(d)->text(0), "No Open FTP Connection");
        EXPECT_TRUE(Padlock(d)->isHidden());
        LogOn(d, {});
        // The site's lines, a line of its own for each part of one with line breaks.
        const Lines lines = StatusLines(d);
        EXPECT_EQ(lines.front(), "Connecting to 127.0.0.1 annonymously");
        EXPECT_EQ(Lines(lines.begin() + 1, lines.begin() + 4),
                  (Lines{"Connected to FTP Server",
                         "The connection is not encrypted: the server does not offer TLS.",
                         "Loading remote file structure..."}));
        EXPECT_EQ(lines.back(), "Done.  0 file(s) and 2 subs in directory.");
        ASSERT_EQ(Tree(d).topLevelItemCount(), 1);
        EXPECT_EQ(Root(d)->text(0), "/");
        EXPECT_TRUE(Root(d)->isExpanded());
        EXPECT_EQ(Children(Root(d)), (Lines{"home 1", "pub 1"}));
        EXPECT_EQ(Children(Child(Root(d), "home")), Lines{"1 1"}) << "a placeholder to expand";
        EXPECT_TRUE(Tree(d).rootIsDecorated());
        EXPECT_TRUE(Tree(d).isEnabled());
        EXPECT_EQ(d.GetDlgItemText(D::kIdLogon), "&Logoff FTP Server");
        EXPECT_EQ(d.GetDlgItemText(D::kIdSiteGroup), "Remote FTP Site:  " + Host());
        EXPECT_TRUE(d.IsDlgItemEnabled(D::kIdAddRemote));
        EXPECT_TRUE(d.IsDlgItemEnabled(D::kIdLogon));
        EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdDownload));
        EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdUpload)) << "nothing edited yet";
        // How the connection is protected stays in view beside the caption while logged on,
        // with a name and a tool tip that say it.
        ASSERT_FALSE(Padlock(d)->isHidden());
        EXPECT_EQ(Padlock(d)->accessibleName(), "Connection: FTP, not encrypted");
        EXPECT_EQ(Padlock(d)->toolTip(), Padlock(d)->accessibleName());
        QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(Padlock(d));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->role(), QAccessible::Graphic);
        EXPECT_EQ(picture->text(QAccessible::Name).toStdString(), "Connection: FTP, not encrypted");

        ClickLogon(d);
        EXPECT_EQ(StatusLines(d).back(), "Disconnected from FTP Server");
        ASSERT_EQ(Tree(d).topLevelItemCount(), 1);
        EXPECT_EQ(Root(d)->text(0), "No Open FTP Connection");
        EXPECT_EQ(CRemoteTreeCtrl::PictureOf(Root(d)), 0);
        EXPECT_FALSE(State(d).loggedOn);
        EXPECT_EQ(d.GetDlgItemText(D::kIdLogon), "&Logon FTP Server");
        EXPECT_EQ(d.GetDlgItemText(D::kIdSiteGroup), "Remote FTP Site");
        EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdAddRemote));
        EXPECT_TRUE(Padlock(d)->isHidden());
    });
}

// The tree shows a listing in the order the preferences ask for, with the picture of each kind
// of file; robots.txt enables Download until the logoff.
TEST_F(RemoteSiteLogonTest, TheTreeShowsTheSpecifiedRootInBothOrders) {
    ASSERT_TRUE(StartPyftpdlib());
    const struct {
        bool sorted;
        Lines children;
    } cases[] = {
        {true, {"a 1", "b 1", "index.htm 3", "robots.txt 7", "logo.gif 2"}},
        {false, {"index.htm 3", "a 1", "robots.txt 5", "logo.gif 2", "b 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sorted ? "sorted" : "server order");
        app.m_bSortDirs = c.sorted;
        Run([&](D& d) {
            LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "docs"});
            EXPECT_EQ(StatusLines(d).front(), "Connecting to 127.0.0.1 as u");
            EXPECT_EQ(Root(d)->text(0), "/home/u/docs/");
            EXPECT_EQ(Children(Root(d)), c.children);
            EXPECT_TRUE(d.IsDlgItemEnabled(D::kIdDownload)) << "robots.txt was listed";
            ClickLogon(d);
            EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdDownload));
        });
    }
}

TEST_F(RemoteSiteLogonTest, RefusedLoginIsReportedAndLeavesNoConnection) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        prompter.ExpectWhere(
            [](const MessageRequest& r) {
                return r.text.starts_with(
                           "The server refused the user name or password.\n\n"
                           "The server said: 530 ") &&
                       r.title == "Vantor" && r.icon == MbIcon::Exclamation &&
                       r.buttons == MbButtons::Ok;
            },
            kIdOk, "the server's refusal");
        LogOn(d, {"u", "wrong", L::kIdServerDefault, ""});
        prompter.Verify();
        EXPECT_TRUE(StatusLines(d).back().starts_with("ERROR: The server refused"))
            << StatusLines(d).back();
        EXPECT_EQ(Root(d)->text(0), "No Open FTP Connection");
        EXPECT_EQ(d.GetDlgItemText(D::kIdLogon), "&Logon FTP Server");
        EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdAddRemote));
        EXPECT_TRUE(d.IsDlgItemEnabled(D::kIdLogon));

        // The next logon works.
        LogOn(d, {"u", "secret", L::kIdServerDefault, ""});
        EXPECT_TRUE(State(d).loggedOn);
        EXPECT_EQ(Root(d)->text(0), "/home/u/");
    });
}

TEST_F(RemoteSiteLogonTest, CancelledLoginLeavesTheTreeEmpty) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        modals.Expect<L>([](L& l) { l.ClickDlgItem(kIdCancel); });
        ClickLogon(d);
        EXPECT_EQ(Tree(d).topLevelItemCount(), 0);
        EXPECT_FALSE(State(d).loggedOn);
        EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdAddRemote));
        EXPECT_TRUE(d.IsDlgItemEnabled(D::kIdLogon));
    });
}

// The login directory holds docs, an empty directory, public_html, a link to it and a link to a
// file; expanding lists a directory, collapsing lists it again.
TEST_F(RemoteSiteLogonTest, ExpandingAndCollapsingListEveryTimeAndAnEmptyDirectoryShowsEmpty) {
    site.SetServerOrder("home/u", "docs\nempty\npublic_html\nwww\nstart.htm\n");
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        LogOn(d, {"u", "secret", L::kIdServerDefault, ""});
        EXPECT_EQ(Children(Root(d)),
                  (Lines{"docs 1", "empty 1", "public_html 1", "www 1", "start.htm 3"}));

        QTreeWidgetItem* empty = Child(Root(d), "empty");
        Expand(d, empty);
        EXPECT_EQ(Children(empty), Lines{"::Empty:: 7"});
        EXPECT_EQ(StatusLines(d).back(), "There are no files in this directory.");

        QTreeWidgetItem* www = Child(Root(d), "www");
        for (int round = 0; round < 2; ++round) {
            Expand(d, www);
            Collapse(d, www);
        }
        const std::string loading = "Loading directory information for /home/u/www/*";
        int listings = 0;
        for (const std::string& line : StatusLines(d)) listings += line == loading;
        EXPECT_EQ(listings, 4);
        EXPECT_EQ(Children(www), (Lines{"img 1", "ROBOTS.TXT 7", "Robots.txt.old 5"}));
        EXPECT_TRUE(State(d).robotsFound) << "letter case does not matter";
        EXPECT_TRUE(Tree(d).isEnabled());
    });
}

// "<<<" adds the selected item's path below the document root; a double click does the same for
// a file while "<<<" is enabled.
TEST_F(RemoteSiteLogonTest, AddRemotePathAndDoubleClick) {
    site.SetServerOrder("home/u", "docs\nempty\npublic_html\nwww\nstart.htm\n");
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        LogOn(d, {"u", "secret", L::kIdServerDefault, ""});
        Expand(d, Child(Root(d), "empty"));
        Expand(d, Child(Root(d), "docs"));
        const struct {
            QTreeWidgetItem* item;
            const char* added;  // nullptr: nothing is added
        } cases[] = {
            {Root(d), "/"},
            {Child(Child(Root(d), "docs"), "a"), "/docs/a/"},
            {Child(Child(Root(d), "docs"), "index.htm"), "/docs/index.htm"},
            {Child(Root(d), "start.htm"), "/start.htm"},
            {Child(Child(Root(d), "empty"), "::Empty::"), nullptr},
        };
        Lines expected;
        for (const auto& c : cases) {
            ASSERT_NE(c.item, nullptr);
            Select(d, c.item);
            d.ClickDlgItem(D::kIdAddRemote);
            if (c.added) expected.push_back(c.added);
            EXPECT_EQ(Shown(d), expected);
        }
        EXPECT_TRUE(d.Document().IsModified());
        EXPECT_TRUE(d.IsDlgItemEnabled(D::kIdUpload)) << "edited while connected";

        // The same path again is refused with its message.
        prompter.Expect(DuplicatePathMessage("/start.htm"), kIdOk);
        Select(d, Child(Root(d), "start.htm"));
        d.ClickDlgItem(D::kIdAddRemote);
        prompter.Verify();

        QTreeWidgetItem* logo = Child(Child(Root(d), "docs"), "logo.gif");
        Select(d, logo);
        emit Tree(d).itemDoubleClicked(logo, 0);
        WaitFor([&] { return Shown(d).size() == expected.size() + 1; });
        EXPECT_EQ(Shown(d).back(), "/docs/logo.gif");

        // A directory only expands or collapses; with "<<<" disabled a file adds nothing.
        QTreeWidgetItem* b = Child(Child(Root(d), "docs"), "b");
        Select(d, b);
        emit Tree(d).itemDoubleClicked(b, 0);
        d.EnableDlgItem(D::kIdAddRemote, false);
        Select(d, logo);
        emit Tree(d).itemDoubleClicked(logo, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(Shown(d).size(), expected.size() + 1);
    });
}

// vsftpd (without a chroot here) starts anonymous users in its folder and reports its full path;
// a LIST shows links as directories that can be expanded.
TEST_F(RemoteSiteLogonTest, VsftpdListsItsTopWithLIST) {
    ASSERT_TRUE(StartVsftpd());
    Run([&](D& d) {
        LogOn(d, {});
        EXPECT_EQ(Root(d)->text(0).toStdString(), site.Root() + "/");
        EXPECT_EQ(Children(Root(d)), (Lines{"home 1", "pub 1"}));
        QTreeWidgetItem* home = Child(Root(d), "home");
        Expand(d, home);
        Expand(d, Child(home, "u"));
        EXPECT_EQ(Children(Child(home, "u")),
                  (Lines{"docs 1", "empty 1", "public_html 1", "start.htm 1", "www 1"}));
        Expand(d, Child(Child(home, "u"), "docs"));
        EXPECT_EQ(Children(Child(Child(home, "u"), "docs")),
                  (Lines{"a 1", "b 1", "index.htm 3", "logo.gif 2", "robots.txt 7"}));
    });
}

// A logon that asks for a new exclusion file starts one; logging on or off turns a downloaded
// document into an untitled one.
TEST_F(RemoteSiteLogonTest, CreateNewAndTheDownloadedMarkerGoWithTheLogon) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        d.RuleStore().AddPathUnique("/old/");
        d.Document().SetModified(false);
        d.Document().SetPath("[Remote FTP File]");
        LogOn(d, {"u", "secret", L::kIdServerDefault, "", true});
        EXPECT_EQ(d.Document().Path(), "");
        EXPECT_EQ(Shown(d), Lines{});
        d.Document().SetPath("[Remote FTP File]");
        ClickLogon(d);
        EXPECT_EQ(d.Document().Path(), "");
        EXPECT_EQ(d.GetWindowText(), "Untitled - Vantor");
    });
}

// A logoff asked for while a listing waits for the server is not lost and not silent: the
// status area says it waits, the Logon button shows it is busy, and the logoff follows.
TEST_F(RemoteSiteLogonTest, ALogoffDuringAListingWaitsVisiblyAndFollows) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "docs"});
        server->Stop();
        Tree(d).expandItem(Child(Root(d), "a"));
        WaitFor([&] { return StatusLines(d).back() == "Awaiting Response from Server..."; });
        EXPECT_FALSE(Tree(d).isEnabled());
        ASSERT_TRUE(d.IsDlgItemEnabled(D::kIdLogon));
        d.ClickDlgItem(D::kIdLogon);
        EXPECT_EQ(StatusLines(d).back(), "Waiting for the listing to finish...");
        EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdLogon));
        server->Continue();
        WaitIdle(d);
        EXPECT_EQ(LinesFrom(d, "Loading directory information for /home/u/docs/a/*"),
                  (Lines{"Loading directory information for /home/u/docs/a/*",
                         "Awaiting Response from Server...", "Waiting for the listing to finish...",
                         "There are no files in this directory.", "Disconnected from FTP Server"}));
        EXPECT_EQ(Root(d)->text(0), "No Open FTP Connection");
        EXPECT_FALSE(State(d).loggedOn);
        EXPECT_TRUE(d.IsDlgItemEnabled(D::kIdLogon));
    });
}

// Timer 1 firing while a listing waits for the server: the reconnect follows the listing.
TEST_F(RemoteSiteLogonTest, ReconnectDuringAListingWaitsForIt) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "docs"});
        d.SetTimer(CRemoteSiteCtrl::kReconnectTimer, CRemoteSiteCtrl::kReconnectMilliseconds);
        server->Stop();
        Tree(d).expandItem(Child(Root(d), "b"));
        WaitFor([&] { return StatusLines(d).back() == "Awaiting Response from Server..."; });
        EXPECT_TRUE(timers.Fire(CRemoteSiteCtrl::kReconnectTimer));
        EXPECT_FALSE(timers.IsRunning(CRemoteSiteCtrl::kReconnectTimer));
        server->Continue();
        WaitIdle(d);
        const Lines lines = LinesFrom(d, "Loading directory information for /home/u/docs/b/*");
        EXPECT_EQ(lines[2], "Waiting for the listing to finish...");
        EXPECT_EQ(lines[3], "There are no files in this directory.");
        EXPECT_EQ(lines[4], "Connecting to FTP server with a new document root...");
        EXPECT_EQ(Root(d)->text(0), "/home/u/docs/");
        EXPECT_EQ(Children(Root(d)).size(), 5u);
        EXPECT_TRUE(State(d).loggedOn);
    });
}

}  // namespace
