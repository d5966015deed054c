#pragma once

#include <string>

#include "ui/dialog.h"

// Shows the generated robots.txt text for review, lets the user change it by hand and saves it
// under a name of the user's choice; the open document is never touched.
class CSourceEditorDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 134;
    static constexpr int kIdSource = 1019;
    static constexpr int kIdSaveAs = 1020;
    static constexpr int kIdHelp = 1017;

    // Follows the full path of the saved file.
    static constexpr const char* kSavedMessage =
        " has been saved.  You will need to use your FTP program to upload this file to the root "
        "directory on your web server.  The file must be named robots.txt and must be in all "
        "lower case letters.\r\n\r\nThank you for using Vantor!";

    explicit CSourceEditorDlg(std::string helpLocation, QWidget* parent = nullptr);

    // The two comment lines above the text of every file saved here, each ended by CR LF.
    static std::string GeneratedByLines();

    // The generated text, lines separated by CR LF; set before the dialog opens.
    std::string m_strSource;
    // The open document, in whose folder Save As starts; empty for a document without a file.
    std::string m_strDocumentPath;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnSaveAs();
    void OnHelp() override;

    std::string m_strHelpLocation;
    static const ui::CommandTable<CSourceEditorDlg> kCommands;
};
