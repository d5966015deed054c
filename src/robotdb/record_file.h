#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/strings.h"
#include "robotdb/robot_record.h"

// A robot database (or the saved FTP sites): one record per line, six fields separated by the
// byte 0xFF, loaded whole into memory. A changed object writes itself back to the file it was
// loaded from when it is destroyed.
class CRecordFile final {
public:
    static constexpr char kSeparator = RobotRecord::kSeparator;

    CRecordFile() = default;
    ~CRecordFile();
    CRecordFile(const CRecordFile&) = delete;
    CRecordFile& operator=(const CRecordFile&) = delete;

    // Replaces the records with those of the file and remembers the path (also when the file
    // cannot be opened: the first write-back then creates it). Returns the number of records.
    int Load(const std::string& path);
    // Calls recordFound(record) for each record of a database's text as Load reads it: lines
    // trimmed, empty ones and comments ("//") skipped. A reader that only looks records up can
    // keep the text and skip the copy of each record.
    template <class RecordFound>
    static void ForEachRecord(std::string_view text, RecordFound&& recordFound);
    // Loads the remembered path again; afterwards nothing counts as changed.
    void Reload();
    // Writes every record to the file (CR LF after each); the remembered path stays. A write
    // that fails leaves the object changed, so its records still count as unsaved.
    Status Save(const std::string& path);
    // The records hold secrets: every write, the write-back too, leaves the file readable and
    // writable by its owner alone.
    void SetPrivate(bool privateFile) { m_bPrivate = privateFile; }

    int GetUpperBound() const { return static_cast<int>(m_records.size()) - 1; }
    std::string GetLine(int index) const;
    // The stored line without a copy; valid until the records change.
    std::string_view GetLineView(int index) const {
        return index < 0 || index > GetUpperBound() ? std::string_view()
                                                    : m_records[static_cast<size_t>(index)];
    }
    // Splits the record into the field buffer and makes it current; -1 for an index outside.
    int SelectRecord(int index);
    // The record's Name and UserAgent; a single blank each when the index is outside.
    void GetNameAndAgent(int index, std::string& name, std::string& userAgent);
    // Joins the field buffer into a record: over index (0 to upper bound), appended (-1) or over
    // the current record (-2). Returns the index stored (-2 for the current), -1 when nothing was
    // (also when a field holds what a record line cannot carry, see RobotRecord::Storable).
    int StoreRecord(int index);
    // Removes one record (0 to upper bound), all (-1) or the current one (-2).
    void DeleteRecord(int index);
    // The first record whose user agent equals text, ignoring case and the blanks around text.
    int FindByUserAgent(std::string_view text) const;
    bool HasChanged() const { return m_bModified || m_bWritten; }
    // Changed since the last load or save: the records are not all in the file.
    bool IsModified() const { return m_bModified; }

    const std::string& GetPath() const { return m_strPath; }
    int GetCurrentRecord() const { return m_nCurrent; }

    // The field buffer: the fields of the record last selected, or what a caller put there.
    // Description holds its line breaks as CR LF.
    RobotRecord Fields() const;
    void SetFields(RobotRecord record);
    std::string Name;
    std::string UserAgent;
    std::string Purpose;
    std::string Description;
    std::string Owner;
    std::string WebSite;

private:
    std::vector<std::string> m_records;
    std::string m_strPath;
    int m_nCurrent = -1;
    bool m_bModified = false;
    bool m_bWritten = false;
    bool m_bPrivate = false;
};

template <class RecordFound>
void CRecordFile::ForEachRecord(std::string_view text, RecordFound&& recordFound) {
    size_t pos = 0;
    // A line is read whole, however long: splitting a long record would make garbage records.
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.starts_with("//")) continue;
        const std::string_view record = TrimView(line);
        if (!record.empty()) recordFound(record);
    }
}
