#pragma once

#include <string>

#include "robotdb/robot_record.h"
#include "ui/dialog.h"

// Edits the six texts of one robot ("Robot Information"); knows nothing of databases and
// closes with OK only once a robot name and a user agent are given.
class CRobotInfoDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 150;
    static constexpr int kIdName = 1044;
    static constexpr int kIdUserAgent = 1045;
    static constexpr int kIdPurpose = 1046;
    static constexpr int kIdDescription = 1047;
    static constexpr int kIdWebSite = 1048;
    static constexpr int kIdOwner = 1049;

    static constexpr const char* kMissingFieldsMessage =
        "You need to fill in the Robot Name and User Agent fields before you continue.";

    explicit CRobotInfoDlg(QWidget* parent = nullptr);

    // In: shown when the dialog opens. Out after OK: the texts exactly as typed.
    std::string m_strName;
    std::string m_strUserAgent;
    std::string m_strPurpose;
    std::string m_strDescription;  // line breaks as CR LF
    std::string m_strWebSite;
    std::string m_strOwner;

    RobotRecord Fields() const;
    void SetFields(const RobotRecord& fields);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void TakeTexts();
};
