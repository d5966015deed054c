#pragma once

#include <map>
#include <mutex>
#include <string>

class VantorSettings;

// The server certificates the user chose to trust although their check failed: the public-key
// pin of each, per server (host and port). Those to be trusted always are kept in the per-user
// settings; the others until the program ends.
class CTrustedCertificates final {
public:
    // settings may be null: then nothing outlives the program's run.
    explicit CTrustedCertificates(VantorSettings* settings);

    // The pin trusted for the server, or empty.
    std::string PinOf(const std::string& host, int port) const;
    void Trust(const std::string& host, int port, const std::string& pin, bool always);
    void Forget(const std::string& host, int port);

    // The settings' value name of a server: host names are the same in any case.
    static std::string KeyOf(const std::string& host, int port);

private:
    VantorSettings* m_settings;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_forThisRun;
};
