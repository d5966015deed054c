#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "platform/atomic_file.h"

namespace {

// A value or name must stay on its line: line breaks inside it become blanks.
std::string OneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

// A name as it is stored: trimmed, on one line. Lookups normalise the same way, so that a name
// written with a line break in it is found again. storage holds the text when it had to change.
std::string_view StoredName(std::string_view name, std::string& storage) {
    name = TrimView(name);
    if (!HasLineBreak(name)) return name;
    storage = OneLine(name);
    return storage;
}

void AppendLineText(std::string& out, std::string_view text) {
    const size_t at = out.size();
    out += text;
    // Line breaks are rare: looked for before the bytes are touched one by one.
    if (!HasLineBreak(text)) return;
    for (size_t i = at; i < out.size(); ++i)
        if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
}

bool WriteAt(int fd, std::string_view data, off_t offset) {
    while (!data.empty()) {
        const ssize_t n = ::pwrite(fd, data.data(), data.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
        offset += n;
    }
    return true;
}

// Creates a new, empty file beside path, readable and writable by the user only, to be renamed
// over it; -1 when none can be made. tempPath receives its path.
int CreateBeside(const std::string& path, std::string& tempPath) {
    std::string name = path + ".XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) tempPath = std::move(name);
    return fd;
}

// Copies the first bytes of the file at path to the start of to; in the kernel where the file
// system allows. False when the file is shorter or cannot be read.
bool CopyPrefix(const std::string& path, int to, int64_t bytes) {
    const int from = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return false;
    off64_t in = 0;
    off64_t out = 0;
    bool inKernel = true;
    bool ok = true;
    std::unique_ptr<char[]> buffer;
    constexpr size_t kBuffer = 64 * 1024;
    while (ok && in < bytes) {
        const size_t want = static_cast<size_t>(bytes - in);
        ssize_t n = -1;
        if (inKernel) {
            n = ::copy_file_range(from, &in, to, &out, want, 0);
            if (n < 0 && errno != EINTR) {
                // Not between these files (another file system, an old kernel): by hand.
                inKernel = false;
                continue;
            }
        } else {
            if (!buffer) buffer = std::make_unique<char[]>(kBuffer);
            n = ::pread(from, buffer.get(), std::min(want, kBuffer), in);
            if (n > 0) {
                ok = WriteAt(to, std::string_view(buffer.get(), static_cast<size_t>(n)), out);
                in += n;
                out += n;
            }
        }
        if (n == 0) ok = false;  // the file is shorter than its sections said
        if (n < 0 && errno != EINTR) ok = false;
    }
    ::close(from);
    return ok;
}

// Sections of at least this many lines keep a key index.
constexpr size_t kIndexedSection = 32;

// Line breaks inside keys and values of text [from, end) become blanks.
void BreakLines(char* from, char* end) {
    for (char* p = from; (p = static_cast<char*>(std::memchr(p, '\r', end - p)));) *p = ' ';
    for (char* p = from; (p = static_cast<char*>(std::memchr(p, '\n', end - p)));) *p = ' ';
}

// The line end of the file.
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

void IniFile::EndLines(char* base, char* end, const Entry* first, const Entry* last) {
    BreakLines(base, end);
    for (const Entry* e = first; e != last; ++e) {
        char* const at = base + e->valueAt + e->valueLength;
        at[0] = kLineEnd[0];
        at[1] = kLineEnd[1];
    }
}

size_t IniFile::Section::Find(std::string_view key) const {
    const std::span<const Entry> all = Entries();
    // A large section gets its index when it is first searched: a file built in one go has
    // thousands of sections that may never be.
    if (!indexed && all.size() >= kIndexedSection) {
        indexed = true;
        IndexFrom(0);
    }
    if (indexed) {
        const auto it = index->find(key);
        return it == index->end() ? std::string_view::npos : it->second;
    }
    for (size_t i = 0; i < all.size(); ++i)
        if (!all[i].raw && EqualsNoCase(Key(all[i]), key)) return i;
    return std::string_view::npos;
}

void IniFile::Section::Own() {
    if (!Shared()) return;
    // Shared lines are held as the file holds them; a section's own keeps keys and values alone.
    text.clear();
    text.reserve(sharedBytes);
    entries.assign(sharedEntries, sharedEntries + sharedCount);
    for (Entry& e : entries) {
        const std::string_view key(sharedText + e.keyAt, e.keyLength);
        const std::string_view value(sharedText + e.valueAt, e.valueLength);
        e.keyAt = static_cast<uint32_t>(text.size());
        text += key;
        e.valueAt = static_cast<uint32_t>(text.size());
        text += value;
    }
    sharedText = nullptr;
    sharedEntries = nullptr;
    sharedBytes = sharedCount = 0;
}

void IniFile::Section::ForgetLines() {
    text.clear();
    entries.clear();
    unused = 0;
    index.reset();
    indexed = false;
    sharedText = nullptr;
    sharedEntries = nullptr;
    sharedBytes = sharedCount = 0;
}

void IniFile::Section::Add(std::string_view key, std::string_view value, bool raw) {
    const size_t from = text.size();
    AddUnchecked(key, value, raw);
    BreakLines(text.data() + from, text.data() + text.size());
}

void IniFile::Section::AddUnchecked(std::string_view key, std::string_view value, bool raw) {
    Own();
    Entry entry;
    entry.raw = raw;
    entry.keyAt = static_cast<uint32_t>(text.size());
    text.append(key.data(), key.size());
    entry.keyLength = static_cast<uint32_t>(key.size());
    entry.valueAt = static_cast<uint32_t>(text.size());
    text.append(value.data(), value.size());
    entry.valueLength = static_cast<uint32_t>(value.size());
    entries.push_back(entry);
    IndexFrom(entries.size() - 1);
}

void IniFile::Section::IndexFrom(size_t first) const {
    if (!indexed) return;
    if (!index) index = std::make_unique<KeyIndex>();
    const std::span<const Entry> all = Entries();
    for (size_t i = first; i < all.size(); ++i)
        if (!all[i].raw) index->emplace(std::string(Key(all[i])), i);
}

IniFile::SectionPtr IniFile::NewSharedSection() {
    return SectionPtr(new (m_shared.Allocate(sizeof(Section))) Section, SectionDeleter{true});
}

char* IniFile::SharedStorage::Allocate(size_t bytes) {
    // Aligned for an entry or a section.
    constexpr size_t kAlign = std::max(alignof(Entry), alignof(Section));
    bytes = (bytes + kAlign - 1) / kAlign * kAlign;
    if (static_cast<size_t>(m_end - m_next) < bytes) {
        // Blocks of 256 KiB, or one of its own for a larger section.
        const size_t size = std::max<size_t>(bytes, 256 * 1024);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
        m_next = m_blocks.back().get();
        m_end = m_next + size;
    }
    char* const at = m_next;
    m_next += bytes;
    return at;
}

void IniFile::AddShared(Section& section, std::span<const Line> lines) {
    if (lines.empty()) return;
    size_t bytes = 0;
    for (const Line& line : lines) bytes += line.key.size() + line.value.size();
    Builder::Writer writer = Builder::StartLines(*this, lines.size(), bytes, false);
    for (const Line& line : lines) {
        if (line.raw)
            writer.Raw(line.value);
        else
            writer.Line(TrimView(line.key), line.value);
    }
    Builder::ShareLines(section, writer);
}

void IniFile::Section::SetValue(Entry& entry, std::string_view value) {
    if (value.size() <= entry.valueLength) {
        // The new value fits where the old one was.
        unused += entry.valueLength - value.size();
        std::copy(value.begin(), value.end(), text.begin() + entry.valueAt);
        for (size_t i = entry.valueAt; i < entry.valueAt + value.size(); ++i)
            if (text[i] == '\r' || text[i] == '\n') text[i] = ' ';
        entry.valueLength = static_cast<uint32_t>(value.size());
        return;
    }
    unused += entry.valueLength;
    entry.valueAt = static_cast<uint32_t>(text.size());
    AppendLineText(text, value);
    entry.valueLength = static_cast<uint32_t>(value.size());
    if (unused > 4096 && unused > text.size() / 2) {
        // Mostly replaced values: pack the live bytes again.
        std::string packed;
        packed.reserve(text.size() - unused);
        for (Entry& e : entries) {
            const std::string_view k = Key(e);
            const std::string_view v = Value(e);
            e.keyAt = static_cast<uint32_t>(packed.size());
            packed += k;
            e.valueAt = static_cast<uint32_t>(packed.size());
            packed += v;
        }
        text = std::move(packed);
        unused = 0;
    }
}

size_t IniFile::NameIndex::SlotOf(std::string_view name, size_t hash) const {
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Slot& s = m_slots[slot];
        if (s.position == npos || (s.hash == hash && EqualsNoCase(s.name, name))) return slot;
    }
}

size_t IniFile::NameIndex::Find(std::string_view name) const {
    if (m_slots.empty()) return npos;
    return m_slots[SlotOf(name, NoCaseHash{}(name))].position;
}

void IniFile::NameIndex::Add(std::string_view name, size_t position) {
    Reserve(m_count + 1);
    const size_t hash = NoCaseHash{}(name);
    Slot& slot = m_slots[SlotOf(name, hash)];
    if (slot.position != npos) return;
    slot = {name, position, hash};
    ++m_count;
}

void IniFile::NameIndex::Reserve(size_t count) {
    size_t size = 16;
    while (size < 2 * count) size *= 2;
    if (size <= m_slots.size()) return;
    std::vector<Slot> old(size);
    old.swap(m_slots);
    for (const Slot& s : old)
        if (s.position != npos) m_slots[SlotOf(s.name, s.hash)] = s;
}

IniFile::IniFile(std::string path, FlushMode mode) : m_path(std::move(path)), m_mode(mode) {}

IniFile::~IniFile() {
    Flush();
}

IniFile::DiskStamp IniFile::ReadStamp() const {
    DiskStamp stamp;
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.ctimeNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.size = static_cast<int64_t>(st.st_size);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    return stamp;
}

void IniFile::Revalidate() {
    // Nothing may read or change a file while a Builder builds it.
    assert(!m_building);
    // Unflushed changes win over the disk until they are written.
    if (m_loaded && m_dirty) return;
    if (m_batchDepth > 0) {
        if (m_batchChecked) return;
        m_batchChecked = true;
    }
    const DiskStamp stamp = ReadStamp();
    if (m_loaded && stamp == m_stamp) return;
    std::string text;
    if (stamp.exists) ReadTextFile(m_path, text);
    Parse(text);
    m_stamp = stamp;
    m_loaded = true;
    m_dirty = false;
}

void IniFile::Clear() {
    m_sections.clear();
    m_shared.Release();
    m_sectionIndex.Clear();
    m_leading.clear();
    m_unchanged = 0;
    m_offsets.clear();
}

void IniFile::Parse(const std::string& text) {
    Clear();
    Section* current = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view trimmed = TrimView(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            std::string_view name = trimmed.substr(1);
            const size_t close = name.rfind(']');
            if (close != std::string_view::npos) name = name.substr(0, close);
            // A section that appears twice is one section; its first keys win.
            current = &FindOrAdd(name);
            continue;
        }
        if (!current) {
            m_leading.emplace_back(line);
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            current->Add({}, line, true);
        else
            current->Add(TrimView(line.substr(0, equals)), line.substr(equals + 1), false);
    }
}

IniFile::Section* IniFile::Find(std::string_view section) {
    std::string storage;
    const size_t at = m_sectionIndex.Find(StoredName(section, storage));
    return at == NameIndex::npos ? nullptr : m_sections[at].get();
}

IniFile::Section& IniFile::FindOrAdd(std::string_view section) {
    std::string name = OneLine(TrimView(section));
    if (const size_t at = m_sectionIndex.Find(name); at != NameIndex::npos) return *m_sections[at];
    auto fresh = SectionPtr(new Section);
    fresh->name = std::move(name);
    m_sectionIndex.Add(fresh->name, m_sections.size());
    m_sections.push_back(std::move(fresh));
    return *m_sections.back();
}

void IniFile::MarkChanged(size_t sectionPos) {
    m_dirty = true;
    m_unchanged = std::min(m_unchanged, sectionPos);
}

void IniFile::ReindexSections() {
    m_sectionIndex.Clear();
    m_sectionIndex.Reserve(m_sections.size());
    for (size_t i = 0; i < m_sections.size(); ++i) m_sectionIndex.Add(m_sections[i]->name, i);
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue, size_t bufferSize) {
    Revalidate();
    std::string_view value = defaultValue;
    if (const Section* s = Find(section)) {
        std::string storage;
        if (const size_t at = s->Find(StoredName(key, storage)); at != std::string_view::npos)
            value = s->Value(s->Entries()[at]);
    }
    value = TrimView(value);
    // Cut, then trim: blanks before the cut must not end the value.
    return bufferSize == 0 ? std::string(value)
                           : std::string(TrimView(CutView(value, bufferSize - 1)));
}

int IniFile::GetInt(std::string_view section, std::string_view key, int defaultValue) {
    return ParseInt(GetString(section, key), defaultValue);
}

int IniFile::ParseInt(std::string_view value, int defaultValue) {
    const std::string_view text = TrimView(value);
    if (text.empty()) return defaultValue;
    size_t i = 0;
    bool negative = false;
    if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
    long long number = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        number = number * 10 + (text[i] - '0');
        if (number > INT_MAX) number = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) number = -number;
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    Revalidate();
    Section& s = FindOrAdd(section);
    const size_t sectionPos = m_sectionIndex.Find(s.name);
    std::string storage;
    const std::string_view keyName = StoredName(key, storage);
    if (const size_t at = s.Find(keyName); at == std::string_view::npos) {
        s.Add(keyName, value, false);
    } else {
        // Writing the value a key already has changes nothing, on disk either.
        if (s.Value(s.Entries()[at]) == value && !HasLineBreak(value)) return;
        s.Own();
        s.SetValue(s.entries[at], value);
    }
    MarkChanged(sectionPos);
}

void IniFile::WriteInt(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::DeleteSection(std::string_view section) {
    Revalidate();
    std::string storage;
    const size_t pos = m_sectionIndex.Find(StoredName(section, storage));
    if (pos == NameIndex::npos) return;
    m_sections.erase(m_sections.begin() + static_cast<std::ptrdiff_t>(pos));
    ReindexSections();
    MarkChanged(pos);
}

IniFile::SavedSection IniFile::SaveSection(std::string_view section) {
    Revalidate();
    SavedSection saved;
    saved.name = std::string(section);
    std::string storage;
    const size_t at = m_sectionIndex.Find(StoredName(section, storage));
    if (at == NameIndex::npos) return saved;
    const Section& s = *m_sections[at];
    saved.present = true;
    saved.position = at;
    saved.name = s.name;
    saved.lines.reserve(s.Entries().size());
    for (const Entry& e : s.Entries())
        saved.lines.push_back({std::string(s.Key(e)), std::string(s.Value(e)), e.raw});
    return saved;
}

void IniFile::RestoreSections(std::span<const SavedSection> saved) {
    Revalidate();
    // Every section saved goes first; those that existed then come back in the order of their
    // old places, so each finds the sections before it where they were.
    size_t firstChanged = m_sections.size();
    for (const SavedSection& one : saved) {
        std::string storage;
        const size_t at = m_sectionIndex.Find(StoredName(one.name, storage));
        if (at == NameIndex::npos) continue;
        firstChanged = std::min(firstChanged, at);
        m_sections.erase(m_sections.begin() + static_cast<std::ptrdiff_t>(at));
        ReindexSections();
    }
    std::vector<const SavedSection*> present;
    for (const SavedSection& one : saved)
        if (one.present) present.push_back(&one);
    std::sort(present.begin(), present.end(), [](const SavedSection* a, const SavedSection* b) {
        return a->position < b->position;
    });
    for (const SavedSection* one : present) {
        auto section = SectionPtr(new Section);
        section->name = one->name;
        for (const SavedSection::SavedLine& line : one->lines)
            section->AddUnchecked(line.key, line.value, line.raw);
        const size_t at = std::min(one->position, m_sections.size());
        m_sections.insert(m_sections.begin() + static_cast<std::ptrdiff_t>(at), std::move(section));
        firstChanged = std::min(firstChanged, at);
    }
    ReindexSections();
    if (!saved.empty()) MarkChanged(firstChanged);
}

std::vector<std::string> IniFile::SectionNames() {
    Revalidate();
    std::vector<std::string> names;
    names.reserve(m_sections.size());
    for (const auto& s : m_sections) names.push_back(s->name);
    return names;
}

bool IniFile::HasSection(std::string_view section) {
    Revalidate();
    return Find(section) != nullptr;
}

size_t IniFile::TextSize(size_t fromSection) const {
    size_t bytes = 0;
    for (const std::string& line : m_leading) bytes += line.size() + 2;
    for (size_t i = fromSection; i < m_sections.size(); ++i) {
        const Section& s = *m_sections[i];
        // Shared lines are held with their "=" and line ends.
        bytes += s.name.size() + 4 + s.Bytes() + (s.Shared() ? 0 : 3 * s.Entries().size());
    }
    return bytes;
}

void IniFile::AppendSection(std::string& out, const Section& section) {
    if (section.Shared()) {
        // Its lines are held as the file holds them.
        ((out += '[') += section.name) += "]\r\n";
        out.append(section.sharedText, section.sharedBytes);
        return;
    }
    // Written through a pointer into space made first: a large file has many short lines.
    size_t bytes = section.name.size() + 4;
    for (const Entry& e : section.Entries()) bytes += e.keyLength + e.valueLength + 3;
    const size_t at = out.size();
    out.resize(at + bytes);
    char* p = out.data() + at;
    const auto put = [&p](std::string_view text) {
        std::memcpy(p, text.data(), text.size());
        p += text.size();
    };
    put("[");
    put(section.name);
    put("]\r\n");
    for (const Entry& e : section.Entries()) {
        if (!e.raw) {
            put(section.Key(e));
            put("=");
        }
        put(section.Value(e));
        put("\r\n");
    }
    out.resize(static_cast<size_t>(p - out.data()));
}

bool IniFile::Flush() {
    if (!m_dirty) return true;
    if (m_mode == FlushMode::RewriteTail) {
        // Another writer may have replaced the file: then the whole file is written.
        size_t from = m_unchanged;
        if (ReadStamp() != m_stamp || from >= m_offsets.size()) from = 0;
        std::string temp;
        const int fd = CreateBeside(m_path, temp);
        if (fd < 0) return false;
        bool ok = (from == 0 || CopyPrefix(m_path, fd, m_offsets[from])) && WriteTail(fd, from);
        if (::close(fd) != 0) ok = false;
        if (ok && ::rename(temp.c_str(), m_path.c_str()) != 0) ok = false;
        if (!ok) {
            ::unlink(temp.c_str());
            // The next flush writes the whole file: the one on disk may not be what we think.
            m_offsets.clear();
            return false;
        }
    } else {
        std::string text;
        text.reserve(TextSize(0));
        for (const std::string& line : m_leading) (text += line) += "\r\n";
        for (const auto& s : m_sections) AppendSection(text, *s);
        if (!WriteFileReplacing(m_path, text)) return false;
        m_offsets.clear();
    }
    m_unchanged = m_sections.size();
    m_stamp = ReadStamp();
    m_dirty = false;
    return true;
}

bool IniFile::WriteTail(int fd, size_t from) {
    std::string tail;
    const int64_t offset = from == 0 ? 0 : m_offsets[from];
    // Offsets of the sections written now; those before `from` stay as they are.
    std::vector<int64_t> offsets;
    offsets.reserve(m_sections.size() - from + 1);
    tail.reserve(TextSize(from));
    if (from == 0)
        for (const std::string& line : m_leading) (tail += line) += "\r\n";
    for (size_t i = from; i < m_sections.size(); ++i) {
        offsets.push_back(offset + static_cast<int64_t>(tail.size()));
        AppendSection(tail, *m_sections[i]);
    }
    offsets.push_back(offset + static_cast<int64_t>(tail.size()));
    if (!WriteAt(fd, tail, static_cast<off_t>(offset)) ||
        ::ftruncate(fd, static_cast<off_t>(offsets.back())) != 0)
        return false;
    m_offsets.resize(from);
    m_offsets.insert(m_offsets.end(), offsets.begin(), offsets.end());
    return true;
}

void IniFile::ReplaceContents(const std::string& text) {
    Parse(text);
    m_loaded = true;
    m_dirty = true;
    Flush();
}

IniFile::Builder::Builder(IniFile& file) : m_file(file) {
    m_file.Clear();
    m_file.m_building = true;
    m_file.m_loaded = true;
    m_file.m_dirty = true;
    if (m_file.m_mode == FlushMode::RewriteTail) m_fd = CreateBeside(m_file.m_path, m_tempPath);
    m_ok = m_streaming = m_fd >= 0;
    // Room for a block and the section that fills it, made once: the text is never copied to a
    // larger buffer as it grows.
    if (m_streaming) m_chunk.reserve(2 * kBlock);
}

void IniFile::Builder::WriteChunk(size_t bytes) {
    m_ok = m_ok &&
           WriteAt(m_fd, std::string_view(m_chunk).substr(0, bytes), static_cast<off_t>(m_written));
    m_written += static_cast<int64_t>(bytes);
    m_chunk.erase(0, bytes);
}

void IniFile::Builder::Index() {
    auto& index = m_file.m_sectionIndex;
    // Room for them all first: the index is not rebuilt as it grows.
    index.Reserve(m_file.m_sections.size());
    for (; m_indexed < m_file.m_sections.size(); ++m_indexed)
        index.Add(m_file.m_sections[m_indexed]->name, m_indexed);
}

size_t IniFile::Builder::Find(std::string_view name) {
    Index();
    std::string storage;
    const size_t at = m_file.m_sectionIndex.Find(StoredName(name, storage));
    return at == NameIndex::npos ? npos : at;
}

size_t IniFile::Builder::Add(std::string_view name, std::span<const Line> lines) {
    assert(Find(name) == npos);
    SectionPtr section = m_file.NewSharedSection();
    section->name = OneLine(TrimView(name));
    m_file.AddShared(*section, lines);
    return Added(std::move(section));
}

IniFile::Builder::Writer IniFile::Builder::StartLines(IniFile& file, size_t count, size_t bytes,
                                                      bool oneLine) {
    Writer writer;
    writer.m_oneLine = oneLine;
    if (count == 0) return writer;
    const size_t entryBytes = count * sizeof(Entry);
    // "=" and the line end of each line besides.
    char* const block = file.m_shared.Allocate(entryBytes + bytes + 3 * count);
    writer.m_first = writer.m_next = reinterpret_cast<Entry*>(block);
    writer.m_end = writer.m_first + count;
    std::uninitialized_default_construct_n(writer.m_first, count);
    writer.m_base = writer.m_at = block + entryBytes;
    writer.m_limit = writer.m_base + bytes + 3 * count;
    return writer;
}

void IniFile::Builder::ShareLines(Section& section, const Writer& writer) {
    if (writer.m_next == writer.m_first) return;
    if (!writer.m_oneLine) EndLines(writer.m_base, writer.m_at, writer.m_first, writer.m_next);
    section.sharedBytes = static_cast<uint32_t>(writer.m_at - writer.m_base);
    section.sharedCount = static_cast<uint32_t>(writer.m_next - writer.m_first);
    section.sharedEntries = writer.m_first;
    section.sharedText = writer.m_base;
}

size_t IniFile::Builder::EndSection(std::string_view name, const Writer& writer) {
    assert(Find(name) == npos);
    SectionPtr section = m_file.NewSharedSection();
    section->name = TrimView(name);
    if (!writer.m_oneLine)
        for (char& c : section->name)
            if (c == '\r' || c == '\n') c = ' ';
    ShareLines(*section, writer);
    return Added(std::move(section));
}

size_t IniFile::Builder::Added(SectionPtr section) {
    m_file.m_sections.push_back(std::move(section));
    const size_t position = m_file.m_sections.size() - 1;
    if (m_streaming) {
        m_offsets.push_back(m_written + static_cast<int64_t>(m_chunk.size()));
        Append(position);
    }
    return position;
}

void IniFile::Builder::Replace(size_t position, std::span<const Line> lines) {
    // The storage of the lines replaced stays until the build is finished: the new lines may
    // point into it.
    Section& section = *m_file.m_sections[position];
    section.ForgetLines();
    m_file.AddShared(section, lines);
    if (m_streaming && position + 1 == m_file.m_sections.size()) {
        // The last section is written again where it started.
        const int64_t start = m_offsets[position];
        if (start >= m_written) {
            m_chunk.resize(static_cast<size_t>(start - m_written));
        } else {
            m_chunk.clear();
            m_written = start;
        }
        Append(position);
        return;
    }
    // An earlier one: the file is written again from there when the build is finished.
    if (m_streaming) {
        WriteChunk(m_chunk.size());
        m_streaming = false;
    }
    m_firstReplaced = std::min(m_firstReplaced, position);
}

void IniFile::Builder::Append(size_t position) {
    IniFile::AppendSection(m_chunk, *m_file.m_sections[position]);
    // The file is written in whole blocks at offsets that are multiples of the block: the page
    // cache then holds it in large pieces, with less to look up and to mark for each write.
    if (m_chunk.size() >= kBlock) WriteChunk(m_chunk.size() / kBlock * kBlock);
}

void IniFile::Builder::Lines(size_t position, std::vector<Line>& lines) const {
    lines.clear();
    const Section& section = *m_file.m_sections[position];
    for (const Entry& e : section.Entries())
        lines.push_back({section.Key(e), section.Value(e), e.raw});
}

void IniFile::Builder::Finish() {
    if (m_finished) return;
    m_finished = true;
    m_file.m_building = false;
    Index();
    if (m_streaming) {
        m_offsets.push_back(m_written + static_cast<int64_t>(m_chunk.size()));
        WriteChunk(m_chunk.size());
        m_ok = m_ok && ::ftruncate(m_fd, static_cast<off_t>(m_written)) == 0;
        m_file.m_offsets = std::move(m_offsets);
    } else if (m_ok) {
        // A section written earlier changed: the new file is written again from there before it
        // takes the old one's place.
        m_file.m_offsets = std::move(m_offsets);
        m_ok = m_file.WriteTail(m_fd, m_firstReplaced);
    }
    if (m_fd >= 0) {
        if (::close(m_fd) != 0) m_ok = false;
        m_ok = m_ok && ::rename(m_tempPath.c_str(), m_file.m_path.c_str()) == 0;
        if (!m_ok) ::unlink(m_tempPath.c_str());
    }
    if (!m_ok) {
        // Not written as built: the whole file is written now.
        m_file.m_unchanged = 0;
        m_file.m_offsets.clear();
        m_file.Flush();
        return;
    }
    m_file.m_stamp = m_file.ReadStamp();
    m_file.m_unchanged = m_file.m_sections.size();
    m_file.m_dirty = false;
}

void IniFile::RemoveFile() {
    Clear();
    ::unlink(m_path.c_str());
    m_stamp = ReadStamp();
    m_loaded = true;
    m_dirty = false;
}
