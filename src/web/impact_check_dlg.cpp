/*
 * Drives the Check Impact window: the template lays out the controls, the command table routes
 * their notifications, and OnKindChanged keeps the path fields and the Check button enabled only
 * when the chosen sources are filled. OnCheck builds an ImpactCheckRequest from the controls
 * through Request and TypedAgents and runs RunImpactCheck on a worker while ShowChecking locks the
 * inputs. When the worker ends, ShowResult and OnShowChanged fill the verdict, notes, crawler
 * picker and address list from m_result. m_cancel and m_bChecking are the state shared between a
 * running check and Cancel. Before an upload, a zero-delay timer starts the check, and the outcome
 * decides whether the dialog ends with OK or asks first.
 */
#include "web/impact_check_dlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTreeWidget>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/strings.h"
#include "platform/ui_thread.h"
#include "ui/file_dialogs.h"
#include "ui/icons.h"

using namespace ui;

namespace {

using D = CImpactCheckDlg;

// Id of the one-shot timer that OnInitDialog sets before an upload; OnTimer tells it apart from
// other timers by this value.
constexpr int kTimerStart = 1;

// Builds the custom control of kIdProgress: range 0..1 at value 0 shows an empty bar until
// ShowChecking changes the range.
QWidget* CreateProgressBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 1);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

const DialogTemplate kTemplate{
    D::kIdd,
    "Check Impact",
    370,
    322,
    kDlgCentered,
    {
        {kIdStatic, Ctl::Label, "&Old rules:", 7, 9, 48, 9},
        {D::kIdOldKind, Ctl::ComboDropList, "", 58, 7, 110, 60},
        {D::kIdOldPath, Ctl::Edit, "", 172, 7, 130, 13, kAutoHScroll, 0, nullptr,
         "File of the old rules"},
        {D::kIdOldBrowse, Ctl::PushButton, "Browse...", 306, 6, 57, 14, kNone, 0, nullptr,
         "Browse for the file of the old rules"},
        {kIdStatic, Ctl::Label, "&New rules:", 7, 27, 48, 9},
        {D::kIdNewKind, Ctl::ComboDropList, "", 58, 25, 110, 60},
        {D::kIdNewPath, Ctl::Edit, "", 172, 25, 130, 13, kAutoHScroll, 0, nullptr,
         "File of the new rules"},
        {D::kIdNewBrowse, Ctl::PushButton, "Browse...", 306, 24, 57, 14, kNone, 0, nullptr,
         "Browse for the file of the new rules"},
        {kIdStatic, Ctl::Label, "S&ite:", 7, 45, 48, 9},
        {D::kIdSite, Ctl::Edit, "", 58, 43, 244, 13, kAutoHScroll},
        {kIdStatic, Ctl::Label, "&Addresses:", 7, 63, 48, 9},
        {D::kIdUrlKind, Ctl::ComboDropList, "", 58, 61, 110, 60},
        {D::kIdUrlValue, Ctl::Edit, "", 172, 61, 130, 13, kAutoHScroll, 0, nullptr,
         "Sitemap address or file of addresses"},
        {D::kIdUrlBrowse, Ctl::PushButton, "Browse...", 306, 60, 57, 14, kNone, 0, nullptr,
         "Browse for a sitemap or a file of addresses"},
        {kIdStatic, Ctl::Label, "Cra&wlers:", 7, 81, 48, 9},
        {D::kIdAgents, Ctl::Edit, "", 58, 79, 244, 13, kAutoHScroll},
        {D::kIdCheck, Ctl::DefPushButton, "&Check", 306, 78, 57, 14},
        {D::kIdProgress, Ctl::Custom, "", 7, 98, 150, 9, kNone, 0, CreateProgressBar,
         "Progress of the check"},
        {D::kIdProgressText, Ctl::Label, "", 162, 98, 201, 9},
        {D::kIdVerdict, Ctl::Label, "", 7, 112, 356, 18},
        {kIdStatic, Ctl::Label, "S&how:", 7, 135, 25, 9},
        {D::kIdShowAgent, Ctl::ComboDropList, "", 34, 133, 150, 100},
        {D::kIdShowKind, Ctl::ComboDropList, "", 188, 133, 130, 60, kNone, 0, nullptr,
         "Kind of change"},
        {D::kIdList, Ctl::TreeView, "", 7, 151, 356, 110, kBorder, 0, nullptr,
         "Addresses of the kind shown"},
        {kIdStatic, Ctl::Label, "No&tes:", 7, 265, 40, 9},
        {D::kIdNotes, Ctl::Edit, "", 7, 275, 356, 24,
         kMultiline | kReadOnly | kVScroll | kBorder},
        {D::kIdSaveReport, Ctl::PushButton, "&Save Report...", 7, 302, 70, 14},
        {kIdCancel, Ctl::PushButton, "Close", 306, 302, 57, 14},
    },
    nullptr,
    kIconVantor,
};

// Progress label text: 3 files read and 1204 addresses give "Files read: 3, addresses found: "
// followed by FormatCount of 1204.
std::string ProgressText(const SitemapProgress& progress) {
    return "Files read: " + FormatCount(progress.filesRead) +
           ", addresses found: " + FormatCount(progress.urlsFound);
}

// The singular is chosen only for exactly 1, so 0 and 2 both take the plural: "1 page" but "0
// pages".
std::string Plural(size_t count, const char* one, const char* many) {
    return FormatCount(count) + " " + (count == 1 ? one : many);
}

// Maps an index of the Show kind combo to one of the crawler's lists. 1 is newly allowed and 2 is
// still disallowed; 0 and any other value give newlyDisallowed, matching the first entry, "Newly
// blocked".
const ImpactList& ListOf(const CrawlerImpact& crawler, int kind) {
    switch (kind) {
    case 1:
        return crawler.newlyAllowed;
    case 2:
        return crawler.stillDisallowed;
    default:
        return crawler.newlyDisallowed;
    }
}

}  // namespace

// Each edit of a path, site or sitemap field and each change of a choice runs OnKindChanged, so
// the Check button follows what is typed at once.
const CommandTable<CImpactCheckDlg> CImpactCheckDlg::kCommands = {
    {kIdCheck, Notify::Clicked, &D::OnCheck},
    {kIdOldKind, Notify::SelChange, &D::OnKindChanged},
    {kIdNewKind, Notify::SelChange, &D::OnKindChanged},
    {kIdUrlKind, Notify::SelChange, &D::OnKindChanged},
    {kIdOldPath, Notify::Change, &D::OnKindChanged},
    {kIdNewPath, Notify::Change, &D::OnKindChanged},
    {kIdSite, Notify::Change, &D::OnKindChanged},
    {kIdUrlValue, Notify::Change, &D::OnKindChanged},
    {kIdOldBrowse, Notify::Clicked, &D::OnBrowseOld},
    {kIdNewBrowse, Notify::Clicked, &D::OnBrowseNew},
    {kIdUrlBrowse, Notify::Clicked, &D::OnBrowseUrls},
    {kIdShowAgent, Notify::SelChange, &D::OnShowChanged},
    {kIdShowKind, Notify::SelChange, &D::OnShowChanged},
    {kIdSaveReport, Notify::Clicked, &D::OnSaveReport},
};

CImpactCheckDlg::CImpactCheckDlg(QWidget* parent) : CDialog(kTemplate, parent) {
    UseCommandTable(this, kCommands);
}

// Makes one part for each crawler that has newly blocked pages, in report order, then joins the
// parts: two take " and ", three give "A, B and C". For 3 pages for "*" and 1 for bot, the result
// is "This upload blocks 3 pages for any other crawler (*) and 1 page for bot. Upload anyway?".
std::string CImpactCheckDlg::UploadQuestion(const ImpactReport& report) {
    std::vector<std::string> parts;
    for (const CrawlerImpact& crawler : report.crawlers) {
        if (crawler.newlyDisallowed.count == 0) continue;
        const std::string who = crawler.agent == "*" ? "any other crawler (*)" : crawler.agent;
        parts.push_back(Plural(crawler.newlyDisallowed.count, "page", "pages") + " for " + who);
    }
    // No crawler loses a page; the empty string tells OnCheck to end the dialog with OK without
    // asking.
    if (parts.empty()) return {};
    std::string text = "This upload blocks ";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
        text += parts[i];
    }
    return text + ". Upload anyway?";
}

bool CImpactCheckDlg::OnInitDialog() {
    // The combos are filled in the order of the OldChoice, NewChoice and UrlChoice enums, because
    // every selection index is compared with those enums.
    for (const char* text : {"The live file on the site", "The last saved file", "A file on disk"})
        ListAddString(kIdOldKind, text);
    for (const char* text :
         {"The document as it stands", "The last saved file", "A file on disk"})
        ListAddString(kIdNewKind, text);
    for (const char* text :
         {"The Sitemap lines of the rules", "A sitemap on the web", "A sitemap or list on disk"})
        ListAddString(kIdUrlKind, text);
    for (const char* text : {"Newly blocked", "Newly allowed", "Still blocked"})
        ListAddString(kIdShowKind, text);
    ListSetCurSel(kIdShowKind, 0);

    // The default old source is the live file when a site is known, else the last saved file, else
    // a file on disk.
    ListSetCurSel(kIdOldKind, !Trim(m_strSite).empty() ? kOldLive
                              : !m_strSavedPath.empty() ? kOldSaved
                                                        : kOldFile);
    ListSetCurSel(kIdNewKind, kNewDocument);
    // When the document has Sitemap lines, they are used and the remembered sitemap address stays
    // out of the field. Otherwise a remembered address selects "A sitemap on the web" and fills
    // the field.
    const bool documentNamesSitemaps = !SitemapAddresses(m_strDocumentText).empty();
    ListSetCurSel(kIdUrlKind, documentNamesSitemaps || m_strSitemap.empty() ? kUrlSitemapLines
                                                                             : kUrlSitemapAddress);
    SetDlgItemText(kIdSite, m_strSite);
    if (!documentNamesSitemaps) SetDlgItemText(kIdUrlValue, m_strSitemap);
    // The crawler field starts with the usual crawlers joined by ", ", the form that TypedAgents
    // splits again: agents a and b give "a, b".
    std::string agents;
    for (const std::string& agent : DefaultImpactAgents(m_strDocumentText, m_aiCrawlers))
        agents += (agents.empty() ? "" : ", ") + agent;
    SetDlgItemText(kIdAgents, agents);

    auto* list = Item<QTreeWidget>(kIdList);
    list->setColumnCount(3);
    list->setHeaderLabels({"Address", "Old rules", "New rules"});
    list->setHeaderHidden(false);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->header()->setStretchLastSection(true);
    // The first two columns get fixed widths converted from dialog units; the last one stretches
    // over the rest.
    list->setColumnWidth(0, ToPixelsX(160));
    list->setColumnWidth(1, ToPixelsX(95));

    // ShowChecking(false) also runs OnKindChanged, which sets the enabled states from the defaults
    // chosen above.
    ShowChecking(false);
    SetFocusTo(m_bBeforeUpload ? kIdCancel : kIdCheck);
    // The zero timer starts the check only after OnInitDialog has returned, so OnCheck runs once
    // the dialog is set up.
    if (m_bBeforeUpload) SetTimer(kTimerStart, 0);
    return true;
}

void CImpactCheckDlg::OnTimer(int id) {
    // Other timer ids go to the base class. The start timer is killed before OnCheck so that it
    // fires only once.
    if (id != kTimerStart) return CDialog::OnTimer(id);
    KillTimer(kTimerStart);
    OnCheck();
}

void CImpactCheckDlg::OnKindChanged() {
    // During a check, ShowChecking has disabled the inputs and owns their states, so notifications
    // are ignored; ShowChecking(false) calls this method again afterwards.
    if (m_bChecking) return;
    const int oldKind = ListGetCurSel(kIdOldKind);
    const int newKind = ListGetCurSel(kIdNewKind);
    const int urlKind = ListGetCurSel(kIdUrlKind);
    EnableDlgItem(kIdOldPath, oldKind == kOldFile);
    EnableDlgItem(kIdOldBrowse, oldKind == kOldFile);
    EnableDlgItem(kIdNewPath, newKind == kNewFile);
    EnableDlgItem(kIdNewBrowse, newKind == kNewFile);
    EnableDlgItem(kIdSite, oldKind == kOldLive);
    EnableDlgItem(kIdUrlValue, urlKind != kUrlSitemapLines);
    EnableDlgItem(kIdUrlBrowse, urlKind == kUrlFile);
    const auto filled = [this](int id) { return !Trim(GetDlgItemText(id)).empty(); };
    // Check needs what Request will use: a site for the live file, a saved path for the saved
    // file, a typed path for a file on disk, and a value for any address source except the Sitemap
    // lines. The document as it stands is always available.
    const bool ready =
        (oldKind == kOldLive ? filled(kIdSite)
         : oldKind == kOldSaved ? !m_strSavedPath.empty()
                                : filled(kIdOldPath)) &&
        (newKind == kNewDocument ? true
         : newKind == kNewSaved  ? !m_strSavedPath.empty()
                                 : filled(kIdNewPath)) &&
        (urlKind == kUrlSitemapLines || filled(kIdUrlValue));
    EnableDlgItem(kIdCheck, ready);
}

namespace {

// Open dialog for an existing file, starting from the field's current text. Callers change the
// field only when a path comes back.
std::optional<std::string> BrowseFor(CDialog* owner, const std::string& title,
                                     const std::string& filter, const std::string& initial) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Open;
    request.owner = owner;
    request.title = title;
    request.initialName = initial;
    request.filter = filter;
    request.fileMustExist = true;
    return RunFileDialog(request);
}

constexpr const char* kRulesFilter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";

}  // namespace

void CImpactCheckDlg::OnBrowseOld() {
    if (auto path = BrowseFor(this, "Old Rules", kRulesFilter, GetDlgItemText(kIdOldPath)))
        SetDlgItemText(kIdOldPath, *path);
}

void CImpactCheckDlg::OnBrowseNew() {
    if (auto path = BrowseFor(this, "New Rules", kRulesFilter, GetDlgItemText(kIdNewPath)))
        SetDlgItemText(kIdNewPath, *path);
}

void CImpactCheckDlg::OnBrowseUrls() {
    if (auto path = BrowseFor(this, "Sitemap or List of Addresses",
                              "Sitemaps and Lists (*.xml *.gz *.txt)|*.xml;*.gz;*.txt|"
                              "All Files (*.*)|*.*||",
                              GetDlgItemText(kIdUrlValue)))
        SetDlgItemText(kIdUrlValue, *path);
}

// Semicolons count as commas; the text is split on commas, each piece is trimmed and empty pieces
// are dropped, so " a; b,,c " gives a, b, c. The loop runs while start <= size so the piece after
// the last comma is read; a trailing comma yields an empty piece, then start = size + 1 ends the
// loop. A blank field gives an empty vector, which the request takes as the usual crawlers.
std::vector<std::string> CImpactCheckDlg::TypedAgents() const {
    std::vector<std::string> agents;
    std::string typed = GetDlgItemText(kIdAgents);
    for (char& c : typed)
        if (c == ';') c = ',';
    size_t start = 0;
    while (start <= typed.size()) {
        size_t end = typed.find(',', start);
        if (end == std::string::npos) end = typed.size();
        const std::string agent = Trim(std::string_view(typed).substr(start, end - start));
        if (!agent.empty()) agents.push_back(agent);
        start = end + 1;
    }
    return agents;
}

// Turns the combo indexes into sources. "The last saved file" becomes a File source on
// m_strSavedPath, and the document becomes a Text source. An index with no case, such as -1, falls
// to the defaults: a typed file for old, the document for new, Sitemap lines for addresses.
ImpactCheckRequest CImpactCheckDlg::Request() const {
    ImpactCheckRequest request;
    switch (ListGetCurSel(kIdOldKind)) {
    case kOldLive:
        request.oldRules = {ImpactRulesSource::Kind::LiveSite, Trim(GetDlgItemText(kIdSite))};
        break;
    case kOldSaved:
        request.oldRules = {ImpactRulesSource::Kind::File, m_strSavedPath};
        break;
    default:
        request.oldRules = {ImpactRulesSource::Kind::File, Trim(GetDlgItemText(kIdOldPath))};
        break;
    }
    switch (ListGetCurSel(kIdNewKind)) {
    case kNewSaved:
        request.newRules = {ImpactRulesSource::Kind::File, m_strSavedPath};
        break;
    case kNewFile:
        request.newRules = {ImpactRulesSource::Kind::File, Trim(GetDlgItemText(kIdNewPath))};
        break;
    default:
        request.newRules = {ImpactRulesSource::Kind::Text, m_strDocumentText};
        break;
    }
    const std::string value = Trim(GetDlgItemText(kIdUrlValue));
    switch (ListGetCurSel(kIdUrlKind)) {
    case kUrlSitemapAddress:
        request.urls = {ImpactUrlSource::Kind::SitemapAddress, value};
        break;
    case kUrlFile:
        request.urls = {ImpactUrlSource::Kind::File, value};
        break;
    default:
        request.urls = {ImpactUrlSource::Kind::SitemapLines, {}};
        break;
    }
    request.agents = TypedAgents();
    request.aiCrawlers = m_aiCrawlers;
    request.fetchOptions = m_fetchOptions;
    request.sitemapOptions = m_sitemapOptions;
    return request;
}

void CImpactCheckDlg::ShowChecking(bool checking) {
    // m_bChecking is set first because the OnKindChanged call below reads it.
    m_bChecking = checking;
    for (int id : {kIdOldKind, kIdNewKind, kIdUrlKind, kIdAgents, kIdShowAgent, kIdShowKind})
        EnableDlgItem(id, !checking);
    // The path, site, browse and Check controls are all disabled during a check; afterwards
    // OnKindChanged decides them from the choices.
    if (checking) {
        for (int id : {kIdOldPath, kIdOldBrowse, kIdNewPath, kIdNewBrowse, kIdSite, kIdUrlValue,
                       kIdUrlBrowse, kIdCheck})
            EnableDlgItem(id, false);
    } else {
        OnKindChanged();
    }
    // Save Report needs a finished check that produced an impact.
    EnableDlgItem(kIdSaveReport, !checking && m_result.impact != nullptr);
    auto* bar = Item<QProgressBar>(kIdProgress);
    // A bar that moves back and forth while the check runs: how many files a site lists is
    // known only at the end.
    bar->setRange(0, checking ? 0 : 1);
    // The bar is full only after a check that produced an impact; a failure or a cancel leaves it
    // empty.
    bar->setValue(checking || !m_result.impact ? 0 : 1);
    SetDlgItemText(kIdCancel, checking ? "Cancel" : "Close");
    if (checking) SetFocusTo(kIdCancel);
}

void CImpactCheckDlg::OnCheck() {
    if (m_bChecking) return;
    // The site and sitemap address used are stored back into m_strSite and m_strSitemap so the
    // caller can read them after the dialog closes.
    const ImpactCheckRequest request = Request();
    if (request.oldRules.kind == ImpactRulesSource::Kind::LiveSite)
        m_strSite = request.oldRules.value;
    if (request.urls.kind == ImpactUrlSource::Kind::SitemapAddress)
        m_strSitemap = request.urls.value;
    // Reset before the worker starts, so a Cancel left over from the previous check does not stop
    // this one.
    m_cancel = false;
    // The old result is cleared and shown empty before the controls are locked, so no stale
    // verdict or list stays visible during the run.
    m_result = ImpactCheckResult();
    ShowResult();
    ShowChecking(true);
    SetDlgItemText(kIdProgressText, "Reading...");
    // The worker's progress reaches the label through the event queue; a report that comes after
    // the dialog is gone finds no label and does nothing.
    QPointer<QLabel> label = Item<QLabel>(kIdProgressText);
    // Called from the worker: the label pointer and the progress values are copied into a task
    // posted to the UI thread, so only that thread touches the label.
    const SitemapProgressFn progress = [label](const SitemapProgress& now) {
        PostToUi([label, now] {
            if (label) label->setText(QString::fromStdString(ProgressText(now)));
        });
    };
    ImpactCheckResult result;
    // result, request and progress are captured by reference; the code reads result right after
    // this call returns, once the worker has finished.
    RunOnWorkerServingUi([&result, &request, &progress, this] {
        result = RunImpactCheck(request, m_cancel, progress);
    });
    // The result is moved in only after the worker ends, so ShowResult never reads a half-filled
    // result.
    m_result = std::move(result);
    ShowChecking(false);
    ShowResult();
    if (!m_bBeforeUpload) {
        SetFocusTo(m_result.impact ? kIdShowAgent : kIdCheck);
        return;
    }
    // Before an upload: an upload that blocks no page goes ahead without a question.
    std::string question;
    // A cancel is checked first, then a failed check, then the blocked pages. The status text is
    // shown with its control characters escaped, like other shown text.
    if (m_result.cancelled)
        question = "The check was cancelled. Upload without it?";
    else if (!m_result.status.ok())
        question = "What the upload changes for the site's pages could not be checked. " +
                   EscapeControls(m_result.status.text()) + "\n\nUpload anyway?";
    else
        question = UploadQuestion(m_result.report);
    // Nothing newly blocked: the dialog ends with OK and the upload goes ahead.
    if (question.empty()) {
        EndDialog(kIdOk);
        return;
    }
    // The note is added only when a report exists. Answering No returns without ending the dialog,
    // so the report stays on screen.
    if (m_result.impact) question += "\n\nNo keeps the live file as it is and shows the report.";
    if (ShowMessageBox(this, question, "Vantor", MbIcon::Question, MbButtons::YesNo, kIdNo) ==
        kIdYes)
        EndDialog(kIdOk);
}

// Also called with an empty result at the start of OnCheck, to clear the previous check's output.
void CImpactCheckDlg::ShowResult() {
    const ImpactCheckResult& r = m_result;
    SetDlgItemText(kIdProgressText,
                   r.impact ? ProgressText({r.filesRead, r.urls.size()}) : std::string());
    if (r.impact)
        SetDlgItemText(kIdVerdict, EscapeControls(r.report.VerdictText()));
    else if (!r.status.ok())
        SetDlgItemText(kIdVerdict, EscapeControls(r.status.text()));
    else
        SetDlgItemText(kIdVerdict, "");
    std::vector<std::string> notes = r.notes;
    // A list whose count is larger than the number of addresses it keeps has been cut: a count of
    // 1204 with 1000 kept adds the note about Save Report.
    for (const CrawlerImpact& crawler : r.report.crawlers)
        for (int kind = 0; kind < 3; ++kind) {
            const ImpactList& list = ListOf(crawler, kind);
            if (list.count > list.first.size()) {
                notes.push_back("The lists show the first " + FormatCount(list.first.size()) +
                                " addresses of each kind; Save Report writes them all.");
                kind = 3;
            }
        }
    SetDlgItemText(kIdNotes, JoinEscapedLines(notes));
    // The crawler combo is rebuilt in report order so that its index addresses report.crawlers in
    // OnShowChanged.
    ListResetContent(kIdShowAgent);
    for (const CrawlerImpact& crawler : r.report.crawlers)
        ListAddString(kIdShowAgent, crawler.agent == "*" ? "Any other crawler (*)"
                                                         : EscapeControls(crawler.agent));
    // With no crawlers, as after a failed or cleared check, nothing is selected and OnShowChanged
    // leaves the list empty.
    if (!r.report.crawlers.empty()) {
        // The first crawler that loses pages is shown first.
        int first = 0;
        for (size_t i = 0; i < r.report.crawlers.size(); ++i)
            if (r.report.crawlers[i].newlyDisallowed.count > 0) {
                first = static_cast<int>(i);
                break;
            }
        ListSetCurSel(kIdShowAgent, first);
    }
    OnShowChanged();
}

void CImpactCheckDlg::OnShowChanged() {
    auto* list = Item<QTreeWidget>(kIdList);
    // The list is cleared first, so a missing or out-of-range crawler selection leaves it empty. A
    // kind of -1 clamps to 0.
    list->clear();
    const int agent = ListGetCurSel(kIdShowAgent);
    const int kind = std::max(0, ListGetCurSel(kIdShowKind));
    if (agent < 0 || agent >= static_cast<int>(m_result.report.crawlers.size())) return;
    const CrawlerImpact& crawler = m_result.report.crawlers[static_cast<size_t>(agent)];
    const char* names[] = {"Newly blocked", "Newly allowed", "Still blocked"};
    // The kind entries are rewritten with this crawler's counts, such as "Newly blocked (12)", and
    // the kind read above is selected again.
    for (int k = 0; k < 3; ++k)
        ListSetString(kIdShowKind, k,
                      std::string(names[k]) + " (" + FormatCount(ListOf(crawler, k).count) + ")");
    ListSetCurSel(kIdShowKind, kind);
    // Items are gathered first and added in one call, and only the kept addresses are listed.
    QList<QTreeWidgetItem*> items;
    const ImpactList& shown = ListOf(crawler, kind);
    items.reserve(static_cast<qsizetype>(shown.first.size()));
    for (const ImpactEntry& entry : shown.first)
        items.push_back(new QTreeWidgetItem(
            QStringList{QString::fromStdString(EscapeControls(entry.url)),
                        QString::fromStdString(EscapeControls(entry.oldRule)),
                        QString::fromStdString(EscapeControls(entry.newRule))}));
    list->addTopLevelItems(items);
}

void CImpactCheckDlg::OnSaveReport() {
    // The save needs a check that produced an impact. The CSV is written from all of
    // m_result.urls, not only the addresses shown in the list.
    if (!m_result.impact) return;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.owner = this;
    request.title = "Save Impact Report";
    request.initialName = "impact-report.csv";
    request.filter = "CSV Files (*.csv)|*.csv|All Files (*.*)|*.*||";
    request.defaultExtension = "csv";
    request.overwritePrompt = true;
    const std::optional<std::string> path = RunFileDialog(request);
    if (!path) return;
    std::ostringstream csv;
    m_result.impact->WriteCsv(m_result.urls, csv);
    std::string error;
    // WriteFileReplacing writes the file with mode 0666; on failure its error text is added to the
    // message and the dialog stays open.
    if (!WriteFileReplacing(*path, csv.str(), 0666, &error))
        ShowMessageBox(this, "The report cannot be saved to " + *path + ". " + error, "Vantor",
                       MbIcon::Exclamation, MbButtons::Ok);
}

void CImpactCheckDlg::OnCancel() {
    // While checking, only the flag is set; RunImpactCheck on the worker reads it, and OnCheck
    // then finishes with a cancelled result.
    if (m_bChecking) {
        m_cancel = true;
        return;
    }
    CDialog::OnCancel();
}
