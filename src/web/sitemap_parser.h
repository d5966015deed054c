#pragma once

#include <zlib.h>

#include <QXmlStreamReader>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One sitemap file read as its bytes arrive (a parser: the caller fetches or opens the file): an
// XML sitemap (<urlset> of <url><loc>), an XML sitemap index (<sitemapindex> of
// <sitemap><loc>) or a plain list of addresses, one a line (empty lines and "#" comments left
// out); gzip data (found by its first bytes, whatever the file is called or served as) is
// unpacked on the way. XML is read by QXmlStreamReader without regard to the namespace the
// sitemap declares, as long as <loc> is in the namespace of its <url> and that in the namespace
// of the root. What was read before a fault or a limit stays readable.
class CSitemapParser final {
public:
    enum class Kind { Unknown, UrlSet, Index, TextList };

    // At most maxEntries addresses are read (a file that lists more stops there), and at most
    // maxBytes bytes of it, counted unpacked (a file that is larger stops there, even when it
    // arrives as a few bytes of gzip).
    CSitemapParser(size_t maxEntries, uint64_t maxBytes);
    ~CSitemapParser();
    CSitemapParser(const CSitemapParser&) = delete;
    CSitemapParser& operator=(const CSitemapParser&) = delete;

    // Reads the next bytes of the file. False once reading is over: a limit was reached or the
    // file is broken or no sitemap (Error says so); the rest of the file need not be fetched.
    bool Feed(std::string_view bytes);
    // The file ended: a file cut short is an error, the last line of a list is read.
    void Finish();

    // Known once the root element or the first line is read.
    Kind FileKind() const { return m_kind; }
    bool Compressed() const { return m_gzip == Gzip::Yes; }
    // The addresses read and not yet taken, in the file's order, trimmed; the caller takes them
    // (and may clear the vector) after each Feed.
    std::vector<std::string>& Entries() { return m_entries; }
    // All addresses read, taken or not.
    size_t EntryCount() const { return m_count; }
    // The file lists more than maxEntries addresses.
    bool TooManyEntries() const { return m_tooManyEntries; }
    // The file is larger than maxBytes unpacked.
    bool TooLarge() const { return m_tooLarge; }
    // Why the file could not be read to its end, in the user's words, with the line and column
    // for XML; empty when nothing is wrong. It may quote the file: escape it before showing it.
    const std::string& Error() const { return m_error; }
    // Reading is over: the sitemap ended (its root element closed), a limit was reached, or the
    // file is broken.
    bool Stopped() const { return m_stopped; }

private:
    enum class Gzip { Unknown, Yes, No };

    bool Inflate(std::string_view packed);
    bool Unpacked(std::string_view bytes);
    bool Content(std::string_view bytes);
    bool Sniff(bool last);
    bool Lines(std::string_view bytes, bool last);
    bool Line(std::string_view line);
    bool Xml(std::string_view bytes);
    bool Pump();
    bool Fail(std::string text);
    bool Entry(std::string address);

    const size_t m_maxEntries;
    const uint64_t m_maxBytes;
    Kind m_kind = Kind::Unknown;
    Gzip m_gzip = Gzip::Unknown;
    std::string m_head;   // the first bytes, until they tell gzip from the rest
    std::string m_sniff;  // the first unpacked bytes, until they tell XML from a list
    size_t m_sniffAt = 0;  // how far m_sniff is known to be a byte-order mark and blanks
    z_stream m_zip{};
    bool m_zipOpen = false;
    bool m_zipEnded = false;
    uint64_t m_bytes = 0;
    bool m_isXml = false;
    QXmlStreamReader m_xml;
    long long m_skippedLines = 0;  // blank lines before the XML, which the XML reader never saw
    std::string m_utf8Cut;   // the start of a UTF-8 sequence that the next bytes go on with
    size_t m_xmlLines = 0;   // line ends given to the XML reader
    size_t m_xmlColumn = 0;  // characters given to it since the last line end
    int m_depth = 0;
    bool m_inEntry = false;
    bool m_entryHasLoc = false;
    bool m_inLoc = false;
    bool m_rootEnded = false;
    QString m_rootNamespace;
    QString m_entryNamespace;
    std::string m_text;  // of the <loc> being read, in UTF-8
    std::string m_partialLine;
    std::vector<std::string> m_entries;
    size_t m_count = 0;
    bool m_tooManyEntries = false;
    bool m_tooLarge = false;
    bool m_stopped = false;
    bool m_finished = false;
    std::string m_error;
};
