/*
 * Keeps the public-key pins of certificates the user accepted, keyed by lower-cased host and port:
 * a map for this run that is checked first, and the settings for pins kept always. One mutex
 * guards the map and every settings call made here.
 */
#include "remote/trusted_certificates.h"

#include <cctype>

#include "settings/vantor_settings.h"

CTrustedCertificates::CTrustedCertificates(VantorSettings* settings) : m_settings(settings) {}

std::string CTrustedCertificates::KeyOf(const std::string& host, int port) {
    std::string key;
    // Lower-casing each byte makes "Example.COM" and "example.com" on port 443 the one key
    // "example.com:443"; the cast keeps negative chars out of tolower.
    for (char c : host) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key + ":" + std::to_string(port);
}

std::string CTrustedCertificates::PinOf(const std::string& host, int port) const {
    const std::string key = KeyOf(host, port);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (const auto it = m_forThisRun.find(key); it != m_forThisRun.end()) return it->second;
    if (!m_settings) return {};
    const std::string pin = m_settings->TrustedPin(key);
    // Only a pin of the one form libcurl takes is used; anything else is as if none were kept.
    if (!pin.starts_with("sha256//") || pin.find_first_of("\r\n;") != std::string::npos) return {};
    return pin;
}

void CTrustedCertificates::Trust(const std::string& host, int port, const std::string& pin,
                                 bool always) {
    const std::string key = KeyOf(host, port);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_forThisRun[key] = pin;
    if (always && m_settings) m_settings->SetTrustedPin(key, pin);
}

void CTrustedCertificates::Forget(const std::string& host, int port) {
    const std::string key = KeyOf(host, port);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_forThisRun.erase(key);
    // An empty pin is written only when one is stored, so servers never trusted always leave the
    // settings untouched.
    if (m_settings && !m_settings->TrustedPin(key).empty()) m_settings->SetTrustedPin(key, "");
}
