#pragma once

#include <memory>
#include <string>

#include "http_test_server.h"
#include "main_window_fixture.h"

// The main window beside a real HTTP server on 127.0.0.1 that serves the files of site, with a
// robot database that knows "*" and Googlebot.
class WebSiteMainWindowFixture : public MainWindowFixture {
protected:
    WebSiteMainWindowFixture() {
        sandbox.WriteFile("robots.rdb", RobotRecordLine("All Robots", "*") +
                                            RobotRecordLine("Google", "Googlebot"));
        std::string error;
        server = HttpTestServer::Start(site.Root(), error);
        if (!server) ADD_FAILURE() << error;
    }
    // The first start's settings, with the web site given then (empty for none).
    void WriteSettings(const std::string& webSite) {
        sandbox.WriteSettings("[User]\r\nName=Tester\r\nWebSite=" + webSite +
                              "\r\n[Preferences]\r\nHeader=# H\r\n");
    }

    HttpTestSite site{sandbox.Scratch() + "site"};
    std::unique_ptr<HttpTestServer> server;
};
