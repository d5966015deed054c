#pragma once

#include <string>

// The user's details that the first start collects into vantor.ini, and the initial header
// template made from them.
struct UserInfo final {
    std::string name;
    std::string company;
    std::string webSite;

    // The dialog accepts a name with at least one character that is not white space.
    static bool IsNameAcceptable(const std::string& name);
    // Name of section User of the settings file; empty when missing (at most 599 characters).
    static std::string ReadUserName(const std::string& settingsFile);
    // WebSite of section User of the settings file, as typed; empty when missing.
    static std::string ReadWebSite(const std::string& settingsFile);
    // The four comment lines of the first header template, joined by CR LF.
    std::string BuildInitialHeader() const;
    // Writes Name, Company and WebSite of section User (as typed), then the initial header
    // template, and flushes the file.
    void Save(const std::string& settingsFile) const;
};
