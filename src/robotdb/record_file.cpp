/*
 * Holds a robot database as one text line per record, plus a selected record whose fields are
 * copied into public members. Load replaces every line and clears the modified and written flags;
 * StoreRecord and DeleteRecord edit lines and set modified; Save writes them by replacing the
 * file, and the destructor saves unsaved changes to the loaded path. SelectRecord parses a line
 * into the fields, and StoreRecord formats the fields back into a line.
 */
#include "robotdb/record_file.h"

#include "platform/atomic_file.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

CRecordFile::~CRecordFile() {
    if (m_bModified && !m_strPath.empty()) Save(m_strPath);
}

int CRecordFile::Load(const std::string& path) {
    m_records.clear();
    std::string text;
    ReadTextFile(path, text);
    ForEachRecord(text, [this](std::string_view record) { m_records.emplace_back(record); });
    m_strPath = path;
    m_bModified = false;
    m_bWritten = false;
    return static_cast<int>(m_records.size());
}

void CRecordFile::Reload() {
    Load(m_strPath);
    m_bWritten = false;
}

Status CRecordFile::Save(const std::string& path) {
    std::string text;
    for (const std::string& record : m_records) {
        // A record that begins with "//" would read back as a comment, and one that begins
        // with the bytes of a byte-order mark would lose them; the blank before it is trimmed
        // when it is read.
        if (record.starts_with("//") || SkipByteOrderMark(record).size() != record.size())
            text += ' ';
        text += record;
        text += "\r\n";
    }
    std::string error;
    // m_bPrivate chooses a private file; otherwise the file is written with permission bits 0666.
    const bool written = m_bPrivate ? WritePrivateFileReplacing(path, text, &error)
                                    : WriteFileReplacing(path, text, 0666, &error);
    // On failure the flags stay as they were, so unsaved changes still count as modified and the
    // destructor tries again.
    if (!written) return Status::Failure(0, error);
    m_bModified = false;
    m_bWritten = true;
    return {};
}

std::string CRecordFile::GetLine(int index) const {
    if (index < 0 || index > GetUpperBound()) return {};
    return m_records[static_cast<size_t>(index)];
}

int CRecordFile::SelectRecord(int index) {
    if (index < 0 || index > GetUpperBound()) return -1;
    m_nCurrent = index;
    SetFields(RobotRecord::Parse(m_records[static_cast<size_t>(index)]));
    return index;
}

RobotRecord CRecordFile::Fields() const {
    return RobotRecord{Name, UserAgent, Purpose, Description, Owner, WebSite};
}

void CRecordFile::SetFields(RobotRecord record) {
    Name = std::move(record.Name);
    UserAgent = std::move(record.UserAgent);
    Purpose = std::move(record.Purpose);
    Description = std::move(record.Description);
    Owner = std::move(record.Owner);
    WebSite = std::move(record.WebSite);
}

void CRecordFile::GetNameAndAgent(int index, std::string& name, std::string& userAgent) {
    if (SelectRecord(index) < 0) {
        // A single blank, not an empty string, is what an index outside the records yields.
        name.assign(1, ' ');
        userAgent.assign(1, ' ');
        return;
    }
    name = Name;
    userAgent = UserAgent;
}

int CRecordFile::StoreRecord(int index) {
    const RobotRecord fields = Fields();
    // A field that the line cannot carry would split the record and shift every field after it.
    if (!fields.Storable()) return -1;
    std::string line = fields.Format();
    // index picks the target: 0 to the upper bound overwrites that record, -1 appends, -2
    // overwrites the selected one; with three records, index 5 stores nothing and returns -1.
    if (index >= 0 && index <= GetUpperBound()) {
        m_records[static_cast<size_t>(index)] = std::move(line);
        m_bModified = true;
        return index;
    }
    if (index == -1) {
        m_records.push_back(std::move(line));
        m_bModified = true;
        return GetUpperBound();
    }
    // With no record selected there is nothing to store over.
    if (index == -2 && m_nCurrent >= 0 && m_nCurrent <= GetUpperBound()) {
        m_records[static_cast<size_t>(m_nCurrent)] = std::move(line);
        m_bModified = true;
        return -2;
    }
    return -1;
}

void CRecordFile::DeleteRecord(int index) {
    // -2 deletes the selected record and -1 every record; m_nCurrent is not changed by an erase,
    // so it may then name the next record or lie past the end.
    if (index == -2)
        index = m_nCurrent;
    else if (index == -1) {
        m_records.clear();
        m_bModified = true;
        return;
    }
    if (index < 0 || index > GetUpperBound()) return;
    m_records.erase(m_records.begin() + index);
    m_bModified = true;
}

int CRecordFile::FindByUserAgent(std::string_view text) const {
    const std::string_view wanted = TrimView(text);
    for (size_t i = 0; i < m_records.size(); ++i) {
        const std::optional<std::string_view> agent = RobotRecord::UserAgentOf(m_records[i]);
        // A malformed record ends the search.
        if (!agent) return -1;
        // Case is ignored, so "Googlebot" finds a record stored as "googlebot"; the first match in
        // file order wins.
        if (EqualsNoCase(*agent, wanted)) return static_cast<int>(i);
    }
    return -1;
}
