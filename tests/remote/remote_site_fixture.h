#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ftp_server_test.h"
#include "remote/remote_site.h"
#include "remote_site_driver.h"
#include "settings/vantor_settings.h"

// The robots.txt that the tests upload.
inline const std::string kRobotsBytes =
    "# Created by a test\r\nUser-agent: *\r\nDisallow: /private/\r\n";

// A remote site without a window, driven by a SiteDriver, over the servers of FtpServerTest.
class RemoteSiteTest : public FtpServerTest {
protected:
    using Lines = std::vector<std::string>;

    CRemoteSite& Remote() {
        if (!remote) {
            CRemoteSite::Setup setup{sandbox.Home(), &settings, "",
                                     sandbox.Scratch() + "config/known_hosts", sandbox.Temp(),
                                     timeouts};
            setup.historyFolder = historyFolder;
            remote = std::make_unique<CRemoteSite>(std::move(setup), driver, driver);
        }
        return *remote;
    }
    static FtpLogonInfo Info(const std::string& server, const std::string& user = "u",
                             const std::string& root = {}) {
        FtpLogonInfo info;
        info.strServer = server;
        info.strUser = user;
        info.strPassword = "secret";
        info.strRootSetting = root;
        info.bRequiresLogin = !user.empty();
        return info;
    }
    void LogOn(const FtpLogonInfo& info) {
        Remote().Logon(info);
        driver.WaitIdle(Remote());
    }
    void LogOn(const std::string& user = "u", const std::string& root = {}) {
        LogOn(Info(Host(), user, root));
    }
    void List(const Lines& texts) {
        Remote().List(texts);
        driver.WaitIdle(Remote());
    }
    const UploadResult& Upload(const RemoteOrigin& origin = {},
                               const std::string& bytes = kRobotsBytes) {
        Remote().Upload(bytes, origin);
        driver.WaitIdle(Remote());
        return driver.uploads.back();
    }
    const DownloadResult& Download(const std::string& name = "robots.txt") {
        Remote().Download(name);
        driver.WaitIdle(Remote());
        return driver.downloads.back();
    }
    // The temporary files left in the sandbox's temporary folder.
    Lines Leftovers() const {
        Lines names;
        for (const auto& entry : std::filesystem::directory_iterator(sandbox.Temp().Path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // The driver outlives the site, whose worker may report to it until the end.
    SiteDriver driver;
    VantorSettings settings = sandbox.Settings();
    FtpTimeouts timeouts{5, 5, 5};
    // Where uploads keep the site history; empty: none is kept.
    std::string historyFolder;
    std::unique_ptr<CRemoteSite> remote;
};
