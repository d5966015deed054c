/*
 * Reads and writes the program's settings file, opening a fresh IniFile on m_path in every call,
 * so nothing is cached between calls. Each write call flushes once, and Written turns a failed
 * flush into a Status that names the file.
 */
#include "settings/vantor_ini.h"

#include "platform/ini_file.h"
#include "platform/multiline_codec.h"

namespace {

constexpr std::string_view kUser = "User";
constexpr std::string_view kName = "Name";
constexpr std::string_view kCompany = "Company";
constexpr std::string_view kWebSite = "WebSite";
constexpr std::string_view kPreferences = "Preferences";
constexpr std::string_view kHeader = "Header";

}  // namespace

VantorIni::VantorIni(std::string path) : m_path(std::move(path)) {}

std::string VantorIni::UserName() const {
    // A missing key gives the empty default; longer values are cut by the kUserBuffer read.
    return IniFile(m_path).GetString(kUser, kName, {}, kUserBuffer);
}

std::string VantorIni::WebSite() const {
    return IniFile(m_path).GetString(kUser, kWebSite, {}, kUserBuffer);
}

Status VantorIni::SaveUser(std::string_view name, std::string_view company,
                           std::string_view webSite, std::string_view headerTemplate) const {
    IniFile file(m_path);
    file.WriteString(kUser, kName, name);
    file.WriteString(kUser, kCompany, company);
    file.WriteString(kUser, kWebSite, webSite);
    // The template may span lines, so it is stored encoded as one value and decoded in
    // HeaderTemplate.
    file.WriteString(kPreferences, kHeader, EncodeMultiline(headerTemplate));
    return Written(file.Flush());
}

std::string VantorIni::HeaderTemplate() const {
    return DecodeMultiline(IniFile(m_path).GetString(kPreferences, kHeader, {}, kHeaderBuffer));
}

Status VantorIni::SetHeaderTemplate(std::string_view text) const {
    IniFile file(m_path);
    file.WriteString(kPreferences, kHeader, EncodeMultiline(text));
    return Written(file.Flush());
}

Status VantorIni::Written(bool flushed) const {
    if (!flushed)
        return Status::Failure(0, "The settings file " + m_path + " could not be written.");
    return {};
}
