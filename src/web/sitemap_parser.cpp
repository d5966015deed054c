#include "web/sitemap_parser.h"

#include <algorithm>
#include <cstring>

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

// How many bytes at the start of text are whole UTF-8 sequences (no overlong form, no surrogate,
// nothing above U+10FFFF); cut says whether the rest is the start of one that the end of text
// cut off.
size_t Utf8Prefix(std::string_view text, bool& cut) {
    cut = false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t at = 0;
    while (at < size) {
        // ASCII eight bytes at a time: most of a sitemap.
        if (at + 8 <= size) {
            uint64_t word;
            std::memcpy(&word, bytes + at, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                at += 8;
                continue;
            }
        }
        const unsigned char lead = bytes[at];
        if (lead < 0x80) {
            ++at;
            continue;
        }
        size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return at;
        }
        for (size_t i = 1; i < length; ++i) {
            if (at + i == size) {
                cut = true;
                return at;
            }
            const unsigned char next = bytes[at + i];
            if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return at;
        }
        at += length;
    }
    return at;
}

// Adds the UTF-8 form of text: the characters of an address are ASCII as a rule.
void AppendUtf8(std::string& out, QStringView text) {
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(text.size()));
    char* to = out.data() + start;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            out.resize(start);
            out += text.toUtf8().toStdString();
            return;
        }
        *to++ = static_cast<char>(c.unicode());
    }
}

// The characters of UTF-8 text: its bytes but the continuation bytes.
size_t Characters(std::string_view text) {
    size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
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
    const bool read = m_kind == Kind::TextList ? Lines({}, true) : Sniff(true);
    if (!read) m_stopped = true;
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
    // A list begins with an address or with a comment line.
    if (rest[0] != '#' && !StartsWithNoCase(rest, "http://") &&
        !StartsWithNoCase(rest, "https://"))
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
    // Empty lines and comments ("# the shop's pages") are left out.
    if (address.empty() || address.front() == '#') return true;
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

// The XML reader gets whole UTF-8 sequences only: it would take a fault in the encoding for
// the end of the bytes so far, or refuse a whole file for it before reading anything.
bool CSitemapParser::Xml(std::string_view bytes) {
    std::string joined;
    if (!m_utf8Cut.empty()) {
        joined = std::move(m_utf8Cut) + std::string(bytes);
        m_utf8Cut.clear();
        bytes = joined;
    }
    bool cut = false;
    const size_t valid = Utf8Prefix(bytes, cut);
    const std::string_view good = bytes.substr(0, valid);
    if (cut) m_utf8Cut = std::string(bytes.substr(valid));
    // Where the bytes end, for a fault in the encoding.
    const size_t lines = static_cast<size_t>(std::count(good.begin(), good.end(), '\n'));
    if (lines > 0) {
        m_xmlLines += lines;
        m_xmlColumn = Characters(good.substr(good.rfind('\n') + 1));
    } else {
        m_xmlColumn += Characters(good);
    }
    if (!good.empty()) {
        m_xml.addData(QByteArray(good.data(), static_cast<qsizetype>(good.size())));
        if (!Pump()) return false;
    }
    if (valid < bytes.size() && !cut)
        return Fail("It is not well-formed XML: line " +
                    std::to_string(1 + m_xmlLines + m_skippedLines) + ", column " +
                    std::to_string(m_xmlColumn + 1) +
                    ": the bytes there are not UTF-8, the encoding of sitemaps.");
    return true;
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
                if (m_inLoc && m_depth == 3) AppendUtf8(m_text, m_xml.text());
                break;
            case QXmlStreamReader::EndElement:
                if (m_inLoc && m_depth == 3) {
                    m_inLoc = false;
                    m_entryHasLoc = true;
                    const std::string_view address = TrimView(m_text);
                    if (!address.empty() && !Entry(std::string(address))) return false;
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
