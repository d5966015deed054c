#pragma once

#include <string>
#include <string_view>

#include "platform/user_settings.h"

// vantor's per-user settings, each value named here and nowhere else: the remote tree's order,
// the help location, the saved site picked last, the site checked last, the impact check's
// sitemap and whether it runs before an upload, the folder of the last file dialog, the server
// certificates trusted for good and the versions the site history keeps.
class VantorSettings final {
public:
    // The current user's store unless the caller (a test) gives another.
    VantorSettings(UserSettings store = UserSettings::ForCurrentUser());

    // Whether the remote tree lists directories before documents (on unless set otherwise).
    bool SortDirs() const;
    void SetSortDirs(bool sorted);

    // The versions of robots.txt the site history keeps per site (1 to kMaxVersionsKept).
    static constexpr int kDefaultVersionsKept = 100;
    static constexpr int kMaxVersionsKept = 10000;
    int HistoryVersionsKept() const;
    void SetHistoryVersionsKept(int versions);

    // The help location as the user last chose it: a folder, or the help site's address.
    std::string HelpPath() const;
    void SetHelpPath(std::string_view location);
    // The help folder typed last, kept while the help site is in use.
    std::string HardDriveHelp() const;
    void SetHardDriveHelp(std::string_view folder);

    // The index of the saved FTP site picked when the login dialog was last confirmed (-1: none,
    // and the default when nothing is stored).
    int LoginSelect() const;
    void SetLoginSelect(int index);

    // The web site whose live robots.txt was checked last.
    std::string LiveCheckAddress() const;
    void SetLiveCheckAddress(std::string_view address);

    // The sitemap address the impact check read last (empty when none was typed).
    std::string ImpactSitemap() const;
    void SetImpactSitemap(std::string_view address);
    // Whether an upload is preceded by the impact check when there is a sitemap to read (on
    // unless set otherwise).
    bool ImpactCheckBeforeUpload() const;
    void SetImpactCheckBeforeUpload(bool check);

    // The folder of the file chosen last in an open or save dialog.
    std::string LastFolder() const;
    void SetLastFolder(std::string_view folder);

    // The public-key pin of the certificate trusted for good for a server ("host:port" in lower
    // case); empty when none is.
    std::string TrustedPin(std::string_view server) const;
    // An empty pin forgets the server's certificate.
    void SetTrustedPin(std::string_view server, std::string_view pin);

    // The folder of the store's file, ending in "/": where other per-user files of the program
    // belong.
    std::string Folder() const { return m_store.Folder(); }

private:
    UserSettings m_store;
};
