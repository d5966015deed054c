#pragma once

#include <QDateTime>
#include <string>
#include <string_view>

class IniFile;

// Turns the document into robots.txt text: the stamped header template, then one record per
// user agent with stored rules, read afresh from the session file on every call.
class CRobotsWriter final {
public:
    static constexpr std::string_view kTimestampPlaceholder = "---timestamp---";
    // The header template is read into a buffer of this many characters.
    static constexpr size_t kHeaderBuffer = 10000;

    // settingsFile: the vantor.ini that holds the header template.
    explicit CRobotsWriter(std::string settingsFile);
    // Uses vantor.ini in the program folder.
    CRobotsWriter();

    std::string LoadHeaderTemplate() const;
    // False when the settings file could not be written.
    bool SaveHeaderTemplate(const std::string& text) const;
    const std::string& SettingsFile() const { return m_settingsFile; }

    // The template with its first placeholder replaced by the moment given (now by default).
    static std::string StampHeader(std::string_view headerTemplate);
    static std::string StampHeader(std::string_view headerTemplate, const QDateTime& moment);
    // The local date and time as 01/28/00 14:14:35.
    static std::string FormatTimestamp(const QDateTime& moment);

    // The header and the records, lines separated by separator, no separator after the last.
    std::string BuildRobotsText(const std::string& sessionFile, std::string_view separator) const;
    std::string BuildRobotsText(const std::string& sessionFile, std::string_view separator,
                                const QDateTime& moment) const;
    // The same from a session already open (the rule store's, up to date in memory).
    std::string BuildRobotsText(IniFile& session, std::string_view separator) const;
    std::string BuildRobotsText(IniFile& session, std::string_view separator,
                                const QDateTime& moment) const;

    // The block that Save and Upload write above the text; each line ends in "\n".
    static std::string GetCreatedWithComment();
    // The block that Save As writes above the text; each line ends in "\n".
    static std::string GetGeneratedByComment();

    // The bytes of a robots.txt file: every line ends in CR LF (a CR LF already there stays
    // one), except that nothing is added after the last line.
    static std::string ToFileText(std::string_view text);

private:
    std::string m_settingsFile;
};
