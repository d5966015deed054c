#pragma once

#include <QDateTime>
#include <string>
#include <string_view>

class CSessionFile;

// Turns the document into robots.txt text: the stamped header, then one record per user agent
// with stored rules, in the order of the session file, each with its kept lines after its
// Disallow lines, and the loaded file's lines outside every group.
class CRobotsWriter final {
public:
    static constexpr std::string_view kTimestampPlaceholder = "---timestamp---";

    CRobotsWriter() = delete;

    // The template with its first placeholder replaced by the moment given (now by default).
    static std::string StampHeader(std::string_view headerTemplate);
    static std::string StampHeader(std::string_view headerTemplate, const QDateTime& moment);
    // The local date and time as 01/28/00 14:14:35.
    static std::string FormatTimestamp(const QDateTime& moment);

    // The stamped header (or "# robots.txt" when it is empty) and the records, lines separated
    // by separator, no separator after the last. A document without kept lines gives the
    // header and the records alone.
    static std::string BuildRobotsText(std::string_view header, CSessionFile& session,
                                       std::string_view separator);
    // The bytes of the saved file: the comment block, then the same text, every line ending in
    // CR LF but the last (as ToFileText of both would give), built in one pass.
    static std::string BuildFileText(std::string_view commentBlock, std::string_view header,
                                     CSessionFile& session);

    // The block that Save and Upload write above the text; each line ends in "\n".
    static std::string GetCreatedWithComment();
    // The block that Save As writes above the text; each line ends in "\n".
    static std::string GetGeneratedByComment();

    // The bytes of a robots.txt file: every line ends in CR LF (a CR LF already there stays
    // one), except that nothing is added after the last line.
    static std::string ToFileText(std::string_view text);
    // The same, appended to out; a text that continues out sees out's last byte.
    static void AppendFileText(std::string& out, std::string_view text);
};
