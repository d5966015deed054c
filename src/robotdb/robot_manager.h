#pragma once

#include <string>
#include <vector>

#include "platform/result.h"
#include "robotdb/record_file.h"
#include "robotdb/robot_record.h"

// The Robot Manager without its window: the three robot databases it edits, the one being
// browsed, which of its records the bot list shows, the shown record as labelled text, and the
// writing of the changed databases when the manager closes.
class CRobotManager final {
public:
    // The databases in the order of the "Active Bot List" box.
    enum : int { kKnown = 0, kPopular = 1, kUser = 2 };
    // What the bot list shows of each robot.
    enum : int { kListNames = 0, kListUserAgents = 1 };

    struct Entry {
        std::string text;
        int record;  // the record's index in the active database: the entry's item data
    };
    // One piece of the information pane: a label ("Robot Name:") or the value after it.
    struct PaneText {
        bool label;
        std::string text;
    };
    // A database file that could not be written, and why.
    struct SaveFailure {
        std::string path;
        std::string reason;
    };

    static constexpr const char* kClearQuestion =
        "Are you sure you want to delete ALL ROBOTS from the robot database?";
    static constexpr const char* kDeleteTitle = "Delete Confirmation";

    // programDirectory: the folder of the robot databases, ending in "/". admin: the known robots
    // may be changed.
    CRobotManager(std::string programDirectory, bool admin);
    CRobotManager(const CRobotManager&) = delete;
    CRobotManager& operator=(const CRobotManager&) = delete;

    // Loads the three databases; the known robots become the active one.
    void Load();

    // Chooses the active database by its place in the "Active Bot List" box.
    void SetActive(int database);
    int Active() const { return m_nActive; }
    CRecordFile& ActiveDatabase() { return *m_pActive; }
    // Whether New Bot, Remove, Clear and Modify are offered for the active database.
    bool CanEdit() const { return m_bAdmin || m_nActive != kKnown; }

    // The bot list: each record by its name (kListNames) or user agent, in database order;
    // a record without the text asked for is listed by its user agent, or not at all.
    std::vector<Entry> BuildBotList(int filter);
    // "Record ID:  n of m": the record's index from 1 and the number of listed entries.
    static std::string RecordIdText(int record, int listed);

    // Selects the record of the active database (field buffer and current record); false for an
    // index outside.
    bool Select(int record);
    // The selected record as the pane shows it: the labels with their values, the parts whose
    // field is empty left out.
    static std::vector<PaneText> DescribeRecord(const RobotRecord& fields);

    // Appends a robot to the active database; returns its record index.
    int AddRobot(const RobotRecord& fields);
    // Replaces the record in the active database.
    void ReplaceRobot(int record, const RobotRecord& fields);
    void RemoveRobot(int record);
    void RemoveAllRobots();
    // The question Remove asks about a robot.
    static std::string RemoveQuestion(const std::string& name);

    // Go to Web Site refuses a web site field that is not a web address.
    static std::string NotAWebAddressMessage(const std::string& site);
    // Closing with databases that could not be written: close and lose their changes?
    static std::string SaveFailedQuestion(const std::vector<SaveFailure>& failures);

    // Fields as they can be stored: texts that are not UTF-8 are taken as Windows-1252 (the
    // way they are shown), so no field holds the bytes 0xFF or 0xFE of the record format, and
    // the single-line fields end at their first line break. A record stored from them reads
    // back as the same six fields.
    static RobotRecord StorableFields(RobotRecord fields);

    // Writes every database changed since it was loaded; a database that cannot be written
    // keeps its changes and is named in the result.
    std::vector<SaveFailure> SaveChanges();
    // Drops the changes that are not written (the files are read again).
    void DiscardChanges();
    // Whether the manager changed the file of an agent list database (numbered as the main
    // window numbers them: 0 or 1 known robots, 2 popular search engines, 3 user defined).
    bool HasChanged(int agentDatabase) const;

    CRecordFile m_Known;
    CRecordFile m_User;
    CRecordFile m_Popular;

private:
    std::string m_programDirectory;
    bool m_bAdmin;
    int m_nActive = kKnown;
    CRecordFile* m_pActive = &m_Known;
};
