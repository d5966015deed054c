#include <gtest/gtest.h>

#include "remote/doc_root_list.h"
#include "remote/ftp_url.h"
#include "remote/remote_tree_rules.h"
#include "sandbox.h"

namespace {

struct UrlCase {
    std::string text;
    bool readable;
    std::string scheme;
    std::string host;
    int port;
    std::string path;
};

TEST(FtpUrlTest, ServerTextsAreReadAsUrlsOrAsHostsBehindFtp) {
    const UrlCase cases[] = {
        {"ftp.example.com", true, "ftp", "ftp.example.com", 0, ""},
        {"  ftp.example.com  ", true, "ftp", "ftp.example.com", 0, ""},
        {"ftp://ftp.example.com/pub/docs", true, "ftp", "ftp.example.com", 0, "/pub/docs"},
        {"FTP://Host.Example:2121/", true, "ftp", "Host.Example", 2121, "/"},
        {"ftp://alice:secret@host/x", true, "ftp", "host", 0, "/x"},
        {"127.0.0.1:2121", true, "ftp", "127.0.0.1", 2121, ""},
        {"host/dir?x#y", true, "ftp", "host", 0, "/dir?x#y"},
        {"ftp://[::1]:21/", true, "ftp", "::1", 21, "/"},
        {"http://www.example.com/index.htm", true, "http", "www.example.com", 0, "/index.htm"},
        {"ftp:///path", true, "ftp", "", 0, "/path"},
        {"", true, "ftp", "", 0, ""},
        {"ftp://host:99999/", false, "", "", 0, ""},
        {"ftp://host:0/", false, "", "", 0, ""},
        {"ftp://host:21x/", false, "", "", 0, ""},
        {"mailto:someone", false, "", "", 0, ""},
        {"ftp://[::1/", false, "", "", 0, ""},
        {"ho\rst", false, "", "", 0, ""},
        {std::string("ftp://ho\0st/", 12), false, "", "", 0, ""},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<FtpUrl> url = FtpUrl::ParseServerText(c.text);
        ASSERT_EQ(url.has_value(), c.readable);
        if (!url) continue;
        EXPECT_EQ(url->scheme, c.scheme);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->path, c.path);
        EXPECT_EQ(url->PortOrDefault(), c.port ? c.port : 21);
    }
}

TEST(RemoteTreeRulesTest, DocumentRootAndRootItemText) {
    const std::pair<std::string, std::string> stored[] = {{"  /home/u/docs ", "/home/u/docs"},
                                                          {"//docs", "/docs"},
                                                          {"/", "/"},
                                                          {"/home/u/", "/home/u/"},
                                                          {"", ""},
                                                          {"docs", "docs"}};
    for (const auto& [text, root] : stored) EXPECT_EQ(NormalizeDocumentRoot(text), root) << text;
    const std::pair<std::string, std::string> shown[] = {{"/home/u/docs", "/home/u/docs/"},
                                                         {"", "/"},
                                                         {"/", "/"},
                                                         {"/home/u/docs/", "/home/u/docs//"},
                                                         {"docs", "/docs/"}};
    for (const auto& [root, text] : shown) EXPECT_EQ(RootItemText(root), text) << root;
}

TEST(RemoteTreeRulesTest, PathsOfItems) {
    EXPECT_EQ(RemotePathOf({}, "/home/u/docs"), "/home/u/docs/");
    EXPECT_EQ(RemotePathOf({"site", "img"}, "/home/u/docs"), "/home/u/docs/site/img");
    EXPECT_EQ(RemotePathOf({"site", "img"}, ""), "/site/img");

    EXPECT_EQ(RulePathOf({}, true), "/");
    EXPECT_EQ(RulePathOf({"cgi-bin"}, true), "/cgi-bin/");
    EXPECT_EQ(RulePathOf({"docs", "Private.htm"}, false), "/docs/Private.htm");
    EXPECT_EQ(RulePathOf({"docs", "::empty::"}, false), "");
    std::vector<std::string> deep;
    for (int i = 0; i < 60; ++i) deep.push_back("d" + std::to_string(i));
    const std::string path = RulePathOf(deep, true);
    EXPECT_TRUE(path.starts_with("/d10/d11/")) << path;
    EXPECT_TRUE(path.ends_with("/d59/"));

    EXPECT_EQ(DocumentRootComponents("/home//u/docs/"),
              (std::vector<std::string>{"home", "u", "docs"}));
    EXPECT_TRUE(DocumentRootComponents("").empty());
    EXPECT_TRUE(DocumentRootComponents("/").empty());
}

TEST(RemoteTreeRulesTest, PicturesByName) {
    struct Case {
        const char* name;
        int sorted;
        int serverOrder;
    };
    const Case cases[] = {
        {"index.htm", 3, 3},     {"page.html", 3, 3},
        {"x.shtml", 3, 3},       {"CV.DOC", 4, 4},
        {"notes.txt.bak", 5, 5}, {"notes.doc.txt", 5, 5},
        {"setup.exe", 6, 6},     {"robots.txt", 7, 5},
        {"ROBOTS.TXT", 7, 5},    {"Robots.txt.old", 5, 5},
        {".htmlrc", 2, 2},       {"logo.gif", 2, 2},
        {"a.txt.exe", 6, 6},     {"", 2, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilePicture(c.name, true), c.sorted) << c.name;
        EXPECT_EQ(FilePicture(c.name, false), c.serverOrder) << c.name;
    }
}

TEST(DocRootListTest, ReadsNamesAndMatchesThemWithoutCase) {
    Sandbox sandbox;
    CDocRootList empty;
    empty.LoadFrom(sandbox.Home());
    EXPECT_TRUE(empty.Names().empty());
    EXPECT_FALSE(empty.Contains("www"));

    sandbox.WriteFile("vroots.dat", "// document roots\r\n\r\n  public_html  \r\nWWW\nhtdocs\r\n" +
                                        std::string(1200, 'x') + "\r\nwww\n");
    CDocRootList list;
    list.LoadFrom(sandbox.Home());
    ASSERT_EQ(list.Names().size(), 5u);
    EXPECT_EQ(list.Names()[0], "public_html");
    EXPECT_EQ(list.Names()[3].size(), 999u);
    EXPECT_TRUE(list.Contains(" Public_HTML "));
    EXPECT_TRUE(list.Contains("www"));
    EXPECT_FALSE(list.Contains("// document roots"));
    EXPECT_FALSE(list.Contains(""));
    EXPECT_FALSE(list.Contains("docs"));
    // Loading again appends.
    list.Load(sandbox.Path("vroots.dat"));
    EXPECT_EQ(list.Names().size(), 10u);
}

}  // namespace
