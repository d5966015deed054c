/*
 * Runs the Compare with Live Site window. OnCheck parses the typed address, fetches the site's
 * robots.txt on a worker with FetchRobotsTxt, and LiveCheckReport turns the outcome into the lines
 * shown in the result box. m_bFetching and m_cancel are shared between the running fetch, the
 * handlers and OnCancel.
 */
#include "web/live_check_dlg.h"

#include <vector>

#include "platform/strings.h"
#include "platform/ui_thread.h"
#include "ui/icons.h"
#include "web/live_check_report.h"

using namespace ui;

namespace {

using L = CLiveCheckDlg;

const DialogTemplate kTemplate{
    L::kIdd,
    "Compare with Live Site",
    320,
    200,
    kDlgCentered,
    {
        {kIdStatic, Ctl::Label, "&Site address:", 7, 9, 52, 9},
        {L::kIdAddress, Ctl::Edit, "", 62, 7, 185, 13, kAutoHScroll},
        {L::kIdCheck, Ctl::DefPushButton, "&Compare", 255, 7, 58, 14},
        {kIdCancel, Ctl::PushButton, "Close", 255, 24, 58, 14},
        {kIdStatic, Ctl::Label, "&Differences:", 7, 30, 120, 9},
        {L::kIdResult, Ctl::Edit, "", 7, 41, 306, 152,
         kMultiline | kReadOnly | kVScroll | kHScroll | kBorder},
    },
    nullptr,
    kIconVantor,
};

}  // namespace

const CommandTable<CLiveCheckDlg> CLiveCheckDlg::kCommands = {
    {kIdCheck, Notify::Clicked, &L::OnCheck},
    {kIdAddress, Notify::Change, &L::OnChangeAddress},
};

CLiveCheckDlg::CLiveCheckDlg(std::string_view documentText, QWidget* parent)
    : CDialog(kTemplate, parent), m_documentText(documentText) {
    UseCommandTable(this, kCommands);
}

bool CLiveCheckDlg::OnInitDialog() {
    SetDlgItemText(kIdAddress, m_strAddress);
    OnChangeAddress();
    SetFocusTo(kIdAddress);
    return true;
}

void CLiveCheckDlg::OnChangeAddress() {
    // During a fetch, ShowFetching owns the state of Compare; otherwise Compare needs an address
    // that is not blank.
    if (m_bFetching) return;
    EnableDlgItem(kIdCheck, !Trim(GetDlgItemText(kIdAddress)).empty());
}

void CLiveCheckDlg::ShowFetching(bool fetching) {
    m_bFetching = fetching;
    EnableDlgItem(kIdAddress, !fetching);
    EnableDlgItem(kIdCheck, !fetching);
    SetDlgItemText(kIdCancel, fetching ? "Cancel" : "Close");
    SetFocusTo(fetching ? kIdCancel : kIdAddress);
}

void CLiveCheckDlg::OnCheck() {
    if (m_bFetching) return;
    // m_strAddress keeps the text as typed, even when it does not parse. m_strChecked is set,
    // trimmed, only after a parse succeeds.
    m_strAddress = GetDlgItemText(kIdAddress);
    const Result<SiteOrigin> origin = ParseSiteAddress(m_strAddress);
    // A bad address shows its reason and no fetch starts.
    if (!origin) {
        SetDlgItemText(kIdResult, origin.status().text());
        return;
    }
    m_strChecked = Trim(m_strAddress);
    m_cancel = false;
    ShowFetching(true);
    SetDlgItemText(kIdResult, "Reading " + origin->RobotsUrl() + " ...");
    std::vector<std::string> report;
    // The worker reads this local copy of the options, not m_options.
    const RobotsFetchOptions options = m_options;
    // The comparison runs on the worker too: a live file of 500 KiB may name thousands of agents.
    RunOnWorkerServingUi([&report, &options, origin = *origin, this] {
        report = LiveCheckReport(FetchRobotsTxt(origin, options, m_cancel), m_documentText);
    });
    // Reached only after the worker has ended, so report is complete here.
    ShowFetching(false);
    // The live file's text is shown with its control characters escaped.
    SetDlgItemText(kIdResult, JoinEscapedLines(report));
}

void CLiveCheckDlg::OnCancel() {
    // While fetching, only the flag is set; FetchRobotsTxt reads m_cancel, and OnCheck then shows
    // the outcome.
    if (m_bFetching) {
        m_cancel = true;
        return;
    }
    CDialog::OnCancel();
}
