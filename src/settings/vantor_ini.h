#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

// vantor.ini in the program folder, each key named here and nowhere else: the user's details
// (section User) and the header template of every generated robots.txt (section Preferences,
// kept with the multi-line codec).
class VantorIni final {
public:
    // A value of section User is read into a buffer of this many characters.
    static constexpr size_t kUserBuffer = 600;
    // The header template is read into a buffer of this many characters.
    static constexpr size_t kHeaderBuffer = 10000;

    // path: vantor.ini in the program folder.
    explicit VantorIni(std::string path);

    const std::string& Path() const { return m_path; }

    // Name and WebSite of section User as typed; empty when missing.
    std::string UserName() const;
    std::string WebSite() const;
    // Writes the user's details and the first header template together; fails when the file
    // could not be written.
    Status SaveUser(std::string_view name, std::string_view company, std::string_view webSite,
                    std::string_view headerTemplate) const;

    // The stored header template; empty when there is none.
    std::string HeaderTemplate() const;
    // Stores the text exactly as given; fails when the file could not be written.
    Status SetHeaderTemplate(std::string_view text) const;

private:
    Status Written(bool flushed) const;

    std::string m_path;
};
