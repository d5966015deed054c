/*
 * Holds the login dialog's values and makes its decisions without any widgets, working over a
 * CSiteList shared by reference with the dialog. m_entries is a copy of the saved sites' server
 * texts, and an entry's index is also its site's position in that list; m_nSelected is that index
 * or -1. Initialise must come first, as it loads the sites. Ok writes the confirmed site back
 * through RememberSite and turns the fields into a Result.
 */
#include "remote/ftp_login_form.h"

#include "platform/strings.h"

CFtpLoginForm::CFtpLoginForm(CSiteList& sites) : m_sites(sites) {}

// Old indices may not match the new texts, so the selection is dropped.
void CFtpLoginForm::FillEntries() {
    m_entries = m_sites.ServerTexts();
    m_nSelected = -1;
}

void CFtpLoginForm::Initialise(int loginSelect) {
    m_sites.Load();
    FillEntries();
    SelectEntry(CSiteList::InitialSelection(loginSelect, static_cast<int>(m_entries.size())));
}

void CFtpLoginForm::SelectEntry(int entry) {
    // Any index outside the list, -1 included, means none. With 3 entries, 5 gives -1, and the
    // server text stays as typed.
    m_nSelected = entry >= 0 && entry < static_cast<int>(m_entries.size()) ? entry : -1;
    if (m_nSelected >= 0) server = m_entries[static_cast<size_t>(m_nSelected)];
    FillFromSite();
}

void CFtpLoginForm::FillFromSite() {
    // These defaults stay when there are no saved sites; the other fields then keep their values.
    rootOption = SavedSite::kCheckCommonRoots;
    requiresLogin = true;
    if (m_entries.empty()) return;
    // An entry's site is its position in the list; with none selected the site shown stays.
    m_sites.SelectSite(m_nSelected);
    const SavedSite site = m_sites.CurrentSite();
    user = site.user;
    // A password that was not to be remembered is shown empty.
    password = site.rememberPassword ? site.password : std::string();
    rememberPassword = site.rememberPassword;
    rootOption = site.rootOption;
    rootText = site.rootText;
    protocol = site.protocol;
    keyFile = site.keyFile;
    useAgent = site.useAgent;
    SetServerText(server);
}

void CFtpLoginForm::SetRequiresLogin(bool ticked) {
    requiresLogin = ticked;
}

void CFtpLoginForm::SetServerText(const std::string& text) {
    server = text;
    // Only "sftp" and "ftp", in any case, change the protocol. A text without "://" or with
    // another scheme leaves it alone, and server keeps the untrimmed text.
    const std::string_view trimmed = TrimView(text);
    const size_t end = trimmed.find("://");
    if (end == std::string_view::npos) return;
    if (EqualsNoCase(trimmed.substr(0, end), "sftp"))
        SetProtocol(SiteProtocol::kSftp);
    else if (EqualsNoCase(trimmed.substr(0, end), "ftp"))
        SetProtocol(SiteProtocol::kFtp);
}

void CFtpLoginForm::SetProtocol(SiteProtocol chosen) {
    protocol = chosen;
    if (protocol == SiteProtocol::kSftp) requiresLogin = true;
}

void CFtpLoginForm::SetRootOption(SavedSite::RootOption option) {
    rootOption = option;
}

void CFtpLoginForm::ClearFields() {
    server.clear();
    user.clear();
    password.clear();
    rootText.clear();
    // Unlike FillFromSite, clearing picks the server-default root; the selection is left alone.
    rootOption = SavedSite::kServerDefault;
    createNew = false;
    rememberPassword = false;
    requiresLogin = true;
    protocol = SiteProtocol::kFtp;
    keyFile.clear();
    useAgent = false;
}

void CFtpLoginForm::DeleteSite() {
    // A refused deletion changes nothing; otherwise the entries are rebuilt and the fields follow
    // the site the list now has as current.
    if (!m_sites.DeleteCurrentSite()) return;
    FillEntries();
    server.clear();
    FillFromSite();
}

CFtpLoginForm::Result CFtpLoginForm::Ok() {
    Result result;
    // Checked before anything else, so this text is neither saved nor used to log on.
    if (server == kRobotsPageCode) {
        result.openRobotsPage = true;
        return result;
    }
    // Applied again so the scheme in the final text decides the protocol that is saved and
    // returned.
    SetServerText(server);
    result.server = server;
    result.protocol = protocol;
    // The key file and agent are dropped for FTP, both in the result and in the saved site.
    result.keyFile = protocol == SiteProtocol::kSftp ? keyFile : std::string();
    result.useAgent = protocol == SiteProtocol::kSftp && useAgent;
    result.user = user;
    result.password = password;
    result.requiresLogin = requiresLogin;
    result.createNew = createNew;
    SavedSite site;
    site.server = server;
    site.user = user;
    site.password = password;
    site.requiresLogin = requiresLogin;
    site.rememberPassword = rememberPassword;
    site.createNew = createNew;
    site.rootOption = rootOption;
    site.rootText = rootText;
    site.protocol = protocol;
    site.keyFile = result.keyFile;
    site.useAgent = result.useAgent;
    m_sites.RememberSite(site);
    result.checkCommonRoots = rootOption == SavedSite::kCheckCommonRoots;
    // The saved site keeps its root text for every option; the result carries it only for the
    // specified root.
    if (rootOption == SavedSite::kSpecifiedRoot) result.rootText = rootText;
    result.loginSelect = m_nSelected;
    return result;
}
