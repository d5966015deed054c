#pragma once

#include <string>

#include "ui/dialog.h"

// "Upload Location": asked when the directory of an upload is not the document root; the user
// sends the file to the document root, to the directory, or not at all.
class CUploadLocationDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 167;
    static constexpr int kIdDocumentRoot = 1091;
    static constexpr int kIdCurrentDirectory = 1092;
    static constexpr int kIdText = 1093;

    enum Choice { kCancelled = 0, kToDocumentRoot = 1, kToCurrentDirectory = 2 };

    explicit CUploadLocationDlg(QWidget* parent = nullptr);

    std::string m_strDocRoot;
    std::string m_strCurrentDir;
    int m_nChoice = kCancelled;
    // The explanation with both directories, filled when the dialog opens.
    std::string m_strText;

protected:
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    void OnDocumentRoot();
    void OnCurrentDirectory();

    static const ui::CommandTable<CUploadLocationDlg> kCommands;
};
