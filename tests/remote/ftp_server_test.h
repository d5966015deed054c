#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "ftp_server.h"
#include "ftp_site.h"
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

// A test with the site tree on disk and a pyftpdlib server for it: anonymous users start at the
// top, user u (password secret) in /home/u.
class FtpServerTest : public ::testing::Test {
protected:
    FtpServerTest() : site(sandbox.Scratch() + "site") {}

    // Starts the server; the test fails when it cannot.
    bool StartServer(FtpTestServer::Options options = {}) {
        server = StartSitePyftpdlib(site, std::move(options));
        return server != nullptr;
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(server->Port()); }

    Sandbox sandbox;
    FtpSite site;
    std::unique_ptr<FtpTestServer> server;
};
