#include "web/sitemap_parser.h"

#include "platform/strings.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kUnpackChunk = 64 * 1024;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

CSitemapParser::CSitemapParser(size_t maxEntries, uint64_t maxBytes)
    : m_maxEntries(maxEntries), m_maxBytes(maxBytes) {}

CSitemapParser::~CSitemapParser() {
    if (m_zipOpen) inflateEnd(&m_zip);
}

bool CSitemapParser::Feed(std::string_view bytes) {
    if (m_stopped || m_finished) return false;
    bool more = true;
    if (m_gzip == Gzip::Unknown) {
        m_head.append(bytes);
        if (m_head.size() < 2) return true;
        const std::string head = std::move(m_head);
        m_head.clear();
        // Gzip data begins with 1F 8B, whatever the file is called or served as.
        if (static_cast<unsigned char>(head[0]) == 0x1F &&
            static_cast<unsigned char>(head[1]) == 0x8B) {
            m_gzip = Gzip::Yes;
            if (inflateInit2(&m_zip, 16 + MAX_WBITS) != Z_OK) return Fail("zlib cannot start.");
            m_zipOpen = true;
            more = Inflate(head);
        } else {
            m_gzip = Gzip::No;
            more = Unpacked(head);
        }
    } else {
        more = m_gzip == Gzip::Yes ? Inflate(bytes) : Unpacked(bytes);
    }
    if (!more) m_stopped = true;
    return more;
}

void CSitemapParser::Finish() {
    if (m_finished) return;
    m_finished = true;
    if (m_stopped) return;
    if (m_gzip == Gzip::Unknown) {
        m_gzip = Gzip::No;
        const std::string head = std::move(m_head);
        if (!head.empty() && !Unpacked(head)) {
            m_stopped = true;
            return;
        }
    }
    if (m_gzip == Gzip::Yes && !m_zipEnded) {
        Fail("The file ends before its gzip data does.");
        return;
    }
    if (m_isXml) {
        Fail("The file ends before its XML does: line " +
             std::to_string(m_xml.lineNumber() + m_skippedLines) + ", column " +
             std::to_string(m_xml.columnNumber() + 1) + ".");
        return;
    }
    if (m_kind == Kind::TextList) {
        Lines({}, true);
        return;
    }
    Sniff(true);
}

bool CSitemapParser::Inflate(std::string_view packed) {
    if (m_zipEnded && !packed.empty()) {
        // Another gzip member follows the first: gzip files may be concatenated.
        inflateReset(&m_zip);
        m_zipEnded = false;
    }
    char out[kUnpackChunk];
    m_zip.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    m_zip.avail_in = static_cast<uInt>(packed.size());
    for (;;) {
        m_zip.next_out = reinterpret_cast<Bytef*>(out);
        m_zip.avail_out = sizeof out;
        const int rc = inflate(&m_zip, Z_NO_FLUSH);
        const size_t produced = sizeof out - m_zip.avail_out;
        if (produced > 0 && !Unpacked(std::string_view(out, produced))) return false;
        if (rc == Z_STREAM_END) {
            if (m_zip.avail_in == 0) {
                m_zipEnded = true;
                return true;
            }
            inflateReset(&m_zip);
            continue;
        }
        // No progress without more input.
        if (rc == Z_BUF_ERROR) return true;
        if (rc != Z_OK)
            return Fail(std::string("The gzip data of the file is damaged: ") +
                        (m_zip.msg ? m_zip.msg : "zlib error " + std::to_string(rc)) + ".");
        if (m_zip.avail_in == 0 && m_zip.avail_out != 0) return true;
    }
}

bool CSitemapParser::Unpacked(std::string_view bytes) {
    const uint64_t room = m_maxBytes - m_bytes;
    const bool over = bytes.size() > room;
    if (over) bytes = bytes.substr(0, room);
    m_bytes += bytes.size();
    if (!bytes.empty() && !Content(bytes)) return false;
    if (over) {
        m_tooLarge = true;
        return false;
    }
    return true;
}

bool CSitemapParser::Content(std::string_view bytes) {
    if (m_isXml) return Xml(bytes);
    if (m_kind == Kind::TextList) return Lines(bytes, false);
    m_sniff.append(bytes);
    return Sniff(false);
}

// Tells XML from a list of addresses by the first character after a byte-order mark and blank
// lines, which the XML reader would refuse before an XML declaration.
bool CSitemapParser::Sniff(bool last) {
    const std::string_view seen = m_sniff;
    size_t at = m_sniffAt;
    if (at == 0) {
        if (seen.starts_with(kByteOrderMark)) {
            at = kByteOrderMark.size();
        } else if (!last && seen.size() < kByteOrderMark.size() &&
                   kByteOrderMark.starts_with(seen)) {
            return true;
        }
    }
    for (; at < seen.size() && IsBlank(seen[at]); ++at)
        if (seen[at] == '\n') ++m_skippedLines;
    m_sniffAt = at;
    if (at == seen.size()) return last ? Fail("The file is empty.") : true;
    const std::string rest(seen.substr(at));
    if (rest[0] == '<') {
        m_isXml = true;
        m_sniff.clear();
        return Xml(rest);
    }
    if (!last && rest.size() < 8 && rest.find('\n') == std::string::npos) return true;
    if (!StartsWithNoCase(rest, "http://") && !StartsWithNoCase(rest, "https://"))
        return Fail("The file is neither a sitemap in XML nor a list of addresses.");
    m_kind = Kind::TextList;
    m_sniff.clear();
    return Lines(rest, last);
}

bool CSitemapParser::Lines(std::string_view bytes, bool last) {
    size_t start = 0;
    for (;;) {
        const size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) break;
        const std::string_view piece = bytes.substr(start, end - start);
        if (m_partialLine.empty()) {
            if (!Line(piece)) return false;
        } else {
            m_partialLine.append(piece);
            const std::string line = std::move(m_partialLine);
            m_partialLine.clear();
            if (!Line(line)) return false;
        }
        start = end + 1;
    }
    m_partialLine.append(bytes.substr(start));
    if (last && !m_partialLine.empty()) {
        const std::string line = std::move(m_partialLine);
        m_partialLine.clear();
        return Line(line);
    }
    return true;
}

bool CSitemapParser::Line(std::string_view line) {
    const std::string_view address = TrimView(line);
    if (address.empty()) return true;
    return Entry(std::string(address));
}

bool CSitemapParser::Entry(std::string address) {
    if (m_count == m_maxEntries) {
        m_tooManyEntries = true;
        return false;
    }
    ++m_count;
    m_entries.push_back(std::move(address));
    return true;
}

bool CSitemapParser::Xml(std::string_view bytes) {
    m_xml.addData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return Pump();
}

bool CSitemapParser::Pump() {
    for (;;) {
        switch (m_xml.readNext()) {
            case QXmlStreamReader::Invalid:
                // The bytes so far end inside a token: the next ones go on from there.
                if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError) return true;
                return Fail("It is not well-formed XML: line " +
                            std::to_string(m_xml.lineNumber() + m_skippedLines) + ", column " +
                            std::to_string(m_xml.columnNumber() + 1) + ": " +
                            m_xml.errorString().toStdString());
            case QXmlStreamReader::StartElement: {
                ++m_depth;
                const QStringView name = m_xml.name();
                if (m_depth == 1) {
                    if (name == u"urlset") {
                        m_kind = Kind::UrlSet;
                    } else if (name == u"sitemapindex") {
                        m_kind = Kind::Index;
                    } else {
                        return Fail("The file is not a sitemap: its first element is <" +
                                    CutToLength(m_xml.qualifiedName().toString().toStdString(), 80) +
                                    ">, not <urlset> or <sitemapindex>.");
                    }
                    m_rootNamespace = m_xml.namespaceUri().toString();
                } else if (m_depth == 2) {
                    m_inEntry = name == (m_kind == Kind::UrlSet ? u"url" : u"sitemap") &&
                                m_xml.namespaceUri() == m_rootNamespace;
                    m_entryHasLoc = false;
                } else if (m_depth == 3 && m_inEntry && !m_entryHasLoc && name == u"loc" &&
                           m_xml.namespaceUri() == m_rootNamespace) {
                    // Only the <loc> of the entry itself: an image's or a video's lies deeper or in
                    // a namespace of its own.
                    m_inLoc = true;
                    m_text.clear();
                }
                break;
            }
            case QXmlStreamReader::Characters:
                if (m_inLoc && m_depth == 3) m_text += m_xml.text();
                break;
            case QXmlStreamReader::EndElement:
                if (m_inLoc && m_depth == 3) {
                    m_inLoc = false;
                    m_entryHasLoc = true;
                    const QString address = m_text.trimmed();
                    if (!address.isEmpty() && !Entry(address.toStdString())) return false;
                } else if (m_depth == 2) {
                    m_inEntry = false;
                }
                // The end of the root is the end of the sitemap: what may follow is not read.
                if (--m_depth == 0) {
                    m_rootEnded = true;
                    return false;
                }
                break;
            case QXmlStreamReader::EndDocument:
                m_rootEnded = true;
                return false;
            default:
                break;
        }
    }
}

bool CSitemapParser::Fail(std::string text) {
    if (m_error.empty()) m_error = std::move(text);
    m_stopped = true;
    return false;
}
