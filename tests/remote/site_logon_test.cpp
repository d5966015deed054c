/*
 * Tests CSiteLogon::Connect against the FTP servers of FtpServerTest on 127.0.0.1. Each test
 * builds a logon from the fixture's shared session, certificate trust and host-key trust, plus
 * events that record every status line and message text. It then checks the returned Outcome
 * (Connected, documentRoot, unreadable) and the exact recorded wording. The cases cover named and
 * anonymous logons, how the root setting is placed, unreadable addresses, refusals, unreachable,
 * silent and cancelled servers, and TLS certificates that must be asked about.
 */
#include "remote/site_logon.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ftp_server_test.h"
#include "silent_listener.h"
#include "test_certificate.h"

namespace {

class SiteLogonTest : public FtpServerTest {
protected:
    // The first callback collects status-area lines and the second collects message-box texts.
    // Both lambdas capture this, so the Events must not outlive the fixture.
    CSiteLogon::Events Recording() {
        return {[this](const std::string& line) { lines.push_back(line); },
                [this](const std::string& text) { messages.push_back(text); }};
    }
    // The user is always "u" and the password defaults to "secret", the login the test site
    // accepts. The root setting defaults to empty, which for a named logon leaves the login
    // directory as the document root.
    FtpLogonInfo Info(const std::string& server, bool requiresLogin, std::string root = {},
                      std::string password = "secret") {
        FtpLogonInfo info;
        info.strServer = server;
        info.strUser = "u";
        info.strPassword = std::move(password);
        info.strRootSetting = std::move(root);
        info.bRequiresLogin = requiresLogin;
        return info;
    }
    // Checks every recorded line and message for the password as a substring, so it also catches
    // the password embedded inside longer text.
    void ExpectNoPasswordShown(const std::string& password) {
        for (const std::string& line : lines) EXPECT_EQ(line.find(password), std::string::npos);
        for (const std::string& text : messages) EXPECT_EQ(text.find(password), std::string::npos);
    }

    // The timeouts of 5 keep a stalled server from holding up a test for long; the timeout test
    // uses a session of its own with 1.
    CInternetSession session{"Vantor SE", FtpTimeouts{5, 5, 5}};
    // With no settings, certificate trust is kept in memory only, as the trusted-certificates test
    // shows, so a pin given here lasts only as long as this fixture.
    CTrustedCertificates trusted{nullptr};
    CHostKeyTrust hostKeys{"", ""};
    std::vector<std::string> lines;
    std::vector<std::string> messages;
};

// The path in the URL is dropped: the document root comes from the user's login directory,
// /home/u. The status area gets one "Connecting" line and then one line with CRLF-joined steps.
TEST_F(SiteLogonTest, NamedLogonReportsItsStepsAndStartsInTheLoginDirectory) {
    ASSERT_TRUE(StartServer());
    CSiteLogon logon(session, trusted, hostKeys, Recording());
    const CSiteLogon::Outcome outcome =
        logon.Connect(Info("ftp://" + Host() + "/ignored/path", true));
    EXPECT_TRUE(outcome.Connected());
    EXPECT_EQ(outcome.documentRoot, "/home/u");
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "Connecting to 127.0.0.1 as u",
            "Connected to FTP Server\r\nThe connection is not encrypted: the server does not offer "
            "TLS.\r\nLoading remote file structure..."}));
    EXPECT_TRUE(messages.empty());
    ExpectNoPasswordShown("secret");
}

TEST_F(SiteLogonTest, WithoutTheLoginBoxOrWithoutAUserNameTheLogonIsAnonymous) {
    ASSERT_TRUE(StartServer());
    // The first pass unticks the login box and the second ticks it but clears the user name; both
    // must log on anonymously with "/" as the root.
    for (bool requiresLogin : {false, true}) {
        lines.clear();
        CSiteLogon logon(session, trusted, hostKeys, Recording());
        FtpLogonInfo info = Info(Host(), requiresLogin);
        if (requiresLogin) info.strUser.clear();
        const CSiteLogon::Outcome outcome = logon.Connect(info);
        EXPECT_TRUE(outcome.Connected());
        EXPECT_EQ(outcome.documentRoot, "/");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "Connecting to 127.0.0.1 annonymously");
    }
}

TEST_F(SiteLogonTest, TheRootSettingIsTakenBelowTheLoginDirectory) {
    ASSERT_TRUE(StartServer());
    struct Case {
        bool named;
        std::string setting;
        std::string root;
    };
    // For the named user, "docs" and "/docs" both land under /home/u, and an empty setting gives
    // /home/u itself. For the anonymous user the login directory is "/", so both give "/docs". The
    // "cmd:root" setting gives an empty root.
    const Case cases[] = {{true, "cmd:root", ""},          {true, "docs", "/home/u/docs"},
                          {true, "/docs", "/home/u/docs"}, {true, "", "/home/u"},
                          {false, "docs", "/docs"},        {false, "/docs", "/docs"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        CSiteLogon logon(session, trusted, hostKeys, Recording());
        EXPECT_EQ(logon.Connect(Info(Host(), c.named, c.setting)).documentRoot, c.root);
    }
    // The trailing slash of "/home/u/" is not doubled, giving "/home/u/docs".
    EXPECT_EQ(CSiteLogon::DeriveDocumentRoot("/home/u/", "docs"), "/home/u/docs");
}

TEST_F(SiteLogonTest, AddressesThatAreNoFtpUrlsGiveMessage105) {
    // No server is started, because all four addresses are rejected before any connection. The
    // flag expects unreadable only for the out-of-range port and the address carrying CRLF and a
    // command. The wrong scheme and the missing host are not unreadable, yet all four give the
    // same message and status line.
    const std::pair<std::string, bool> cases[] = {{"http://www.example.com/", false},
                                                  {"ftp:///nohost", false},
                                                  {"ftp://host:99999/", true},
                                                  {"host\r\nUSER x", true}};
    for (const auto& [server, unreadable] : cases) {
        SCOPED_TRACE(server);
        lines.clear();
        messages.clear();
        CSiteLogon logon(session, trusted, hostKeys, Recording());
        const CSiteLogon::Outcome outcome = logon.Connect(Info(server, true));
        EXPECT_FALSE(outcome.Connected());
        EXPECT_EQ(outcome.unreadable, unreadable);
        EXPECT_EQ(messages, std::vector<std::string>{"Please enter a valid FTP URL"});
        EXPECT_EQ(lines, std::vector<std::string>{"ERROR:  Invalid FTP URL"});
    }
}

// A refused logon leads with plain words and keeps the server's own reply after them.
TEST_F(SiteLogonTest, RefusedLogonsSayWhyInPlainWords) {
    ASSERT_TRUE(StartServer());
    CSiteLogon logon(session, trusted, hostKeys, Recording());
    EXPECT_FALSE(logon.Connect(Info(Host(), true, {}, "wrong-password")).Connected());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(
        messages[0].starts_with("The server refused the user name or password.\n\n"
                                "The server said: 530 "))
        << messages[0];
    // The first line is the "Connecting" one, and the second is the error, which leads with plain
    // words and keeps the 530 reply.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(
        lines[1].starts_with("ERROR: The server refused the user name or password. "
                             "The server said: 530 "))
        << lines[1];
    ExpectNoPasswordShown("wrong-password");

    // The address is saved before the server is reset, so the second logon goes to a port where
    // nothing listens any more.
    const std::string closed = Host();
    server.reset();
    lines.clear();
    messages.clear();
    EXPECT_FALSE(logon.Connect(Info(closed, false)).Connected());
    EXPECT_EQ(messages,
              std::vector<std::string>{
                  "The server could not be reached: nothing answered at its address and port."});
    // The status line repeats the message after the "ERROR: " prefix.
    EXPECT_EQ(lines.back(), "ERROR: " + messages[0]);
}

TEST_F(SiteLogonTest, AServerThatNeverAnswersEndsTheLogonAfterTheTimeOut) {
    SilentListener silent;
    // Timeouts of 1 make the logon give up quickly on a listener that never answers.
    CInternetSession impatient("Vantor SE", FtpTimeouts{1, 1, 1});
    CSiteLogon logon(impatient, trusted, hostKeys, Recording());
    EXPECT_FALSE(
        logon.Connect(Info("127.0.0.1:" + std::to_string(silent.Port()), false)).Connected());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "ERROR: The server stopped answering during the logon.");
    EXPECT_EQ(messages, std::vector<std::string>{"The server stopped answering during the logon."});
}

// The program closing ends a logon that waits for a silent server at once, and says nothing.
TEST_F(SiteLogonTest, ACancelledLogonEndsAtOnceWithoutAWord) {
    SilentListener silent;
    CInternetSession patient("Vantor SE", FtpTimeouts{600, 600, 600});
    // Cancel is already set before Connect, so the 600 timeouts are never waited out. Only the
    // "Connecting" line appears, with no error line and no message.
    std::atomic<bool> cancel{true};
    CSiteLogon logon(patient, trusted, hostKeys, Recording(), &cancel);
    EXPECT_FALSE(
        logon.Connect(Info("127.0.0.1:" + std::to_string(silent.Port()), false)).Connected());
    EXPECT_EQ(lines, std::vector<std::string>{"Connecting to 127.0.0.1 annonymously"});
    EXPECT_TRUE(messages.empty());
}

// vsftpd with TLS and a self-signed certificate, started again with a new one in the same place.
TEST_F(SiteLogonTest, AnUncheckableCertificateIsAskedAboutOnceAndAgainWhenItChanges) {
    std::vector<CertificateQuestion> asked;
    // Default-constructed, this answer refuses trust for the first logon; the test flips
    // answer.trust to true later.
    CertificateQuestion::Answer answer;
    CSiteLogon::Events events = Recording();
    events.trustCertificate = [&](const CertificateQuestion& question) {
        asked.push_back(question);
        return answer;
    };
    TestCertificate certificate;
    std::string error;
    int port = 0;
    // Port 0 lets the first server take any port; after that the port is kept, so the second
    // certificate is served at the same host and port.
    const auto startTls = [&](const std::string& name) {
        server.reset();
        if (!certificate.Make(sandbox.Scratch() + "tls", name, {}, error)) return false;
        FtpTestServer::VsftpdOptions options{site.Root(), sandbox.Scratch() + name};
        options.certificate = certificate.CertificateFile();
        options.key = certificate.KeyFile();
        options.askPassword = true;
        options.port = port;
        server = FtpTestServer::StartVsftpd(options, error);
        if (server) port = server->Port();
        return server != nullptr;
    };
    ASSERT_TRUE(startTls("first")) << error;
    // One logon serves every step, so trust given in one Connect is seen by the next through the
    // shared trusted store.
    CSiteLogon logon(session, trusted, hostKeys, events);

    // No: the logon fails, with the reason in the status area and no message box on top.
    EXPECT_FALSE(logon.Connect(Info(Host(), false)).Connected());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].host, "127.0.0.1");
    EXPECT_EQ(asked[0].port, port);
    EXPECT_EQ(asked[0].certificate.Fingerprint(), certificate.Fingerprint());
    EXPECT_FALSE(asked[0].changed);
    EXPECT_EQ(lines.back(),
              "ERROR: The logon was cancelled: the server's certificate was not "
              "trusted.");
    EXPECT_TRUE(messages.empty());
    // The server's log holds no USER command, so the refusal came before any logon name was sent.
    EXPECT_EQ(server->ProtocolLog().find("\"USER"), std::string::npos);

    // Yes, for this run: logged on over TLS, and the reconnect asks nothing.
    answer.trust = true;
    lines.clear();
    ASSERT_TRUE(logon.Connect(Info(Host(), false)).Connected());
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(lines.back(),
              "Connected to FTP Server\r\nSecure connection (TLS 1.3)\r\nLoading "
              "remote file structure...");
    ASSERT_TRUE(logon.Connect(Info(Host(), false)).Connected());
    // The count stays at 2 because the run-only trust from the previous Connect now matches, so no
    // question is asked.
    EXPECT_EQ(asked.size(), 2u);

    // A new certificate in the same place is asked about again, as a changed one.
    ASSERT_TRUE(startTls("second")) << error;
    ASSERT_TRUE(logon.Connect(Info(Host(), false)).Connected());
    ASSERT_EQ(asked.size(), 3u);
    // The stored pin differs from the new certificate's, so this question is flagged as changed.
    // Answering yes replaces the pin, as the PinOf check then shows.
    EXPECT_TRUE(asked[2].changed);
    EXPECT_EQ(asked[2].certificate.Fingerprint(), certificate.Fingerprint());
    EXPECT_EQ(trusted.PinOf("127.0.0.1", port), certificate.Pin());
}

}  // namespace
