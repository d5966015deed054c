#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "remote/known_hosts.h"

// The SSH host keys the program trusts: those of the user's own known_hosts (read, never
// written), those the user chose to trust always (vantor's own known_hosts file in its settings
// folder) and those trusted until the program ends.
class CHostKeyTrust final {
public:
    // userFile: the user's known_hosts (~/.ssh/known_hosts); ownFile: vantor's. Either may be
    // missing; an empty path is no file.
    CHostKeyTrust(std::string userFile, std::string ownFile);

    // What the files and this run say of the key (type, blob) that host offers on port.
    CKnownHosts::Verdict Check(const std::string& host, int port, const std::string& type,
                               const std::string& blob) const;
    // Trusts the key for this run, and, always, in vantor's file. False when the file could not
    // be written (the key is still trusted for this run).
    bool Trust(const std::string& host, int port, const std::string& type, const std::string& blob,
               bool always);

    const std::string& UserFile() const { return m_strUserFile; }
    const std::string& OwnFile() const { return m_strOwnFile; }

private:
    std::string m_strUserFile;
    std::string m_strOwnFile;
    mutable std::mutex m_mutex;
    std::vector<CKnownHosts::Entry> m_forThisRun;
};
