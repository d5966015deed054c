#pragma once

#include <string>

#include "robotdb/robot_manager.h"
#include "ui/dialog.h"

// The Robot Manager: browses the three robot databases, shows a robot's record, adds, changes
// and deletes robots and opens a robot's web site. The changed databases are written when it
// closes.
class CRobotManagerDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 136;
    static constexpr int kIdRemove = 1016;
    static constexpr int kIdHelp = 1017;
    static constexpr int kIdClear = 1023;
    static constexpr int kIdBotList = 1025;
    static constexpr int kIdNewBot = 1026;
    static constexpr int kIdInfoPane = 1039;
    static constexpr int kIdGoToWebSite = 1040;
    static constexpr int kIdActiveList = 1041;
    static constexpr int kIdListNames = 1042;
    static constexpr int kIdListUserAgents = 1043;
    static constexpr int kIdModify = 1048;
    static constexpr int kIdRecordId = 1049;

    // The information pane's colours: its background, and the labels before the values.
    static constexpr unsigned kPaneBackground = 0xFFFFD5;  // RGB(255, 255, 213)
    static constexpr unsigned kLabelColour = 0xFF8080;     // RGB(255, 128, 128)

    // programDirectory: the folder of the robot databases, ending in "/"; admin: the known
    // robots may be changed; helpLocation: where Help finds its page.
    CRobotManagerDlg(std::string programDirectory, bool admin, std::string helpLocation,
                     QWidget* parent = nullptr);

    // Whether the manager changed the file of an agent list database (0 to 3, as the main
    // window numbers them).
    bool HasChanged(int agentDatabase) const { return m_manager.HasChanged(agentDatabase); }
    CRobotManager& Manager() { return m_manager; }

    // 0 lists robot names, 1 user agents (the radio buttons 1042 and 1043).
    int m_nFilter = 0;
    // The "Record ID" label's text.
    std::string m_strRecordId;
    // The record shown in the information pane; -1 while it is empty.
    int m_nCurrentRecord = -1;

protected:
    bool OnInitDialog() override;
    // Enter outside a button closes the dialog too (it has no default button): both write the
    // changed databases first.
    void OnOK() override;
    void OnCancel() override;

private:
    void OnSelchangeActiveList();
    void FillBotList();
    void ShowRecord();
    void OnFilter();
    void OnNewBot();
    void OnModify();
    void OnRemove();
    void OnClear();
    void OnGoToWebSite();
    void OnHelp() override;

    // Writes the changed databases and closes; a database that cannot be written is reported.
    void Close(int result);
    void ShowEditingButtons(bool show);
    // Selects the entry of a record (when it is listed) and shows the record.
    void SelectRecordEntry(int record);
    void FillPane(const RobotRecord& fields);

    CRobotManager m_manager;
    std::string m_helpLocation;
    static const ui::CommandTable<CRobotManagerDlg> kCommands;
};
