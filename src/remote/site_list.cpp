#include "remote/site_list.h"

#include "platform/strings.h"

namespace {

constexpr const char* kRootCodes[] = {"1@", "2@", "3@"};

}  // namespace

CSiteList::CSiteList(std::string programFolder, const CPasswordSeal& seal)
    : m_strFolder(std::move(programFolder)), m_seal(seal) {
    if (!m_strFolder.empty() && m_strFolder.back() != '/') m_strFolder += '/';
    // The list holds the remembered passwords: a new list is made private, and an older one
    // readable by others is narrowed.
    m_records.SetPrivate(true);
}

CSiteList::~CSiteList() {
    Flush();
}

int CSiteList::Load() {
    m_bDirty = false;
    return m_records.Load(Path());
}

std::vector<std::string> CSiteList::ServerTexts() const {
    std::vector<std::string> servers;
    servers.reserve(static_cast<size_t>(Count()));
    // Read from the lines: selecting each record would move the current one and its fields.
    for (int i = 0; i < Count(); ++i)
        servers.push_back(RobotRecord::Parse(m_records.GetLine(i)).WebSite);
    return servers;
}

int CSiteList::InitialSelection(int loginSelect, int count) {
    if (loginSelect < 0 || loginSelect >= count) return count - 1;
    return loginSelect;
}

bool CSiteList::SelectSite(int index) {
    return m_records.SelectRecord(index) >= 0;
}

SavedSite CSiteList::CurrentSite() const {
    SavedSite site;
    site.server = m_records.WebSite;
    site.user = m_records.Name;
    if (!TrimView(m_records.UserAgent).empty()) {
        const std::optional<std::string> password = m_seal.Open(m_records.UserAgent);
        site.rememberPassword = password.has_value();
        if (password) site.password = *password;
    }
    site.requiresLogin = true;
    site.createNew = m_records.Purpose == "true";
    const std::string& root = m_records.Description;
    if (root.starts_with("1@"))
        site.rootOption = SavedSite::kCheckCommonRoots;
    else if (root.starts_with("2@"))
        site.rootOption = SavedSite::kServerDefault;
    else
        site.rootOption = SavedSite::kSpecifiedRoot;
    site.rootText = root.size() > 2 ? root.substr(2) : std::string();
    return site;
}

int CSiteList::RememberSite(const SavedSite& site) {
    // The list is read again to see sites saved meanwhile; what this object still holds
    // unwritten goes to the file first, so that reading it again loses nothing.
    Flush();
    m_records.Load(Path());
    int found = -1;
    const int current = m_records.GetCurrentRecord();
    for (int i = 0; i < Count() && found < 0; ++i) {
        m_records.SelectRecord(i);
        if (m_records.WebSite == site.server) found = i;
    }
    // The reserved field goes with the record that was current when none matches.
    if (found < 0 && current >= 0) m_records.SelectRecord(current);
    m_records.WebSite = site.server;
    m_records.Name = site.user;
    m_records.UserAgent =
        site.requiresLogin && site.rememberPassword ? m_seal.Seal(site.password) : std::string();
    m_records.Purpose = site.createNew ? "true" : "false";
    m_records.Description = std::string(kRootCodes[site.rootOption - 1]) + site.rootText;
    m_bDirty = true;
    if (found >= 0) {
        m_records.StoreRecord(found);
        m_records.SelectRecord(found);
        return found;
    }
    const int added = m_records.StoreRecord(-1);
    m_records.SelectRecord(added);
    return added;
}

bool CSiteList::DeleteCurrentSite() {
    if (Count() < 2) return false;
    const int before = Count();
    m_records.DeleteRecord(-2);
    if (Count() == before) return false;
    Write();
    return true;
}

void CSiteList::Flush() {
    if (m_bDirty) Write();
}

void CSiteList::Write() {
    m_records.Save(Path());
    m_bDirty = false;
}
