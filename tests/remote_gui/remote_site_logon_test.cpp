// The main window's FTP side against real servers: logon and logoff, the remote tree and its
// listings, "<<<" and the double click, and the reconnect of timer 1.
#include "ftp_main_window.h"

namespace {

using Lines = std::vector<std::string>;

class RemoteSiteLogonTest : public FtpMainWindowTest {};

TEST_F(RemoteSiteLogonTest, AnonymousLogonListsTheTopThenLogoffShowsNoConnection) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        LogOn(d, {});
        EXPECT_EQ(
            StatusLines(d),
            (Lines{"Connecting to 127.0.0.1 annonymously", "Connected to FTP Server",
                   "The connection is not encrypted: the server does not offer TLS.",
                   "Loading remote file structure...", "Preparing FTP find connection to server.",
                   "Loading directory information for //*", "Awaiting Response from Server...",
                   "Connected to Server.  Processing File Structure.",
                   "Reading Directory [home]...", "Reading Directory [pub]...",
                   "Processing Sub Directories...", "Done.  0 file(s) and 2 subs in directory."}));
        ASSERT_EQ(Tree(d).topLevelItemCount(), 1);
        EXPECT_EQ(Root(d)->text(0), "/");
        EXPECT_TRUE(Root(d)->isExpanded());
        EXPECT_EQ(Children(Root(d)), (Lines{"home 1", "pub 1"}));
        EXPECT_EQ(Children(Child(Root(d), "home")), Lines{"1 1"}) << "a placeholder to expand";
        EXPECT_TRUE(Tree(d).rootIsDecorated());
        EXPECT_TRUE(d.RemoteSite().IsLoggedOn());
        EXPECT_EQ(d.GetDlgItemText(D::kIdLogon), "&Logoff FTP Server");
        EXPECT_EQ(d.GetDlgItemText(D::kIdSiteGroup), "Remote FTP Site:  " + Host());
        EXPECT_TRUE(d.IsDlgItemEnabled(D::kIdAddRemote));
        EXPECT_TRUE(d.IsDlgItemEnabled(D::kIdLogon));
        EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdDownload));
        EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdUpload)) << "nothing edited yet";

        ClickLogon(d);
        EXPECT_EQ(StatusLines(d).back(), "Disconnected from FTP Server");
        ASSERT_EQ(Tree(d).topLevelItemCount(), 1);
        EXPECT_EQ(Root(d)->text(0), "No Open FTP Connection");
        EXPECT_EQ(CRemoteTreeCtrl::PictureOf(Root(d)), 0);
        EXPECT_FALSE(d.RemoteSite().IsLoggedOn());
        EXPECT_FALSE(d.RemoteSite().IsConnectionOpen());
        EXPECT_EQ(d.GetDlgItemText(D::kIdLogon), "&Logon FTP Server");
        EXPECT_EQ(d.GetDlgItemText(D::kIdSiteGroup), "Remote FTP Site");
        EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdAddRemote));
    });
}

// The edge-case directory in both orders: directories first in the sorted order, the server's
// own order otherwise; robots.txt gets the robot only when sorted.
TEST_F(RemoteSiteLogonTest, NamedLogonListsTheSpecifiedRootInBothOrders) {
    ASSERT_TRUE(StartPyftpdlib());
    const struct {
        bool sorted;
        Lines children;
        Lines tail;
    } cases[] = {
        {true,
         {"a 1", "b 1", "index.htm 3", "robots.txt 7", "logo.gif 2"},
         {"Reading File [index.htm]...", "Reading Directory [a]...", "Reading File [robots.txt]...",
          "Reading File [logo.gif]...", "Reading Directory [b]...", "Processing Sub Directories...",
          "Done.  3 file(s) and 2 subs in directory."}},
        {false,
         {"index.htm 3", "a 1", "robots.txt 5", "logo.gif 2", "b 1"},
         {"Reading [index.htm]...", "Reading [a]...", "Reading [robots.txt]...",
          "Reading [logo.gif]...", "Reading [b]...", "Processing Child Directories...",
          "Done.  3 file(s) and 2 subs in directory."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sorted ? "sorted" : "server order");
        app.m_bSortDirs = c.sorted;
        Run([&](D& d) {
            LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "docs"});
            const Lines lines = LinesFrom(d, "Connected to Server.  Processing File Structure.");
            EXPECT_EQ(Lines(lines.begin() + 1, lines.end()), c.tail);
            EXPECT_EQ(StatusLines(d).front(), "Connecting to 127.0.0.1 as u");
            EXPECT_EQ(Root(d)->text(0), "/home/u/docs/");
            EXPECT_EQ(Tree(d).GetDocumentRoot(), "/home/u/docs");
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
                return r.text.starts_with("530") && r.title == "Vantor" &&
                       r.buttons == MbButtons::Ok;
            },
            kIdOk, "the server's refusal");
        LogOn(d, {"u", "wrong", L::kIdServerDefault, ""});
        prompter.Verify();
        EXPECT_TRUE(StatusLines(d).back().starts_with("ERROR: 530")) << StatusLines(d).back();
        EXPECT_EQ(Root(d)->text(0), "No Open FTP Connection");
        EXPECT_FALSE(d.RemoteSite().IsLoggedOn());
        EXPECT_EQ(d.GetDlgItemText(D::kIdLogon), "&Logon FTP Server");
        EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdAddRemote));
        EXPECT_TRUE(d.IsDlgItemEnabled(D::kIdLogon));

        // The next logon works.
        LogOn(d, {"u", "secret", L::kIdServerDefault, ""});
        EXPECT_TRUE(d.RemoteSite().IsLoggedOn());
        EXPECT_EQ(Root(d)->text(0), "/home/u/");
    });
}

TEST_F(RemoteSiteLogonTest, CancelledLoginLeavesTheTreeEmpty) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        modals.Expect<L>([](L& l) { l.ClickDlgItem(kIdCancel); });
        ClickLogon(d);
        EXPECT_EQ(Tree(d).topLevelItemCount(), 0);
        EXPECT_FALSE(d.RemoteSite().IsLoggedOn());
        EXPECT_FALSE(d.IsDlgItemEnabled(D::kIdAddRemote));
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
        Tree(d).expandItem(empty);
        EXPECT_EQ(Children(empty), Lines{"::Empty:: 7"});
        EXPECT_EQ(StatusLines(d).back(), "There are no files in this directory.");

        QTreeWidgetItem* www = Child(Root(d), "www");
        for (int round = 0; round < 2; ++round) {
            Tree(d).expandItem(www);
            Tree(d).collapseItem(www);
        }
        const std::string loading = "Loading directory information for /home/u/www/*";
        int listings = 0;
        for (const std::string& line : StatusLines(d)) listings += line == loading;
        EXPECT_EQ(listings, 4);
        EXPECT_EQ(Children(www), (Lines{"img 1", "ROBOTS.TXT 7", "Robots.txt.old 5"}));
        EXPECT_TRUE(Tree(d).m_bRobotsFound) << "letter case does not matter";
        EXPECT_FALSE(Tree(d).IsBusy());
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
        Tree(d).expandItem(Child(Root(d), "empty"));
        Tree(d).expandItem(Child(Root(d), "docs"));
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
        Tree(d).expandItem(home);
        Tree(d).expandItem(Child(home, "u"));
        EXPECT_EQ(Children(Child(home, "u")),
                  (Lines{"docs 1", "empty 1", "public_html 1", "start.htm 1", "www 1"}));
        Tree(d).expandItem(Child(Child(home, "u"), "docs"));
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

}  // namespace

namespace {

// A logoff asked for while a listing waits for the server waits for the listing: the connection
// is never closed under it.
TEST_F(RemoteSiteLogonTest, LogoffDuringAListingWaitsForIt) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "docs"});
        server->Stop();
        OnStatus(d, "Awaiting Response from Server...", [&] {
            EXPECT_TRUE(d.IsDlgItemEnabled(D::kIdLogon));
            EXPECT_FALSE(Tree(d).isEnabled());
            d.ClickDlgItem(D::kIdLogon);
            server->Continue();
        });
        Tree(d).expandItem(Child(Root(d), "a"));
        WaitFor([&d] { return !d.RemoteSite().IsLogonRunning(); });
        const Lines lines = LinesFrom(d, "Loading directory information for /home/u/docs/a/*");
        EXPECT_EQ(lines,
                  (Lines{"Loading directory information for /home/u/docs/a/*",
                         "Awaiting Response from Server...",
                         "There are no files in this directory.", "Disconnected from FTP Server"}));
        EXPECT_EQ(Root(d)->text(0), "No Open FTP Connection");
        EXPECT_FALSE(d.RemoteSite().IsLoggedOn());
    });
}

// Timer 1 firing while a listing waits for the server: the reconnect follows the listing.
TEST_F(RemoteSiteLogonTest, ReconnectDuringAListingWaitsForIt) {
    ASSERT_TRUE(StartPyftpdlib());
    Run([&](D& d) {
        LogOn(d, {"u", "secret", L::kIdSpecifiedRoot, "docs"});
        d.SetTimer(CRemoteSiteCtrl::kReconnectTimer, CRemoteSiteCtrl::kReconnectMilliseconds);
        server->Stop();
        OnStatus(d, "Awaiting Response from Server...", [&] {
            EXPECT_TRUE(timers.Fire(CRemoteSiteCtrl::kReconnectTimer));
            EXPECT_TRUE(Tree(d).IsBusy());
            server->Continue();
        });
        Tree(d).expandItem(Child(Root(d), "b"));
        const std::string reconnect = "Connecting to FTP server with a new document root...";
        WaitFor([&] {
            const Lines lines = StatusLines(d);
            return std::find(lines.begin(), lines.end(), reconnect) != lines.end() &&
                   lines.back().starts_with("Done.") && Tree(d).topLevelItemCount() == 1;
        });
        const Lines lines = LinesFrom(d, "Loading directory information for /home/u/docs/b/*");
        EXPECT_EQ(lines[2], "There are no files in this directory.");
        EXPECT_EQ(lines[3], reconnect);
        EXPECT_EQ(Root(d)->text(0), "/home/u/docs/");
        EXPECT_EQ(Children(Root(d)).size(), 5u);
        EXPECT_TRUE(d.RemoteSite().IsLoggedOn());
    });
}

}  // namespace
