#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "ui/dialog.h"
#include "web/impact_check.h"

// "Check Impact": which of the site's pages a change of the rules opens or closes, for which
// crawlers. Compares two versions of the rules (by default the live file with the document as it
// stands) over the addresses of the site's sitemaps. The reading runs on a worker with a progress
// bar; Cancel stops it. Before an upload the same dialog runs at once and asks whether to upload
// when pages would be newly blocked.
class CImpactCheckDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 176;
    static constexpr int kIdOldKind = 1210;
    static constexpr int kIdOldPath = 1211;
    static constexpr int kIdOldBrowse = 1212;
    static constexpr int kIdNewKind = 1213;
    static constexpr int kIdNewPath = 1214;
    static constexpr int kIdNewBrowse = 1215;
    static constexpr int kIdSite = 1216;
    static constexpr int kIdUrlKind = 1217;
    static constexpr int kIdUrlValue = 1218;
    static constexpr int kIdUrlBrowse = 1219;
    static constexpr int kIdAgents = 1220;
    static constexpr int kIdCheck = 1221;
    static constexpr int kIdProgress = 1222;
    static constexpr int kIdProgressText = 1223;
    static constexpr int kIdVerdict = 1224;
    static constexpr int kIdShowAgent = 1225;
    static constexpr int kIdShowKind = 1226;
    static constexpr int kIdList = 1227;
    static constexpr int kIdNotes = 1228;
    static constexpr int kIdSaveReport = 1229;

    // The entries of the three choices, in their order.
    enum OldChoice { kOldLive, kOldSaved, kOldFile };
    enum NewChoice { kNewDocument, kNewSaved, kNewFile };
    enum UrlChoice { kUrlSitemapLines, kUrlSitemapAddress, kUrlFile };

    explicit CImpactCheckDlg(QWidget* parent = nullptr);

    // In: the document as it stands, and the file it was last saved to (empty when it has none).
    std::string m_strDocumentText;
    std::string m_strSavedPath;
    // In and out: the site's address (for its live file) and the last sitemap address typed.
    std::string m_strSite;
    std::string m_strSitemap;
    // The product tokens of the AI crawler list, for the usual crawlers.
    std::vector<std::string> m_aiCrawlers;
    // How files are fetched (tests shorten the time-outs and the limits).
    RobotsFetchOptions m_fetchOptions;
    SitemapReadOptions m_sitemapOptions;
    // Before an upload: the check starts at once, the dialog closes by itself with OK when no page
    // is newly blocked, and when some are it asks whether to upload anyway (OK: upload).
    bool m_bBeforeUpload = false;

    // The last check's outcome (tests read it).
    const ImpactCheckResult& Outcome() const { return m_result; }
    bool IsChecking() const { return m_bChecking; }

    // The question asked before an upload that would block pages: "This upload blocks 1,204
    // pages for Googlebot. Upload anyway?", or empty when it blocks none.
    static std::string UploadQuestion(const ImpactReport& report);

protected:
    bool OnInitDialog() override;
    // While a check runs, Cancel (and Escape and the close box) stops it and keeps the dialog
    // open; otherwise it closes the dialog.
    void OnCancel() override;
    void OnTimer(int id) override;

private:
    void OnCheck();
    void OnKindChanged();
    void OnBrowseOld();
    void OnBrowseNew();
    void OnBrowseUrls();
    void OnShowChanged();
    void OnSaveReport();
    void ShowChecking(bool checking);
    void ShowResult();
    ImpactCheckRequest Request() const;
    std::vector<std::string> TypedAgents() const;

    ImpactCheckResult m_result;
    std::atomic<bool> m_cancel{false};
    bool m_bChecking = false;
    static const ui::CommandTable<CImpactCheckDlg> kCommands;
};
