#pragma once

#include <string>

#include "rules/header_template.h"
#include "ui/dialog.h"

class QPlainTextEdit;

// Edits the header template that starts every generated robots.txt: saves it on request,
// inserts the time-stamp placeholder and asks before unsaved changes are dropped.
class CHeaderEditorDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 155;
    static constexpr int kIdMenu = 156;
    static constexpr int kIdHeader = 1053;
    static constexpr int kIdSave = 1054;
    static constexpr int kIdHelp = 1035;
    static constexpr int kIdInsertTimeStamp = 32792;
    static constexpr int kIdSpacer = 32794;

    static constexpr const char* kCaption = "Robot Header Editor";
    static constexpr const char* kModifiedCaption = "Robot Header Editor  (Modified)";
    static constexpr const char* kSaveQuestion =
        "The text of this header has been changed since you last saved it, would you like to "
        "save it now?";

    // header: the store of the header template.
    CHeaderEditorDlg(const CHeaderTemplate& header, std::string helpLocation,
                     QWidget* parent = nullptr);

    // The text to show; when left empty, the stored template is shown.
    std::string m_strHeader;

    bool IsHeaderModified() const;
    static std::string SaveFailedMessage(const std::string& settingsFile);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnSave();
    // False when the template could not be stored: the edits stay, marked modified.
    bool SaveHeader();
    void OnInsertTimeStamp();
    void OnChangeHeader();
    void OnHelp() override;
    void OnModificationChanged(bool modified);
    QPlainTextEdit* HeaderEdit() const;

    CHeaderTemplate m_header;
    std::string m_strHelpLocation;
    bool m_bClearingModified = false;
    static const ui::CommandTable<CHeaderEditorDlg> kCommands;
};
