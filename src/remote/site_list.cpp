#include "remote/site_list.h"

#include <optional>
#include <string_view>

#include "platform/strings.h"

namespace {

constexpr const char* kRootCodes[] = {"1@", "2@", "3@"};
constexpr std::string_view kProtocolKey = "protocol=";

// Bytes that would end the field, the line or a value, and '%' itself, as %XX.
std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || byte >= 0xFE || c == '%' || c == '&' || c == '=') {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xF];
        } else {
            encoded += c;
        }
    }
    return encoded;
}

std::optional<std::string> PercentDecode(std::string_view text) {
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hex(text[i + 1]);
        const int low = hex(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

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
    DecodeConnection(m_records.Owner, site);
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
    // An FTP site keeps a fifth field that is not the program's own, as older lists do.
    SavedSite before;
    if (site.protocol != SiteProtocol::kFtp || DecodeConnection(m_records.Owner, before))
        m_records.Owner = EncodeConnection(site);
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

std::string CSiteList::EncodeConnection(const SavedSite& site) {
    if (site.protocol == SiteProtocol::kFtp) return {};
    std::string field = std::string(kProtocolKey) + "sftp";
    if (site.useAgent) field += "&agent=1";
    if (!site.keyFile.empty()) field += "&key=" + PercentEncode(site.keyFile);
    return field;
}

bool CSiteList::DecodeConnection(const std::string& field, SavedSite& site) {
    site.protocol = SiteProtocol::kFtp;
    site.keyFile.clear();
    site.useAgent = false;
    const std::string_view text = TrimView(field);
    if (!text.starts_with(kProtocolKey)) return false;
    SavedSite read;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view pair = text.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (equals == std::string_view::npos) return false;
        const std::string_view key = pair.substr(0, equals);
        const std::optional<std::string> value = PercentDecode(pair.substr(equals + 1));
        if (!value) return false;
        if (key == "protocol") {
            if (*value == "sftp")
                read.protocol = SiteProtocol::kSftp;
            else if (*value != "ftp")
                return false;
        } else if (key == "agent") {
            read.useAgent = *value == "1";
        } else if (key == "key") {
            read.keyFile = *value;
        }
        // A key that a later version writes is passed over.
        start = end + 1;
    }
    site.protocol = read.protocol;
    site.keyFile = read.keyFile;
    site.useAgent = read.useAgent;
    return true;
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
