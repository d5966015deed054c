#pragma once

#include <string>

#include "ui/dialog.h"

// Keeps the launcher running while the package installs, until the user says it has finished.
class CWaitDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 102;
    static constexpr int kIdText = 1000;
    static constexpr int kIdDone = 2;
    // Done, Escape and the close box all end the dialog with this.
    static constexpr int kResultDone = 1;

    // title: the instruction file's "Title", the dialog's caption.
    explicit CWaitDlg(std::string title, QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    std::string m_strTitle;
};
