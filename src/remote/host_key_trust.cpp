/*
 * Decides whether an SSH host key is trusted by merging three sources on every check: the user's
 * known_hosts, the program's own file, and the keys trusted for this run. Trust adds to the run's
 * keys under a mutex, and Check copies them under that same mutex. Trust records the key for the
 * run first, and only afterwards, if asked to keep it always, appends its line to the own file.
 */
#include "remote/host_key_trust.h"

#include <filesystem>

#include "platform/atomic_file.h"

namespace {

std::vector<CKnownHosts::Entry> EntriesOf(const std::string& path) {
    std::string text;
    // An empty path, a missing file and an unreadable file all give no entries, so each counts the
    // same as an empty file.
    if (path.empty() || !ReadWholeFile(path, text)) return {};
    return CKnownHosts::Parse(text);
}

}  // namespace

CHostKeyTrust::CHostKeyTrust(std::string userFile, std::string ownFile)
    : m_strUserFile(std::move(userFile)), m_strOwnFile(std::move(ownFile)) {}

CKnownHosts::Verdict CHostKeyTrust::Check(const std::string& host, int port,
                                          const std::string& type, const std::string& blob) const {
    // The files are read each time: the user may have removed a line meanwhile.
    std::vector<CKnownHosts::Entry> entries = EntriesOf(m_strUserFile);
    for (CKnownHosts::Entry& entry : EntriesOf(m_strOwnFile)) entries.push_back(std::move(entry));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The run's entries are copied while the lock is held, so a concurrent Trust cannot change
        // the vector mid-copy. The check itself then works on the copy without the lock.
        entries.insert(entries.end(), m_forThisRun.begin(), m_forThisRun.end());
    }
    return CKnownHosts::Check(entries, host, port, type, blob);
}

bool CHostKeyTrust::Trust(const std::string& host, int port, const std::string& type,
                          const std::string& blob, bool always) {
    // The key is written as a file line and parsed back, so the run's entry has exactly the form a
    // later read of the own file would give.
    const std::string line = CKnownHosts::LineFor(host, port, type, blob);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (CKnownHosts::Entry& entry : CKnownHosts::Parse(line))
            m_forThisRun.push_back(std::move(entry));
    }
    // With no own file, or when the key is trusted only for this run, the key is already in effect
    // and this counts as success.
    if (!always || m_strOwnFile.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(m_strOwnFile).parent_path(), error);
    std::string text;
    (void)ReadWholeFile(m_strOwnFile, text);
    // Without this newline, the new line would be glued onto the last line of a file that does not
    // end in one.
    if (!text.empty() && text.back() != '\n') text += '\n';
    return WriteFileReplacing(m_strOwnFile, text + line, 0600);
}
