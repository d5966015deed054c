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
    // The four comment lines of the first header template, joined by CR LF.
    std::string BuildInitialHeader() const;
    // Writes the details (as typed) and the initial header template to the settings file.
    void Save(const std::string& settingsFile) const;
};
