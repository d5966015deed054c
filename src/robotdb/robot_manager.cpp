/*
 * Keeps the three robot databases of the program directory and a pointer to the active one. The
 * dialog calls Load first, then browses with SetActive, BuildBotList and Select. It edits through
 * the active database's field buffer with AddRobot, ReplaceRobot and the removals, and when
 * closing calls SaveChanges and, on failure, DiscardChanges. Texts bound for a record pass through
 * StorableFields, and the message texts come from static helpers.
 */
#include "robotdb/robot_manager.h"

#include <cstdio>

#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "robotdb/agent_list.h"

namespace {

// The text as the user saw it: bytes that are not UTF-8 are shown as Windows-1252.
std::string AsUtf8(std::string text) {
    // Valid UTF-8 comes back unchanged. Any other text makes a round trip through the display
    // text, which yields UTF-8 matching what the user saw.
    if (IsValidUtf8(text)) return text;
    return FromDisplayText(ToDisplayText(text));
}

std::string FirstLine(std::string text) {
    // Cuts at the first CR or LF, so "Bot\r\nextra" becomes "Bot"; text without a break is
    // returned whole.
    const size_t end = text.find_first_of("\r\n");
    if (end != std::string::npos) text.resize(end);
    return text;
}

}  // namespace

CRobotManager::CRobotManager(std::string programDirectory, bool admin)
    : m_programDirectory(std::move(programDirectory)), m_bAdmin(admin) {}

void CRobotManager::Load() {
    m_Known.Load(CAgentList::DatabaseFile(m_programDirectory, CAgentList::kKnownRobots));
    m_User.Load(CAgentList::DatabaseFile(m_programDirectory, CAgentList::kUserDefined));
    m_Popular.Load(CAgentList::DatabaseFile(m_programDirectory, CAgentList::kPopularEngines));
    // Sets m_nActive and m_pActive together so both name the known robots after every load.
    SetActive(kKnown);
}

void CRobotManager::SetActive(int database) {
    // Any other value, such as -1 from a combo with no selection, falls back to the known robots.
    m_nActive = database == kPopular || database == kUser ? database : kKnown;
    m_pActive = m_nActive == kPopular ? &m_Popular : m_nActive == kUser ? &m_User : &m_Known;
}

std::vector<CRobotManager::Entry> CRobotManager::BuildBotList(int filter) {
    std::vector<Entry> entries;
    // An empty database gives -1 here, so the reserve is 0 and the loop does not run.
    const int last = m_pActive->GetUpperBound();
    entries.reserve(static_cast<size_t>(last + 1));
    std::string name;
    std::string agent;
    for (int record = 0; record <= last; ++record) {
        m_pActive->GetNameAndAgent(record, name, agent);
        // The view points into name or agent, which the next GetNameAndAgent overwrites, so it is
        // copied into the entry before the loop goes on.
        std::string_view shown = TrimView(filter == kListNames ? name : agent);
        // With names listed, a record named "  " whose agent is "Foo/1.0" shows as "Foo/1.0". If
        // both are blank, the record is left out, so list positions and record indices can differ.
        if (shown.empty()) shown = TrimView(agent);
        if (!shown.empty()) entries.push_back({std::string(shown), record});
    }
    return entries;
}

std::string CRobotManager::RecordIdText(int record, int listed) {
    char text[64];
    // Record 0 with 12 listed entries gives "Record ID:  1 of 12".
    std::snprintf(text, sizeof text, "Record ID:  %d of %d", record + 1, listed);
    return text;
}

bool CRobotManager::Select(int record) {
    return m_pActive->SelectRecord(record) >= 0;
}

std::vector<CRobotManager::PaneText> CRobotManager::DescribeRecord(const RobotRecord& fields) {
    std::vector<PaneText> pane;
    // Every label but the first starts with a blank line, and each value is indented by two
    // spaces. Name and user agent appear even when empty, so the pane never loses its first two
    // labels.
    const auto add = [&pane](const char* label, const std::string& value, bool always) {
        if (!always && value.empty()) return;
        pane.push_back({true, std::string(pane.empty() ? "" : "\r\n\r\n") + label});
        pane.push_back({false, "  " + value});
    };
    add("Robot Name:", fields.Name, true);
    add("User Agent:", fields.UserAgent, true);
    add("Purpose:", fields.Purpose, false);
    add("Description:", fields.Description, false);
    add("Owner:", fields.Owner, false);
    add("Web Site:", fields.WebSite, false);
    return pane;
}

RobotRecord CRobotManager::StorableFields(RobotRecord fields) {
    for (std::string* single :
         {&fields.Name, &fields.UserAgent, &fields.Purpose, &fields.Owner, &fields.WebSite})
        *single = FirstLine(AsUtf8(std::move(*single)));
    // Its line breaks are kept by the multi-line codec when the record is stored.
    fields.Description = AsUtf8(std::move(fields.Description));
    return fields;
}

int CRobotManager::AddRobot(const RobotRecord& fields) {
    // StoreRecord(-1) appends; it returns -1 when nothing was stored.
    m_pActive->SetFields(StorableFields(fields));
    return m_pActive->StoreRecord(-1);
}

void CRobotManager::ReplaceRobot(int record, const RobotRecord& fields) {
    // Selecting first makes the record current, so StoreRecord(-2) writes over it. An index
    // outside the database changes nothing.
    if (m_pActive->SelectRecord(record) < 0) return;
    m_pActive->SetFields(StorableFields(fields));
    m_pActive->StoreRecord(-2);
}

void CRobotManager::RemoveRobot(int record) {
    // The index goes straight to DeleteRecord, where -1 would remove every record and -2 the
    // current one.
    m_pActive->DeleteRecord(record);
}

void CRobotManager::RemoveAllRobots() {
    m_pActive->DeleteRecord(-1);
}

std::string CRobotManager::RemoveQuestion(const std::string& name) {
    return "Are you sure you want to delete " + name + " from the robot database?";
}

std::string CRobotManager::NotAWebAddressMessage(const std::string& site) {
    return "The web site of this robot, " + site +
           ", is not a web address. Only addresses that begin with http:// or https://, or a "
           "host name such as www.example.com, are opened.";
}

std::string CRobotManager::SaveFailedQuestion(const std::vector<SaveFailure>& failures) {
    std::string text;
    // One line per failed database, then the question, which the dialog asks with Yes and No.
    for (const SaveFailure& failure : failures)
        text += "The robot database " + failure.path + " could not be saved: " + failure.reason +
                "\r\n";
    return text + "\r\nYour changes to it are still here. Close the Robot Manager and lose them?";
}

std::vector<CRobotManager::SaveFailure> CRobotManager::SaveChanges() {
    std::vector<SaveFailure> failures;
    // Written in the order known, popular, user. A database without a remembered path is skipped.
    for (CRecordFile* database : {&m_Known, &m_Popular, &m_User}) {
        // A database that was never changed is not written, so its file keeps its bytes.
        if (!database->IsModified() || database->GetPath().empty()) continue;
        const Status written = database->Save(database->GetPath());
        // A false Status marks the failed write, and its text becomes the reason shown to the
        // user.
        if (!written) failures.push_back({database->GetPath(), written.text()});
    }
    return failures;
}

void CRobotManager::DiscardChanges() {
    for (CRecordFile* database : {&m_Known, &m_Popular, &m_User})
        if (database->IsModified()) database->Reload();
}

bool CRobotManager::HasChanged(int agentDatabase) const {
    // HasChanged counts a database that was written as well as one still holding unsaved changes.
    // Numbers 0, 1 and any other value not listed map to the known robots.
    switch (agentDatabase) {
        case CAgentList::kPopularEngines:
            return m_Popular.HasChanged();
        case CAgentList::kUserDefined:
            return m_User.HasChanged();
        default:
            return m_Known.HasChanged();
    }
}
