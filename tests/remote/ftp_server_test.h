#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "ftp_server.h"
#include "ftp_site.h"
#include "remote/known_hosts.h"
#include "sandbox.h"

// Starts pyftpdlib over the site tree: anonymous users start at the top and, unless the options
// name another user, user u (password secret) in /home/u. The test fails when it cannot.
inline std::unique_ptr<FtpTestServer> StartSitePyftpdlib(const FtpSite& site,
                                                         FtpTestServer::Options options) {
    options.root = site.Root();
    if (options.user.empty()) {
        options.user = "u";
        options.password = "secret";
        options.home = "/home/u";
    }
    std::string error;
    std::unique_ptr<FtpTestServer> server = FtpTestServer::StartPyftpdlib(options, error);
    if (!server) ADD_FAILURE() << error;
    return server;
}

// The key pairs of a test's SSH servers, in one folder: the server's host key, and the user's
// key with the authorized_keys file that lets it in.
class SshKeys {
public:
    explicit SshKeys(std::string folder) : m_folder(std::move(folder)) {}

    std::string HostKey() const { return m_folder + "host"; }
    std::string UserKey() const { return m_folder + "user"; }
    std::string AuthorizedKeys() const { return m_folder + "authorized_keys"; }
    std::string Path(const std::string& name) const { return m_folder + name; }

    // A host key, made once.
    bool MakeHostKey(std::string& error) {
        std::filesystem::create_directories(m_folder);
        return std::filesystem::exists(HostKey()) || MakeSshKey(HostKey(), "", error);
    }
    // A new user key (with a passphrase when given) that the authorized_keys file lets in.
    bool MakeUserKey(const std::string& passphrase, std::string& error) {
        std::filesystem::create_directories(m_folder);
        if (!MakeSshKey(UserKey(), passphrase, error)) return false;
        std::filesystem::copy_file(UserKey() + ".pub", AuthorizedKeys(),
                                   std::filesystem::copy_options::overwrite_existing);
        return true;
    }
    // The key blob of a public key file (the host key's by default), as known_hosts holds it.
    std::string Blob(const std::string& name = "host") const {
        const std::vector<CKnownHosts::Entry> entries =
            CKnownHosts::Parse("x " + ReadBytes(m_folder + name + ".pub"));
        return entries.empty() ? std::string() : entries[0].blob;
    }

private:
    std::string m_folder;
};

// A test with the site tree on disk and its servers: pyftpdlib, where anonymous users start at
// the top and user u (password secret) in /home/u; OpenSSH's sshd, which serves /home/u of the
// tree to the test's own user with a key; and the asyncssh server, which serves the whole tree to
// user u (password secret, login directory /home/u) as pyftpdlib does.
class FtpServerTest : public ::testing::Test {
protected:
    FtpServerTest() : site(sandbox.Scratch() + "site") {}

    // Start a server; the test fails when one cannot start.
    bool StartServer(FtpTestServer::Options options = {}) {
        server = StartSitePyftpdlib(site, std::move(options));
        return server != nullptr;
    }
    bool StartSshd(const std::string& passphrase = {}) {
        server.reset();
        std::string error;
        if (keys.MakeHostKey(error) && keys.MakeUserKey(passphrase, error))
            server = FtpTestServer::StartSshd({site.Root() + "/home/u", sandbox.Scratch() + "sshd",
                                               keys.HostKey(), keys.AuthorizedKeys()},
                                              error);
        if (!server) ADD_FAILURE() << error;
        return server != nullptr;
    }
    // port: 0 for a free one; denyWrite: a folder where no file may be written.
    bool StartSftp(const std::string& freezeOn = {}, int port = 0,
                   const std::string& denyWrite = {}) {
        server.reset();
        std::string error;
        if (keys.MakeHostKey(error))
            server = FtpTestServer::StartSftp(
                {site.Root(), keys.HostKey(), freezeOn, port, denyWrite}, error);
        if (!server) ADD_FAILURE() << error;
        return server != nullptr;
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(server->Port()); }

    Sandbox sandbox;
    FtpSite site;
    SshKeys keys{sandbox.Scratch() + "keys/"};
    std::unique_ptr<FtpTestServer> server;
};
