#include "rules/robots_writer.h"

#include <cstring>

#include "platform/site.h"
#include "platform/strings.h"
#include "rules/robots_parser.h"
#include "rules/session_file.h"

namespace {

void AppendTwoDigits(std::string& out, int value) {
    out += static_cast<char>('0' + (value / 10) % 10);
    out += static_cast<char>('0' + value % 10);
}

std::string_view HeaderOrDefault(std::string_view header) {
    return header.empty() ? std::string_view("# robots.txt") : header;
}

// Appends the records and the lines outside every group to text, each line after a separator.
void AppendRecords(std::string& text, CSessionFile& session, std::string_view separator) {
    // Each stored path line becomes a Disallow line a few bytes longer: room for all of them
    // is made once.
    text.reserve(text.size() + 2 * session.ApproximateSize());
    // The lines outside every group: Sitemap and Host lines name the site and go at the end;
    // the others stood before the first User-agent line, and go before the first group, where
    // they still belong to none (at the end they would join the last group).
    const std::vector<std::string> documentLines = session.DocumentLines();
    const auto writeDocumentLines = [&](bool atEnd) {
        bool first = true;
        for (const std::string& line : documentLines) {
            const std::optional<RobotsField> field = RobotsFieldOfLine(line);
            // A User-agent line here would start a group of its own.
            if (!field || *field == RobotsField::UserAgent) continue;
            if (atEnd != IsSiteField(*field)) continue;
            text += separator;
            if (first) text += separator;
            first = false;
            text += line;
        }
    };
    writeDocumentLines(false);
    // A group without a Disallow or Allow line would take in the User-agent lines of the next
    // group (RFC 9309) and with them its rules: such a group gets an empty Disallow, which
    // allows all, once a next group comes. It goes where an empty list's would, after the
    // User-agent line, so that the saved file opens to a document that saves the same.
    std::optional<size_t> openGroupAt;
    std::vector<std::string_view> kept;  // the kept lines of the group being written
    // Every agent with stored rules is written, however many there are.
    session.ForEachStoredList([&](const CSessionFile::StoredRules& rules) {
        constexpr std::string_view kUserAgentField = "User-agent: ";
        constexpr std::string_view kDisallowField = "Disallow: ";
        // An empty Disallow keeps the meaning of a list that holds only empty paths: allow all.
        constexpr std::string_view kAllowAll = "Disallow:";
        if (openGroupAt) text.insert(*openGroupAt, std::string(separator).append(kAllowAll));
        // Only kept lines that read back as this group's own are written: the Disallow list is
        // the editor's, and the reader never keeps the other kinds here.
        bool open = rules.paths.empty() && !rules.hasList;
        kept.clear();
        for (const std::string_view line : rules.kept) {
            const std::optional<RobotsField> field = RobotsFieldOfLine(line);
            if (!field || *field == RobotsField::UserAgent || *field == RobotsField::Disallow ||
                IsSiteField(*field))
                continue;
            kept.push_back(line);
            if (*field == RobotsField::Allow) open = false;
        }
        const bool allowAll = rules.hasList && rules.paths.empty();
        // The group's size is known before it is written, so it is copied through a pointer.
        size_t bytes = 2 * separator.size() + kUserAgentField.size() + rules.name.size();
        for (const std::string_view path : rules.paths)
            bytes += separator.size() + kDisallowField.size() + path.size();
        if (allowAll) bytes += separator.size() + kAllowAll.size();
        for (const std::string_view line : kept) bytes += separator.size() + line.size();
        const size_t at = text.size();
        text.resize(at + bytes);
        char* p = text.data() + at;
        const auto put = [&p](std::string_view piece) { p = CopyText(p, piece); };
        put(separator);
        put(separator);
        put(kUserAgentField);
        put(rules.name);
        openGroupAt =
            open ? std::optional<size_t>(static_cast<size_t>(p - text.data())) : std::nullopt;
        for (const std::string_view path : rules.paths) {
            put(separator);
            put(kDisallowField);
            put(path);
        }
        if (allowAll) {
            put(separator);
            put(kAllowAll);
        }
        for (const std::string_view line : kept) {
            put(separator);
            put(line);
        }
    });
    writeDocumentLines(true);
}

}  // namespace

std::string CRobotsWriter::FormatTimestamp(const QDateTime& moment) {
    const QDateTime local = moment.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    std::string out;
    out.reserve(17);
    AppendTwoDigits(out, date.month());
    out += '/';
    AppendTwoDigits(out, date.day());
    out += '/';
    AppendTwoDigits(out, date.year() % 100);
    out += ' ';
    AppendTwoDigits(out, time.hour());
    out += ':';
    AppendTwoDigits(out, time.minute());
    out += ':';
    AppendTwoDigits(out, time.second());
    return out;
}

std::string CRobotsWriter::StampHeader(std::string_view headerTemplate, const QDateTime& moment) {
    std::string header(headerTemplate);
    ReplaceFirst(header, kTimestampPlaceholder, FormatTimestamp(moment));
    return header;
}

std::string CRobotsWriter::StampHeader(std::string_view headerTemplate) {
    return StampHeader(headerTemplate, QDateTime::currentDateTime());
}

std::string CRobotsWriter::BuildRobotsText(std::string_view header, CSessionFile& session,
                                           std::string_view separator) {
    std::string text(HeaderOrDefault(header));
    AppendRecords(text, session, separator);
    return text;
}

std::string CRobotsWriter::BuildFileText(std::string_view commentBlock, std::string_view header,
                                         CSessionFile& session) {
    // Stored names, paths and lines hold no line breaks, so only the comment block and the
    // header need their line ends made CR LF; the records are written with CR LF at once.
    std::string text = ToFileText(commentBlock);
    AppendFileText(text, HeaderOrDefault(header));
    // A header that ends in a bare CR takes only the LF of the first separator.
    const bool crAtEnd = !text.empty() && text.back() == '\r';
    if (crAtEnd) text.pop_back();
    const size_t before = text.size();
    AppendRecords(text, session, "\r\n");
    if (crAtEnd && text.size() == before) text += '\r';
    return text;
}

std::string CRobotsWriter::GetCreatedWithComment() {
    return "# Created with Vantor SE\n# " + HomePageAddress() + "/\n# " + std::string(32, '-') +
           "\n";
}

std::string CRobotsWriter::GetGeneratedByComment() {
    return "# Generated by Vantor Standard Edition 1.1 -- " + HomePageAddress() + "\n# " +
           std::string(48, '-') + "\n";
}

std::string CRobotsWriter::ToFileText(std::string_view text) {
    std::string out;
    AppendFileText(out, text);
    return out;
}

void CRobotsWriter::AppendFileText(std::string& out, std::string_view text) {
    // The exact room is made once, counting the bare LFs first, and the lines are appended into
    // it: a large file has many lines, and none of its bytes is written twice.
    const bool crBeforeText = !out.empty() && out.back() == '\r';
    const char* const end = text.data() + text.size();
    size_t bare = 0;
    for (const char* lf = text.data();
         (lf = static_cast<const char*>(std::memchr(lf, '\n', end - lf))); ++lf)
        if (lf > text.data() ? lf[-1] != '\r' : !crBeforeText) ++bare;
    out.reserve(out.size() + text.size() + bare);
    const char* from = text.data();
    while (from < end) {
        const char* lf = static_cast<const char*>(std::memchr(from, '\n', end - from));
        if (!lf) lf = end;
        out.append(from, static_cast<size_t>(lf - from));
        if (lf == end) break;
        const bool crBefore = lf > text.data() ? lf[-1] == '\r' : crBeforeText;
        if (!crBefore) out += '\r';
        out += '\n';
        from = lf + 1;
    }
}
