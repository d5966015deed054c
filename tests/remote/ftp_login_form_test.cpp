#include "remote/ftp_login_form.h"

#include <gtest/gtest.h>

#include "remote/password_seal.h"
#include "sandbox.h"

namespace {

std::string Line(const std::string& user, const std::string& password, const std::string& create,
                 const std::string& root, const std::string& server) {
    return user + "\xFF" + password + "\xFF" + create + "\xFF" + root + "\xFF\xFF" + server +
           "\r\n";
}

class FtpLoginFormTest : public ::testing::Test {
protected:
    Sandbox sandbox;
    CPasswordSeal seal{sandbox.Scratch() + "config"};
};

TEST_F(FtpLoginFormTest, WithoutSitesATypedServerBecomesTheFirstSiteAndIsSelectedNextTime) {
    {
        CSiteList sites(sandbox.Home(), seal);
        CFtpLoginForm form(sites);
        form.Initialise(-1);
        EXPECT_TRUE(form.Entries().empty());
        EXPECT_EQ(form.SelectedEntry(), -1);
        EXPECT_EQ(form.rootOption, SavedSite::kCheckCommonRoots);
        EXPECT_TRUE(form.requiresLogin && form.LoginFieldsEnabled());
        EXPECT_FALSE(form.RootFieldEnabled());
        form.server = "ftp.example.com";
        form.user = "alice";
        form.password = "secret";
        const CFtpLoginForm::Result result = form.Ok();
        EXPECT_FALSE(result.openRobotsPage);
        EXPECT_EQ(result.loginSelect, -1);
        EXPECT_TRUE(result.checkCommonRoots);
        EXPECT_EQ(result.password, "secret");
    }
    EXPECT_EQ(sandbox.ReadFile("ftplist.dat"), Line("alice", "", "false", "1@", "ftp.example.com"));
    CSiteList sites(sandbox.Home(), seal);
    CFtpLoginForm form(sites);
    form.Initialise(-1);
    EXPECT_EQ(form.SelectedEntry(), 0);
    EXPECT_EQ(form.server, "ftp.example.com");
    EXPECT_EQ(form.user, "alice");
    EXPECT_EQ(form.password, "");
    EXPECT_FALSE(form.rememberPassword);
}

TEST_F(FtpLoginFormTest, TheRememberedSiteIsSelectedAndAnotherSitesPasswordNeverStays) {
    sandbox.WriteFile("ftplist.dat", Line("a", seal.Seal("pa"), "true", "3@docs", "one") +
                                         Line("b", "", "false", "2@", "two") +
                                         Line("c", "pc", "false", "1@", "three"));
    CSiteList sites(sandbox.Home(), seal);
    CFtpLoginForm form(sites);
    form.Initialise(0);
    EXPECT_EQ(form.Entries(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(form.server, "one");
    EXPECT_EQ(form.password, "pa");
    EXPECT_TRUE(form.rememberPassword);
    EXPECT_EQ(form.rootOption, SavedSite::kSpecifiedRoot);
    EXPECT_TRUE(form.RootFieldEnabled());
    EXPECT_EQ(form.rootText, "docs");
    // The stored create flag is never restored.
    EXPECT_FALSE(form.createNew);

    form.SelectEntry(1);
    EXPECT_EQ(form.server, "two");
    EXPECT_EQ(form.user, "b");
    EXPECT_EQ(form.password, "");
    EXPECT_FALSE(form.rememberPassword);
    EXPECT_EQ(form.rootOption, SavedSite::kServerDefault);

    form.SelectEntry(2);
    EXPECT_EQ(form.password, "cp");
    EXPECT_TRUE(form.rememberPassword);

    CFtpLoginForm outOfRange(sites);
    outOfRange.Initialise(9);
    EXPECT_EQ(outOfRange.SelectedEntry(), 2);
}

TEST_F(FtpLoginFormTest, ClearFieldsAndDeleteSite) {
    sandbox.WriteFile("ftplist.dat", Line("a", "", "false", "1@", "one"));
    CSiteList sites(sandbox.Home(), seal);
    CFtpLoginForm form(sites);
    form.Initialise(0);
    form.DeleteSite();
    EXPECT_EQ(form.Entries().size(), 1u);
    EXPECT_EQ(sandbox.ReadFile("ftplist.dat"), Line("a", "", "false", "1@", "one"));

    sandbox.WriteFile("ftplist.dat",
                      Line("a", "", "false", "1@", "one") + Line("b", "", "false", "3@x", "two"));
    form.Initialise(1);
    form.DeleteSite();
    EXPECT_EQ(form.Entries(), std::vector<std::string>{"one"});
    EXPECT_EQ(form.SelectedEntry(), -1);
    EXPECT_EQ(form.server, "");
    EXPECT_EQ(form.user, "b");
    EXPECT_EQ(form.rootText, "x");
    EXPECT_EQ(sandbox.ReadFile("ftplist.dat"), Line("a", "", "false", "1@", "one"));

    form.createNew = true;
    form.requiresLogin = false;
    form.ClearFields();
    EXPECT_EQ(form.server + form.user + form.password + form.rootText, "");
    EXPECT_EQ(form.rootOption, SavedSite::kServerDefault);
    EXPECT_FALSE(form.createNew || form.rememberPassword);
    EXPECT_TRUE(form.requiresLogin);
}

TEST_F(FtpLoginFormTest, OkGivesTheRootChoiceAndTheRobotsPageCodeChangesNothing) {
    struct Case {
        SavedSite::RootOption option;
        bool checkCommonRoots;
        std::string rootText;
        std::string stored;
    };
    const Case cases[] = {{SavedSite::kCheckCommonRoots, true, "", "1@cmd:root"},
                          {SavedSite::kServerDefault, false, "", "2@cmd:root"},
                          {SavedSite::kSpecifiedRoot, false, "cmd:root", "3@cmd:root"}};
    CSiteList sites(sandbox.Home(), seal);
    CFtpLoginForm form(sites);
    form.Initialise(-1);
    form.server = CFtpLoginForm::kRobotsPageCode;
    EXPECT_TRUE(form.Ok().openRobotsPage);
    EXPECT_FALSE(sandbox.Exists("ftplist.dat"));
    for (const Case& c : cases) {
        form.server = "host";
        form.user = "u";
        // Long enough that the sealed form never holds it by chance.
        form.password = "password-in-the-clear";
        form.rememberPassword = true;
        form.rootText = "cmd:root";
        form.SetRootOption(c.option);
        form.createNew = true;
        const CFtpLoginForm::Result result = form.Ok();
        EXPECT_EQ(result.checkCommonRoots, c.checkCommonRoots);
        EXPECT_EQ(result.rootText, c.rootText);
        EXPECT_TRUE(result.createNew);
        sites.Flush();
        const std::string text = sandbox.ReadFile("ftplist.dat");
        EXPECT_NE(text.find("\xFFtrue\xFF" + c.stored + "\xFF"), std::string::npos) << text;
        EXPECT_EQ(text.find("password-in-the-clear"), std::string::npos);
    }
}

TEST_F(FtpLoginFormTest, TheSchemeOfTheServerTextChoosesTheProtocolAndSftpAlwaysLogsOn) {
    CSiteList sites(sandbox.Home(), seal);
    CFtpLoginForm form(sites);
    form.Initialise(-1);
    form.SetRequiresLogin(false);
    EXPECT_TRUE(form.RequiresLoginEnabled());
    EXPECT_FALSE(form.KeyFileEnabled() || form.AgentEnabled());
    struct Step {
        std::string text;
        SiteProtocol protocol;
    };
    // A text without a scheme keeps the protocol chosen; a scheme in any case chooses.
    const Step steps[] = {{"SFTP://host/www", SiteProtocol::kSftp},
                          {"host", SiteProtocol::kSftp},
                          {"  ftp://host", SiteProtocol::kFtp},
                          {"http://host", SiteProtocol::kFtp},
                          {"sftp://host:2222", SiteProtocol::kSftp}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        form.SetServerText(step.text);
        EXPECT_EQ(form.protocol, step.protocol);
    }
    EXPECT_TRUE(form.requiresLogin);
    EXPECT_FALSE(form.RequiresLoginEnabled());
    EXPECT_TRUE(form.PasswordEnabled() && form.KeyFileEnabled() && form.AgentEnabled());
    form.keyFile = "/home/u/.ssh/id_ed25519";
    EXPECT_FALSE(form.PasswordEnabled());
    form.keyFile.clear();
    form.useAgent = true;
    EXPECT_FALSE(form.PasswordEnabled() || form.KeyFileEnabled());

    form.useAgent = false;
    form.keyFile = "/home/u/.ssh/id_ed25519";
    form.user = "u";
    const CFtpLoginForm::Result result = form.Ok();
    EXPECT_EQ(result.protocol, SiteProtocol::kSftp);
    EXPECT_EQ(result.keyFile, "/home/u/.ssh/id_ed25519");
    EXPECT_FALSE(result.useAgent);
    EXPECT_TRUE(result.requiresLogin);
    sites.Flush();

    // The saved site comes back with its protocol and key file; Clear Fields goes back to FTP.
    CSiteList again(sandbox.Home(), seal);
    CFtpLoginForm next(again);
    next.Initialise(0);
    EXPECT_EQ(next.server, "sftp://host:2222");
    EXPECT_EQ(next.protocol, SiteProtocol::kSftp);
    EXPECT_EQ(next.keyFile, "/home/u/.ssh/id_ed25519");
    next.ClearFields();
    EXPECT_EQ(next.protocol, SiteProtocol::kFtp);
    EXPECT_TRUE(next.keyFile.empty());
}

TEST_F(FtpLoginFormTest, AKeyFileOrAgentLeftInTheFieldsIsNotKeptForAnFtpSite) {
    CSiteList sites(sandbox.Home(), seal);
    CFtpLoginForm form(sites);
    form.Initialise(-1);
    form.server = "ftp.example";
    form.SetProtocol(SiteProtocol::kSftp);
    form.keyFile = "/k";
    form.useAgent = true;
    form.SetProtocol(SiteProtocol::kFtp);
    const CFtpLoginForm::Result result = form.Ok();
    EXPECT_EQ(result.protocol, SiteProtocol::kFtp);
    EXPECT_TRUE(result.keyFile.empty());
    EXPECT_FALSE(result.useAgent);
    sites.Flush();
    EXPECT_EQ(sandbox.ReadFile("ftplist.dat"), Line("", "", "false", "1@", "ftp.example"));
}

}  // namespace
