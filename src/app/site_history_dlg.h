#pragma once

#include <optional>
#include <string>
#include <vector>

#include "remote/site_history.h"
#include "ui/dialog.h"

// File > Site History: the versions of robots.txt kept for a site, newest first, and how the
// selected one differs from the document. Open makes it the document; Restore puts it back on
// the site, which takes the site logged on to. The window carries out the choice once the
// dialog has closed.
class CSiteHistoryDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 175;
    static constexpr int kIdSite = 1301;
    static constexpr int kIdVersions = 1302;
    static constexpr int kIdDifferences = 1303;
    static constexpr int kIdOpen = 1304;
    static constexpr int kIdRestore = 1305;
    static constexpr int kIdNote = 1306;

    static constexpr const char* kNoVersions =
        "No version has been kept yet: every upload keeps the live robots.txt it replaces and "
        "the file uploaded.";
    static constexpr const char* kLogOnToRestore = "Log on to this site to restore a version.";

    enum class Choice { kNone, kOpen, kRestore };

    // documentText: the document's robots.txt as it would be uploaded, which the versions are
    // compared with. loggedOn: the protocol, host and port logged on to (its path is not read),
    // whose site is shown first and whose versions can be restored.
    CSiteHistoryDlg(const CSiteHistory& history, std::string documentText,
                    std::optional<CSiteHistory::Site> loggedOn, QWidget* parent = nullptr);

    // Out, once the dialog ended with Open or Restore: the choice, the version and its site.
    Choice m_choice = Choice::kNone;
    CSiteHistory::Version m_version;
    CSiteHistory::Site m_site;

    // The question Restore asks first.
    static std::string RestoreQuestion(const CSiteHistory::Site& site,
                                       const CSiteHistory::Version& version);

protected:
    bool OnInitDialog() override;

private:
    void OnSiteChanged();
    void OnVersionChanged();
    void OnOpen();
    void OnRestore();
    bool CanRestore() const;
    const CSiteHistory::Version* SelectedVersion() const;

    const CSiteHistory& m_history;
    std::string m_documentText;
    std::optional<CSiteHistory::Site> m_loggedOn;
    std::vector<CSiteHistory::Site> m_sites;
    std::vector<CSiteHistory::Version> m_versions;
    static const ui::CommandTable<CSiteHistoryDlg> kCommands;
};
