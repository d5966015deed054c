/*
 * Shows a modal dialog that lists the kept robots.txt versions for each site and shows how the
 * selected version differs from the open document. OnInitDialog fills the site list, with the
 * logged-on server first. OnSiteChanged fills the versions for the selected site, and
 * OnVersionChanged reads that version and updates the differences, the buttons and the note. Open
 * and Restore store m_choice, m_version and m_site and close with OK; Restore also needs a logon
 * to that same server and a Yes.
 */
#include "app/site_history_dlg.h"

#include "platform/prompter.h"
#include "platform/strings.h"
#include "ui/icons.h"
#include "web/robots_comparison.h"

using namespace ui;

namespace {

using H = CSiteHistoryDlg;

const DialogTemplate kTemplate{
    H::kIdd,
    "Site History",
    380,
    222,
    kDlgCentered,
    {
        {kIdStatic, Ctl::Label, "&Site:", 7, 9, 24, 9},
        {H::kIdSite, Ctl::ComboDropList, "", 34, 7, 339, 100, kVScroll},
        {kIdStatic, Ctl::Label, "&Versions, newest first:", 7, 26, 180, 9},
        {H::kIdVersions, Ctl::ListBox, "", 7, 37, 188, 146, kNotify | kVScroll | kHScroll},
        {kIdStatic, Ctl::Label, "&Differences from your document:", 202, 26, 171, 9},
        {H::kIdDifferences, Ctl::Edit, "", 202, 37, 171, 146,
         kMultiline | kReadOnly | kVScroll | kHScroll | kBorder},
        {H::kIdNote, Ctl::Label, "", 7, 187, 366, 9},
        {H::kIdOpen, Ctl::PushButton, "&Open", 7, 201, 58, 14},
        {H::kIdRestore, Ctl::PushButton, "&Restore", 70, 201, 58, 14},
        {kIdCancel, Ctl::PushButton, "Close", 315, 201, 58, 14},
    },
    nullptr,
    kIconVantor,
};

// Sites match when protocol and port match and the hosts are equal ignoring ASCII case, so
// "Example.com" matches "example.COM". The size check comes first so std::equal never reads past
// b's host.
bool SameServer(const CSiteHistory::Site& a, const CSiteHistory::Site& b) {
    return a.protocol == b.protocol && a.port == b.port && a.host.size() == b.host.size() &&
           std::equal(a.host.begin(), a.host.end(), b.host.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// A double click on a version acts like Open.
const CommandTable<CSiteHistoryDlg> CSiteHistoryDlg::kCommands = {
    {kIdSite, Notify::SelChange, &H::OnSiteChanged},
    {kIdVersions, Notify::SelChange, &H::OnVersionChanged},
    {kIdVersions, Notify::DblClk, &H::OnOpen},
    {kIdOpen, Notify::Clicked, &H::OnOpen},
    {kIdRestore, Notify::Clicked, &H::OnRestore},
};

CSiteHistoryDlg::CSiteHistoryDlg(const CSiteHistory& history, std::string documentText,
                                 std::optional<CSiteHistory::Site> loggedOn, QWidget* parent)
    : CDialog(kTemplate, parent),
      m_history(history),
      m_documentText(std::move(documentText)),
      m_loggedOn(std::move(loggedOn)) {
    UseCommandTable(this, kCommands);
}

std::string CSiteHistoryDlg::RestoreQuestion(const CSiteHistory::Site& site,
                                             const CSiteHistory::Version& version) {
    return "Upload the " + std::string(CSiteHistory::KindText(version.kind)) + " version of " +
           version.TimeText() + " to " + site.Text() +
           "?  It replaces the live robots.txt, which is kept in the history first.";
}

bool CSiteHistoryDlg::OnInitDialog() {
    // m_sites is the list the combo box is filled from in order, so a combo index is also an index
    // into m_sites.
    m_sites = m_history.Sites();
    // The site logged on to comes first.
    if (m_loggedOn)
        std::stable_partition(m_sites.begin(), m_sites.end(), [this](const CSiteHistory::Site& s) {
            return SameServer(s, *m_loggedOn);
        });
    for (const CSiteHistory::Site& site : m_sites) ListAddString(kIdSite, site.Text());
    // With no sites nothing is selected, but OnSiteChanged still runs so the versions, buttons and
    // note are cleared.
    if (!m_sites.empty()) ListSetCurSel(kIdSite, 0);
    OnSiteChanged();
    SetFocusTo(m_sites.empty() ? kIdCancel : kIdVersions);
    return true;
}

void CSiteHistoryDlg::OnSiteChanged() {
    ListResetContent(kIdVersions);
    const int site = ListGetCurSel(kIdSite);
    // No selection (-1) gives an empty version list.
    m_versions = site >= 0 ? m_history.Versions(m_sites[static_cast<size_t>(site)])
                           : std::vector<CSiteHistory::Version>();
    for (const CSiteHistory::Version& version : m_versions)
        ListAddString(kIdVersions, version.TimeText() + "  " + CSiteHistory::KindText(version.kind) +
                                       "  (" + std::to_string(version.size) + " bytes)");
    if (!m_versions.empty()) ListSetCurSel(kIdVersions, 0);
    OnVersionChanged();
}

const CSiteHistory::Version* CSiteHistoryDlg::SelectedVersion() const {
    const int selected = ListGetCurSel(kIdVersions);
    // A -1 selection or an index past the end gives null.
    return selected >= 0 && static_cast<size_t>(selected) < m_versions.size()
               ? &m_versions[static_cast<size_t>(selected)]
               : nullptr;
}

bool CSiteHistoryDlg::CanRestore() const {
    const int site = ListGetCurSel(kIdSite);
    // Restore is allowed only to the server currently logged on.
    return m_loggedOn && site >= 0 && SameServer(m_sites[static_cast<size_t>(site)], *m_loggedOn);
}

void CSiteHistoryDlg::OnVersionChanged() {
    const CSiteHistory::Version* version = SelectedVersion();
    std::string differences;
    if (version) {
        std::string bytes;
        // If Read fails, the box names the file that could not be read instead of showing
        // differences.
        differences = CSiteHistory::Read(*version, bytes)
                          ? JoinEscapedLines(CompareRobots(bytes, m_documentText).ReportLines("this version"))
                          : "The version cannot be read from " + version->file + ".";
    }
    SetDlgItemText(kIdDifferences, differences);
    EnableDlgItem(kIdOpen, version != nullptr);
    EnableDlgItem(kIdRestore, version != nullptr && CanRestore());
    // No sites gives kNoVersions; a selected site that is not the logged-on server gives
    // kLogOnToRestore; otherwise the note is empty.
    SetDlgItemText(kIdNote, m_sites.empty()   ? kNoVersions
                            : !CanRestore()   ? kLogOnToRestore
                                              : "");
}

void CSiteHistoryDlg::OnOpen() {
    const CSiteHistory::Version* version = SelectedVersion();
    if (!version) return;
    m_choice = Choice::kOpen;
    m_version = *version;
    // The combo index is valid here, because a version exists only while a site is selected.
    m_site = m_sites[static_cast<size_t>(ListGetCurSel(kIdSite))];
    EndDialog(kIdOk);
}

void CSiteHistoryDlg::OnRestore() {
    const CSiteHistory::Version* version = SelectedVersion();
    if (!version || !CanRestore()) return;
    const CSiteHistory::Site& site = m_sites[static_cast<size_t>(ListGetCurSel(kIdSite))];
    // Any answer but Yes leaves the dialog open with nothing chosen.
    if (ShowMessageBox(this, RestoreQuestion(site, *version), "Site History", MbIcon::Question,
                       MbButtons::YesNo, kIdNo) != kIdYes)
        return;
    m_choice = Choice::kRestore;
    m_version = *version;
    m_site = site;
    EndDialog(kIdOk);
}
