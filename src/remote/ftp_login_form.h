#pragma once

#include <string>
#include <vector>

#include "remote/saved_site.h"
#include "remote/site_list.h"

// What the FTP login dialog holds and decides, without its widgets: the values of its controls,
// which of them are enabled, and what Initialise, a change of site, Clear Fields, Delete Site and
// OK do to them and to the saved sites. The dialog moves these values to and from its controls.
class CFtpLoginForm final {
public:
    // The server text that opens the page about web robots instead of logging on.
    static constexpr const char* kRobotsPageCode = "VjqnBdVSkirr?";

    struct Result {
        // The page about web robots is to be opened; the dialog stays open and nothing else
        // happened.
        bool openRobotsPage = false;
        std::string server;
        std::string user;
        // The typed password, whatever was remembered.
        std::string password;
        // The specified root, or empty for the other two choices.
        std::string rootText;
        bool requiresLogin = false;
        bool createNew = false;
        // The new value of the application-wide m_bCheckCommonRoots.
        bool checkCommonRoots = false;
        // The value to keep as LoginSelect: the site of the selected entry, -1 for none.
        int loginSelect = -1;
        SiteProtocol protocol = SiteProtocol::kFtp;
        std::string keyFile;
        bool useAgent = false;
    };

    explicit CFtpLoginForm(CSiteList& sites);

    // Reads the saved sites, fills the server list and selects the site remembered as
    // loginSelect (the last one when that is outside the list).
    void Initialise(int loginSelect);
    // The user picked an entry of the server list (-1: none); the fields follow that site.
    void SelectEntry(int entry);
    // Fills the fields from the site of the selected entry; with none selected, the fields keep
    // the site last shown.
    void FillFromSite();
    void SetRequiresLogin(bool ticked);
    // The server text was typed: "sftp://" and "ftp://" in front choose the protocol.
    void SetServerText(const std::string& text);
    // SFTP always logs on as a user.
    void SetProtocol(SiteProtocol chosen);
    void SetRootOption(SavedSite::RootOption option);
    void ClearFields();
    // Removes the site shown, unless it is the only one; the list is written at once.
    void DeleteSite();
    // OK: stores the site (see CSiteList::RememberSite) and gives the dialog's results.
    Result Ok();

    // The control values; the dialog writes what the user typed back into them.
    std::string server;
    std::string user;
    std::string password;
    std::string rootText;
    bool requiresLogin = true;
    bool rememberPassword = false;
    bool createNew = false;
    SavedSite::RootOption rootOption = SavedSite::kCheckCommonRoots;
    SiteProtocol protocol = SiteProtocol::kFtp;
    std::string keyFile;
    bool useAgent = false;

    const std::vector<std::string>& Entries() const { return m_entries; }
    int SelectedEntry() const { return m_nSelected; }
    bool LoginFieldsEnabled() const { return requiresLogin; }
    // Anonymous logons are FTP's only.
    bool RequiresLoginEnabled() const { return protocol == SiteProtocol::kFtp; }
    // The password is not used by a logon with a key or the agent.
    bool PasswordEnabled() const {
        return requiresLogin && (protocol == SiteProtocol::kFtp || (!useAgent && keyFile.empty()));
    }
    bool AgentEnabled() const { return protocol == SiteProtocol::kSftp; }
    bool KeyFileEnabled() const { return protocol == SiteProtocol::kSftp && !useAgent; }
    bool RootFieldEnabled() const { return rootOption == SavedSite::kSpecifiedRoot; }

private:
    void FillEntries();

    CSiteList& m_sites;
    std::vector<std::string> m_entries;
    int m_nSelected = -1;
};
