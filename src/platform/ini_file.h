#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/strings.h"

// An INI file with the private-profile rules: names without regard to case, values trimmed,
// sections and keys in order of first write, updates in place. The parsed file stays in memory
// (re-read only when the file changed on disk); writes reach the disk on Flush().
class IniFile final {
public:
    // How Flush() writes the file. Either way a new file is written beside the old one and renamed
    // over it, so a process killed at any moment leaves the old file or the new one, never a torn
    // one. Replace writes the whole text and syncs it to the disk before the rename. RewriteTail
    // formats only the sections from the first changed one on and has the kernel copy the bytes
    // before them, without a sync: a scratch file that grows section by section is then flushed
    // at the cost of its change plus a copy in the page cache (no reader needs a scratch file
    // after a power cut).
    enum class FlushMode { Replace, RewriteTail };

    explicit IniFile(std::string path, FlushMode mode = FlushMode::Replace);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const std::string& Path() const { return m_path; }

    // Reads a value trimmed of white space; at most bufferSize - 1 characters come back
    // (bufferSize 0 means no limit). A missing file, section or key gives the default.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue = {}, size_t bufferSize = 0);
    // Reads a decimal integer: an optional sign and the digits up to the first other character.
    // A missing or empty value gives the default; a value without digits reads as 0.
    int GetInt(std::string_view section, std::string_view key, int defaultValue);

    // Writes a value, creating the section (at the end) and the key (at the end of its section).
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInt(std::string_view section, std::string_view key, int value);
    // Removes a whole section with all its keys.
    void DeleteSection(std::string_view section);
    // Section names in file order.
    std::vector<std::string> SectionNames();
    bool HasSection(std::string_view section);

    // A section as it stood, its lines and its place among the others, kept to be put back
    // (an edit undone); a section that did not exist is kept as absent.
    struct SavedSection {
        struct SavedLine {
            std::string key;
            std::string value;
            bool raw = false;
            bool operator==(const SavedLine&) const = default;
        };
        std::string name;  // as asked for
        bool present = false;
        size_t position = 0;
        std::vector<SavedLine> lines;
        bool operator==(const SavedSection&) const = default;
    };
    SavedSection SaveSection(std::string_view section);
    // Puts saved sections back: each takes the lines and the place it had, and one saved absent
    // is removed. Sections saved together come back in the order they had, around the others.
    void RestoreSections(std::span<const SavedSection> saved);

    // Within a batch the file on disk is looked at once, not for every read: a reader that goes
    // through thousands of keys in one go holds one.
    class Batch final {
    public:
        explicit Batch(IniFile& file) : m_file(file) { ++m_file.m_batchDepth; }
        ~Batch() {
            if (--m_file.m_batchDepth == 0) m_file.m_batchChecked = false;
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        IniFile& m_file;
    };

    // Writes the file if anything changed since the last flush. False when it could not be
    // written (the changes stay in memory and the next flush tries again).
    bool Flush();
    // Replaces the whole file with the INI text given and writes it at once.
    void ReplaceContents(const std::string& text);
    // Forgets every section and deletes the file; the next flush creates it again.
    void RemoveFile();

    // One line of a section: a key and its value as stored (untrimmed), or a line without "="
    // kept as written (raw, the whole line in value).
    struct Line {
        std::string_view key;
        std::string_view value;
        bool raw = false;
    };
    // Calls visit for every line of the section in file order, without a lookup per key; the
    // views are valid during the call only. False when there is no such section.
    template <class Visit>
    bool VisitSection(std::string_view section, Visit&& visit);

    // Calls visit(name, visitLines) for every section in file order, where visitLines(lineVisit)
    // calls lineVisit for every line of that section as VisitSection does: a walk over the
    // whole file with no lookup and no copy of a name.
    template <class Visit>
    void ForEachSection(Visit&& visit);
    // About the bytes of the file as it would be written now.
    size_t ApproximateSize() {
        Revalidate();
        return TextSize(0);
    }

    class Builder;

    // The integer rule of GetInt applied to a value.
    static int ParseInt(std::string_view text, int defaultValue);

private:
    // Keys and values of a section are stored back to back in one buffer, so that a document of
    // thousands of sections holds little more than its own bytes.
    struct Entry {
        uint32_t keyAt = 0;
        uint32_t keyLength = 0;
        uint32_t valueAt = 0;
        uint32_t valueLength = 0;
        bool raw = false;  // a line that is not key=value (kept as written, in value)
    };
    // A section's lines. A section built by a Builder reads its bytes and entries from the
    // file's shared storage until its first change, when it copies them into its own: a large
    // file is built without an allocation per section. Shared lines are held as the file holds
    // them, "key=value" and the line end, so that the section is written in one copy.
    struct Section {
        std::string name;
        std::string text;
        std::vector<Entry> entries;
        size_t unused = 0;  // bytes of text that replaced values no longer use
        // Key -> entry, kept only for large sections once searched: a short one is searched in
        // place, and thousands of sections are built and dropped without one.
        using KeyIndex = std::unordered_map<std::string, size_t, NoCaseHash, NoCaseEqual>;
        mutable std::unique_ptr<KeyIndex> index;
        mutable bool indexed = false;
        // The shared storage while the section has not changed.
        const char* sharedText = nullptr;
        const Entry* sharedEntries = nullptr;
        uint32_t sharedBytes = 0;
        uint32_t sharedCount = 0;

        bool Shared() const { return sharedText != nullptr; }
        const char* Base() const { return Shared() ? sharedText : text.data(); }
        std::span<const Entry> Entries() const {
            return Shared() ? std::span<const Entry>(sharedEntries, sharedCount)
                            : std::span<const Entry>(entries);
        }
        size_t Bytes() const { return Shared() ? sharedBytes : text.size(); }
        std::string_view Key(const Entry& e) const { return {Base() + e.keyAt, e.keyLength}; }
        std::string_view Value(const Entry& e) const { return {Base() + e.valueAt, e.valueLength}; }
        // The position of the first entry with this key, or npos.
        size_t Find(std::string_view key) const;
        // Copies shared lines into the section's own storage: done before any change.
        void Own();
        // Drops every line; shared storage stays where it is.
        void ForgetLines();
        void Add(std::string_view key, std::string_view value, bool raw);
        // Adds a line without looking for line breaks.
        void AddUnchecked(std::string_view key, std::string_view value, bool raw);
        // Indexes the keys of entries [first, end) when the section keeps an index.
        void IndexFrom(size_t first) const;
        void SetValue(Entry& entry, std::string_view value);
    };
    // Sections built in bulk live in the shared storage, where dropping one only ends it; the
    // others are allocated one by one.
    struct SectionDeleter {
        bool shared = false;
        void operator()(Section* section) const {
            if (shared)
                section->~Section();
            else
                delete section;
        }
    };
    using SectionPtr = std::unique_ptr<Section, SectionDeleter>;
    // A new, empty section in the shared storage.
    SectionPtr NewSharedSection();
    // Storage that sections built in bulk share; it never moves and is freed with them all.
    class SharedStorage final {
    public:
        // Room for bytes bytes aligned for any entry.
        char* Allocate(size_t bytes);
        void Release() {
            m_blocks.clear();
            m_next = m_end = nullptr;
        }

    private:
        std::vector<std::unique_ptr<char[]>> m_blocks;
        char* m_next = nullptr;
        char* m_end = nullptr;
    };
    // Section name -> position without regard to case: one flat table over the sections' own
    // names, which stay where they are, so that thousands of sections are indexed without an
    // allocation each.
    class NameIndex final {
    public:
        static constexpr size_t npos = SIZE_MAX;
        // The position of the name, or npos.
        size_t Find(std::string_view name) const;
        // Adds a name unless an equal one is there; its text must stay where it is.
        void Add(std::string_view name, size_t position);
        // Room for count names.
        void Reserve(size_t count);
        void Clear() {
            m_slots.clear();
            m_count = 0;
        }

    private:
        struct Slot {
            std::string_view name;
            size_t position = npos;  // npos: empty
            size_t hash = 0;
        };
        // The slot of a name: where it is, or the empty slot where it would go.
        size_t SlotOf(std::string_view name, size_t hash) const;
        std::vector<Slot> m_slots;  // a power of two, at least twice the names
        size_t m_count = 0;
    };
    struct DiskStamp {
        bool exists = false;
        int64_t mtimeNs = 0;
        int64_t ctimeNs = 0;
        int64_t size = 0;
        uint64_t inode = 0;
        bool operator==(const DiskStamp&) const = default;
    };

    // Ends the lines of entries [first, last), written from base to end with two blanks after
    // each value: line breaks within keys and values become blanks, then those two the line end.
    static void EndLines(char* base, char* end, const Entry* first, const Entry* last);
    // Gives a new, empty section its lines in shared storage.
    void AddShared(Section& section, std::span<const Line> lines);
    void Revalidate();
    void Parse(const std::string& text);
    Section* Find(std::string_view section);
    Section& FindOrAdd(std::string_view section);
    void MarkChanged(size_t sectionPos);
    static void AppendSection(std::string& out, const Section& section);
    // About the bytes that sections [fromSection, end) take in the file.
    size_t TextSize(size_t fromSection) const;
    // Writes the sections from `from` on (with the leading lines when from is 0) into fd where
    // they start, cuts the file after them and records their offsets.
    bool WriteTail(int fd, size_t from);
    DiskStamp ReadStamp() const;
    void ReindexSections();
    void Clear();

    std::string m_path;
    FlushMode m_mode;
    // Declared first, so that it outlives the sections it holds.
    SharedStorage m_shared;
    std::vector<SectionPtr> m_sections;
    // Name -> position; the names are those of the sections, which stay where they are.
    NameIndex m_sectionIndex;
    std::vector<std::string> m_leading;  // lines before the first section
    DiskStamp m_stamp;
    bool m_loaded = false;
    bool m_dirty = false;
    bool m_building = false;  // a Builder is building the file
    int m_batchDepth = 0;
    bool m_batchChecked = false;
    // Sections [0, m_unchanged) are on disk as in memory; m_offsets[i] is where section i starts
    // in the file and its last element is the file's end (RewriteTail only).
    size_t m_unchanged = 0;
    std::vector<int64_t> m_offsets;
};

// Builds a whole file anew, section by section, in place of everything it held: building needs
// no lookups of keys and no text to parse. Each section is written to the disk as soon as it is
// built, while its bytes are still in the cache, and its lines are kept in storage that the
// built sections share until their first change: a large file is neither held twice nor read
// back to be written. Nothing else may use the file until the build is finished.
class IniFile::Builder final {
public:
    explicit Builder(IniFile& file);
    ~Builder() { Finish(); }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    // The position of the section of this name among those built, or npos.
    size_t Find(std::string_view name);
    // Adds a section at the end with its lines, keys trimmed and line breaks made blanks, and
    // returns its position. No section built may have the name: a caller that does not know
    // asks Find first.
    size_t Add(std::string_view name, std::span<const Line> lines);
    // Writes the lines of a section that AddWritten adds, into the file's shared storage.
    class Writer final {
    public:
        // A key=value line. The key is taken as given, so it must be trimmed; line breaks in the
        // key and the value become blanks.
        void Line(std::string_view key, std::string_view value) {
            Entry* const e = Next();
            e->keyLength = static_cast<uint32_t>(key.size());
            m_at = CopyText(m_at, key);
            *m_at++ = '=';
            Value(e, value);
        }
        // A line kept as written (no "="); line breaks in it become blanks.
        void Raw(std::string_view line) {
            Entry* const e = Next();
            e->raw = true;
            Value(e, line);
        }

    private:
        friend class Builder;
        Entry* Next() {
            assert(m_next != m_end);
            Entry* const e = m_next++;
            e->keyAt = static_cast<uint32_t>(m_at - m_base);
            return e;
        }
        void Value(Entry* e, std::string_view value) {
            e->valueAt = static_cast<uint32_t>(m_at - m_base);
            e->valueLength = static_cast<uint32_t>(value.size());
            m_at = CopyText(m_at, value);
            // Blanks until EndLines has made line breaks within blanks too, unless the values
            // are known to hold none.
            *m_at++ = m_oneLine ? '\r' : ' ';
            *m_at++ = m_oneLine ? '\n' : ' ';
            assert(m_at <= m_limit);  // the bytes the caller promised were enough
        }
        char* m_base = nullptr;
        char* m_at = nullptr;
        Entry* m_first = nullptr;
        Entry* m_next = nullptr;
        Entry* m_end = nullptr;   // of the room made
        char* m_limit = nullptr;  // of the room made for the text
        bool m_oneLine = false;   // no value holds a line break
    };
    // Adds a section as Add does, with count lines that fill(writer) writes in order: no list
    // of lines is made first. bytes: at least the sizes of all the keys and values together.
    // oneLine: the caller knows that neither the name nor any value holds a CR or an LF (lines
    // of a text split into lines), so none is looked for.
    template <class Fill>
    size_t AddWritten(std::string_view name, size_t count, size_t bytes, bool oneLine,
                      Fill&& fill) {
        Writer writer = StartLines(m_file, count, bytes, oneLine);
        fill(writer);
        return EndSection(name, writer);
    }
    // Gives the section at position these lines in place of those it had. The lines may point
    // into those of any section built.
    void Replace(size_t position, std::span<const Line> lines);
    // Fills lines with the lines of the section at position, as views valid until the build is
    // finished.
    void Lines(size_t position, std::vector<Line>& lines) const;
    // Writes what is not on the disk yet. The destructor finishes a build not finished.
    void Finish();

    static constexpr size_t npos = SIZE_MAX;

private:
    // Sections are written in blocks of this many bytes.
    static constexpr size_t kBlock = 256 * 1024;
    // Writes the first bytes of the text not written yet.
    void WriteChunk(size_t bytes);
    // Writes the section at position after those written.
    void Append(size_t position);
    friend class IniFile;
    // Room in the file's shared storage for count lines whose keys and values take at most
    // bytes.
    static Writer StartLines(IniFile& file, size_t count, size_t bytes, bool oneLine);
    // Ends the lines written (their line breaks made blanks unless none can be there) and
    // gives them to the section.
    static void ShareLines(Section& section, const Writer& writer);
    size_t EndSection(std::string_view name, const Writer& writer);
    // Puts a section built after the others and writes it when the build is streaming; returns
    // its position.
    size_t Added(SectionPtr section);
    // Enters the sections not yet in the file's index of names: a file built in one go is indexed
    // in one tight pass, not between the building of its sections.
    void Index();

    IniFile& m_file;
    bool m_finished = false;
    int m_fd = -1;
    std::string m_tempPath;    // the new file, renamed over the file when the build is finished
    bool m_ok = false;         // every write so far has succeeded
    bool m_streaming = false;  // each section is written as it is built
    std::string m_chunk;       // the text of the last sections built, not written yet
    int64_t m_written = 0;     // bytes of the file written
    // Where each section built starts in the file; the last element is where the next starts.
    std::vector<int64_t> m_offsets;
    // The first section whose lines were replaced after it was written: the file is written
    // again from there when the build is finished.
    size_t m_firstReplaced = npos;
    size_t m_indexed = 0;  // sections [0, m_indexed) are in the file's index of names
};

template <class Visit>
bool IniFile::VisitSection(std::string_view section, Visit&& visit) {
    Revalidate();
    const Section* s = Find(section);
    if (!s) return false;
    for (const Entry& e : s->Entries()) visit(Line{s->Key(e), s->Value(e), e.raw});
    return true;
}

template <class Visit>
void IniFile::ForEachSection(Visit&& visit) {
    Revalidate();
    for (const SectionPtr& section : m_sections) {
        const Section& s = *section;
        visit(std::string_view(s.name), [&s](auto&& lineVisit) {
            for (const Entry& e : s.Entries()) lineVisit(Line{s.Key(e), s.Value(e), e.raw});
        });
    }
}
