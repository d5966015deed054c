#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "ui/dialog.h"
#include "web/robots_fetch.h"

// "Compare with Live Site": reads the robots.txt that a site serves and shows how its rules
// differ from the document's. The fetch runs on a worker; the window stays responsive and Cancel
// stops the fetch.
class CLiveCheckDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 172;
    static constexpr int kIdAddress = 1201;
    static constexpr int kIdCheck = 1202;
    static constexpr int kIdResult = 1203;

    // documentText: the robots.txt that the program would upload, which the live file is
    // compared with.
    explicit CLiveCheckDlg(std::string_view documentText, QWidget* parent = nullptr);

    // In: the address shown when the dialog opens. Out: the last address checked (empty when
    // none was).
    std::string m_strAddress;
    std::string m_strChecked;
    // How the fetch runs (tests shorten the time-outs).
    RobotsFetchOptions m_options;

    // Whether a fetch is running (tests wait for it).
    bool IsFetching() const { return m_bFetching; }

protected:
    bool OnInitDialog() override;
    // While a fetch runs, Cancel (and Escape and the close box) stops the fetch and keeps the
    // dialog open; otherwise it closes the dialog.
    void OnCancel() override;

private:
    void OnCheck();
    void OnChangeAddress();
    void ShowFetching(bool fetching);

    std::string m_documentText;
    std::atomic<bool> m_cancel{false};
    bool m_bFetching = false;
    static const ui::CommandTable<CLiveCheckDlg> kCommands;
};
