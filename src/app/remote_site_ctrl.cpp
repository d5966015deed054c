/*
 * Links the main window's remote-site group to a CRemoteSite that does the network work. The
 * user's commands check the site's state and then call the site. The site reports back through the
 * observer callbacks, which update the tree, the status area and the document, and it asks
 * questions that are each answered with a modal dialog whose result goes to the reply. m_tree is
 * set in OnInitDialog and used without a check afterward. m_nUploadDocument ties an upload's
 * result to the document that asked for it, and m_historyLogon names the site in the history.
 */
#include "app/remote_site_ctrl.h"

#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <cstdio>
#include <limits>

#include "app/app_state.h"
#include "app/remote_site_host.h"
#include "platform/program_directory.h"
#include "platform/prompter.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "remote/certificate_trust_dlg.h"
#include "remote/doc_root_list.h"
#include "remote/ftp_login_dlg.h"
#include "remote/passphrase_dlg.h"
#include "remote/remote_lister.h"
#include "remote/remote_tree_ctrl.h"
#include "remote/remote_tree_rules.h"
#include "remote/robots_transfer.h"
#include "remote/upload_location_dlg.h"
#include "rules/document.h"
#include "rules/rule_commands.h"
#include "rules/document_file.h"
#include "rules/robots_writer.h"
#include "ui/dialog.h"
#include "ui/icons.h"

// *this is passed twice, as the site's observer and as its question answerer; m_site is built
// last, after the members it follows in declaration order.
CRemoteSiteCtrl::CRemoteSiteCtrl(IRemoteSiteHost& host, CAppState& app)
    : m_host(host),
      m_app(app),
      m_seal(app.Settings().Folder()),
      m_site(std::make_unique<CRemoteSite>(
          CRemoteSite::Setup{app.ProgramDirectory(), &app.Settings(), UserSshKnownHosts(),
                             app.Settings().Folder() + "known_hosts", app.Temp(),
                             FtpTimeouts{}, "Vantor SE", HistoryFolder()},
          *this, *this)) {}

std::string CRemoteSiteCtrl::HistoryFolder() { return UserDataFolder() + "history/"; }

// A new CSiteHistory is built on each call, so a change to the versions kept in preferences
// applies from the next call on.
CSiteHistory CRemoteSiteCtrl::History() const {
    return CSiteHistory(HistoryFolder(), m_app.Settings().HistoryVersionsKept());
}

std::optional<CSiteHistory::Site> CRemoteSiteCtrl::LoggedOnSite() const {
    if (!State().loggedOn) return std::nullopt;
    // The site is built from the server text and protocol saved at the last logon, not from the
    // live connection.
    return HistorySiteOf(m_historyLogon, {});
}

void CRemoteSiteCtrl::Restore(const CSiteHistory::Site& site, std::string bytes) {
    const RemoteSiteState& state = State();
    // Ignored silently unless the site is connected and idle.
    if (!state.connected || state.IsTransferring() || state.IsLoggingOn()) return;
    m_site->StatusLine("Restoring the robots.txt of " + site.Text() + "...");
    // The answer belongs to no document: the document keeps its origin.
    m_nUploadDocument = std::numeric_limits<unsigned long long>::max();
    // Set before each upload, so the site keeps as many versions as the settings say at that
    // moment.
    m_site->SetHistoryLimit(m_app.Settings().HistoryVersionsKept());
    m_site->Upload(std::move(bytes), site.Origin());
}

CRemoteSiteCtrl::~CRemoteSiteCtrl() {
    // Destroys the site in the destructor body, before any other member, so its reports still
    // reach a whole object.
    m_site.reset();
}

void CRemoteSiteCtrl::OnInitDialog() {
    // m_tree stays null until this runs; most handlers below use it without a check, so they rely
    // on OnInitDialog having run first.
    m_tree = m_host.Window().Item<CRemoteTreeCtrl>(kIdRemoteTree);
    // The tree calls back to ask for a listing, returning whether one was started, and on a double
    // click.
    m_tree->SetOwner(
        {[this](std::vector<std::string> texts) { return OnListRequested(std::move(texts)); },
         [this] { OnRemoteFileDoubleClicked(); }});
    m_tree->ShowNoConnection();
    if (auto* padlock = m_host.Window().Item<QLabel>(kIdSecurity)) padlock->hide();
    UpdateControls();
}

std::string CRemoteSiteCtrl::Caption() const {
    return document_file::SiteGroupCaption(State().loggedOn, State().server);
}

void CRemoteSiteCtrl::UpdateControls() {
    ui::CDialog& window = m_host.Window();
    const RemoteSiteState& state = State();
    // settled means neither logging on nor transferring; while it is false, every control set
    // below is disabled.
    const bool settled = !state.IsLoggingOn() && !state.IsTransferring();
    window.SetDlgItemText(kIdLogon, state.loggedOn ? kLogoffCaption : kLogonCaption);
    window.EnableDlgItem(kIdLogon, settled);
    window.EnableDlgItem(kIdAddRemote, settled && state.loggedOn);
    // Upload needs a connection and a modified document.
    window.EnableDlgItem(kIdUpload, settled && state.connected && m_host.Document().IsModified());
    // Download is enabled only once the site has found a robots file.
    window.EnableDlgItem(kIdDownload, settled && state.robotsFound);
    const bool listing = state.IsPending(RemoteTask::kListing);
    window.EnableDlgItem(kIdRemoteTree, settled && !listing);
    if (m_tree) {
        // The tree shows a busy cursor while a listing or any other task runs.
        if (listing || !settled)
            m_tree->setCursor(Qt::BusyCursor);
        else
            m_tree->unsetCursor();
    }
    ShowSecurity(state);
}

void CRemoteSiteCtrl::ShowSecurity(const RemoteSiteState& state) {
    auto* padlock = m_host.Window().Item<QLabel>(kIdSecurity);
    if (!padlock) return;
    // The padlock shows only while the site is both logged on and connected.
    if (!state.loggedOn || !state.connected) {
        padlock->hide();
        return;
    }
    const bool encrypted = state.security.IsEncrypted();
    padlock->setPixmap(
        ui::LoadIcon(encrypted ? ui::kIconSecurity : ui::kIconLockOpen).pixmap(16, 16));
    const QString text = QString::fromStdString("Connection: " + state.security.Description());
    padlock->setAccessibleName(text);
    padlock->setToolTip(text);
    // Right after the group's caption, whose length follows the server's name.
    if (auto* group = m_host.Window().Item<QGroupBox>(kIdSiteGroup)) {
        // Asks the group's style where its caption is drawn, because the caption's width depends
        // on the server's name.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.textAlignment = group->alignment();
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, group);
        // A long name keeps it inside the group.
        const int x = std::min(group->x() + label.right() + 6, group->geometry().right() - 16);
        // Centers the 16-pixel icon on the caption line by subtracting half its height.
        padlock->setGeometry(x, group->y() + label.center().y() - 8, 16, 16);
    }
    padlock->show();
}

// ---- Logon and logoff

void CRemoteSiteCtrl::OnLogon() {
    const RemoteSiteState& state = State();
    // Ignored while a logon or transfer is running.
    if (state.IsLoggingOn() || state.IsTransferring()) return;
    CDocument& document = m_host.Document();
    // A downloaded file has no name of its own once the logon it came with is gone.
    if (document.Path() == document_file::kRemoteFileName) document.SetPath({});
    if (state.loggedOn) {
        // Stops any pending reconnect so the site does not reconnect after the logoff.
        m_host.Window().KillTimer(kReconnectTimer);
        m_site->Logoff();
        return;
    }
    // The tree is cleared before the dialog opens; a cancel leaves it cleared and only refreshes
    // the buttons.
    m_tree->DeleteAllItems();
    FtpLogonInfo info;
    {
        CFtpLoginDlg dialog(m_app.ProgramDirectory(), m_app.Settings(), m_app.m_strHelpLocation,
                            m_seal, &m_host.Window());
        if (dialog.DoModal() != kIdOk) {
            UpdateControls();
            return;
        }
        const CFtpLoginForm::Result& result = dialog.m_result;
        info.strServer = result.server;
        info.strUser = result.user;
        info.strPassword = result.password;
        info.strRootSetting = result.rootText;
        info.bRequiresLogin = result.requiresLogin;
        info.bCreateNew = result.createNew;
        info.bCheckCommonRoots = result.checkCommonRoots;
        info.protocol = result.protocol;
        info.strKeyFile = result.keyFile;
        info.bUseAgent = result.useAgent;
    }
    // The host's NewDocument may ask about unsaved changes before the logon goes on.
    if (info.bCreateNew) m_host.NewDocument();
    m_host.ClearStatusArea();
    // The sort preference is read on each request, so a change made in preferences applies to the
    // next listing.
    m_site->SetSortedListings(m_app.m_bSortDirs);
    // The logon info is reset and then filled with only the server and protocol; the password and
    // the other fields are not kept here.
    m_historyLogon = {};
    m_historyLogon.strServer = info.strServer;
    m_historyLogon.protocol = info.protocol;
    m_site->Logon(info);
}

void CRemoteSiteCtrl::OnTimer(int id) {
    if (id != kReconnectTimer) return;
    // Killed on its first tick, so each DocumentRootAccepted leads to a single reconnect.
    m_host.Window().KillTimer(kReconnectTimer);
    m_site->SetSortedListings(m_app.m_bSortDirs);
    m_site->Reconnect();
}

// ---- The tree

bool CRemoteSiteCtrl::OnListRequested(std::vector<std::string> textsBelowRoot) {
    const RemoteSiteState& state = State();
    // Returning false tells the tree that no listing was started.
    if (state.IsPending(RemoteTask::kListing) || state.IsLoggingOn() || state.IsTransferring())
        return false;
    m_site->SetSortedListings(m_app.m_bSortDirs);
    m_site->List(std::move(textsBelowRoot));
    return true;
}

void CRemoteSiteCtrl::OnAddRemotePath() {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item || !item->isSelected()) return;
    const std::string text = FromDisplayText(item->text(0));
    // The placeholder item for an empty folder adds nothing.
    if (EqualsNoCase(text, CRemoteLister::kEmptyItem)) return;
    // An item whose text starts with "/" stands for the root and adds "/". Other items build their
    // path from the texts below the root, with the folder picture telling RulePathOf the item is a
    // directory.
    const std::string path = text.starts_with("/")
                                 ? std::string("/")
                                 : RulePathOf(CRemoteTreeCtrl::TextsBelowRoot(item),
                                              CRemoteTreeCtrl::PictureOf(item) == kPictureFolder);
    if (path.empty()) return;
    CRuleCommands(m_host.Document()).AddPath(path);
    // Refreshes the window because the document's rules just changed.
    m_host.RefreshControls();
}

void CRemoteSiteCtrl::OnRemoteFileDoubleClicked() {
    // A double click acts like the "<<<" button only while that button is enabled, so it follows
    // the same state rules.
    if (m_host.Window().IsDlgItemEnabled(kIdAddRemote)) OnAddRemotePath();
}

// ---- Upload and download

void CRemoteSiteCtrl::OnUploadRobots() {
    const RemoteSiteState& state = State();
    if (!state.connected || state.IsTransferring() || state.IsLoggingOn()) return;
    CDocument& document = m_host.Document();
    // The upload text is generated with "\n" line ends.
    const std::string text = document.Generate("\n");
    if (!m_host.ConfirmUpload(text)) {
        m_site->StatusLine("The upload was not made.");
        return;
    }
    // The question may have taken a while: the site may have gone meanwhile.
    if (!State().connected || State().IsTransferring()) return;
    m_site->StatusLine("Preparing to upload ROBOTS.TXT file to server.");
    std::string bytes =
        CRobotsTransfer::UploadBytes(CRobotsWriter::GetCreatedWithComment(), text);
    m_site->StatusLine("Robot Exclusion File Generated.\r\nUploading to Server...");
    // Remembers which document asked, so that UploadEnded sets the origin only on that same
    // document.
    m_nUploadDocument = document.Generation();
    m_site->SetHistoryLimit(m_app.Settings().HistoryVersionsKept());
    m_site->Upload(std::move(bytes), document.Origin());
}

void CRemoteSiteCtrl::OnDownloadRobots() {
    CDocument& document = m_host.Document();
    // A document that already has a path is never replaced by a download; the user is told why.
    if (!document.Path().empty()) {
        ShowMessageBox(&m_host.Window(), CRobotsTransfer::kAnotherDocumentOpen, "Vantor",
                       MbIcon::Information, MbButtons::Ok);
        return;
    }
    const RemoteSiteState& state = State();
    if (state.IsTransferring() || state.IsLoggingOn()) return;
    // Downloads the first shown item whose trimmed name matches the default name, ignoring case;
    // if none matches, nothing happens.
    for (const QTreeWidgetItem* item : m_tree->ShownItems()) {
        const std::string text = Trim(FromDisplayText(item->text(0)));
        if (EqualsNoCase(text, CRobotsTransfer::kDefaultName)) {
            m_site->Download(text);
            return;
        }
    }
}

// ---- What the site tells

void CRemoteSiteCtrl::StatusLines(const std::vector<std::string>& lines) {
    m_host.AppendStatusLines(lines);
}

void CRemoteSiteCtrl::Message(const RemoteMessage& message) {
    ShowMessageBox(&m_host.Window(), message.text, message.title, message.icon, MbButtons::Ok);
}

void CRemoteSiteCtrl::StateChanged(const RemoteSiteState&) {
    // Every state change re-runs the host's refresh, which updates the buttons and captions.
    m_host.RefreshControls();
}

void CRemoteSiteCtrl::RootShown(const std::string& documentRoot) {
    // Clears the old listing before the new root is shown.
    m_tree->DeleteAllItems();
    m_tree->ShowRoot(documentRoot);
}

void CRemoteSiteCtrl::NoConnection() {
    m_tree->DeleteAllItems();
    m_tree->ShowNoConnection();
}

void CRemoteSiteCtrl::Listed(const RemoteListed& listed) {
    m_tree->ApplyListing(listed);
}

void CRemoteSiteCtrl::WalkEnded(const std::vector<std::string>& selectedBelowRoot) {
    m_tree->SelectWalked(selectedBelowRoot);
}

void CRemoteSiteCtrl::DocumentRootAccepted(const std::string&) {
    // Empty until the reconnect, which follows on the timer; the old connection stays open.
    m_tree->DeleteAllItems();
    // OnTimer runs the reconnect once kReconnectMilliseconds (2000 ms) have passed.
    m_host.Window().SetTimer(kReconnectTimer, kReconnectMilliseconds);
}

void CRemoteSiteCtrl::UploadEnded(const UploadResult& result) {
    CDocument& document = m_host.Document();
    // The next upload goes where this one went, unless another document was opened meanwhile.
    if (document.Generation() == m_nUploadDocument) document.SetOrigin(result.origin);
    // The live check is offered only for kSent; a failure shows a box only when it carries a
    // message, and any other outcome shows nothing.
    if (result.outcome == UploadResult::Outcome::kSent) {
        m_host.OfferLiveCheck();
    } else if (result.outcome == UploadResult::Outcome::kFailed && !result.message.empty()) {
        ShowMessageBox(&m_host.Window(), result.message, "Vantor Error", MbIcon::Error,
                       MbButtons::Ok);
    }
}

void CRemoteSiteCtrl::DownloadEnded(const DownloadResult& result) {
    CDocument& document = m_host.Document();
    switch (result.outcome) {
        case DownloadResult::Outcome::kFetched:
            // A file opened while the download ran stays the document.
            if (!document.Path().empty()) {
                ShowMessageBox(&m_host.Window(), CRobotsTransfer::kAnotherDocumentOpen, "Vantor",
                               MbIcon::Information, MbButtons::Ok);
                break;
            }
            m_site->StatusLine("Loading Robot Exclusion File...");
            // An empty notice means the size needs no remark.
            if (const std::string notice = CRobotsTransfer::SizeNotice(result.size);
                !notice.empty())
                m_site->StatusLine(notice);
            m_host.LoadRobotsFile(result.localPath);
            // The loaded document takes the download's origin, and the fixed kRemoteFileName marks
            // it as downloaded; OnLogon clears that path at the next logon or logoff.
            document.SetOrigin(result.origin);
            document.SetPath(document_file::kRemoteFileName);
            break;
        case DownloadResult::Outcome::kRefused:
            // A refused download clears the document's remote origin, as a failed one does below.
            document.ClearRemoteOrigin();
            ShowMessageBox(&m_host.Window(), result.message, "Vantor", MbIcon::Exclamation,
                           MbButtons::Ok);
            break;
        case DownloadResult::Outcome::kFailed:
            document.ClearRemoteOrigin();
            if (!result.message.empty())
                ShowMessageBox(&m_host.Window(), result.message, "Vantor Error", MbIcon::Error,
                               MbButtons::Ok);
            break;
    }
    // The temporary local copy is deleted for every outcome, including when an open document kept
    // it from loading.
    if (!result.localPath.empty()) std::remove(result.localPath.c_str());
    m_site->StatusLine("Done.");
}

// ---- The site's questions

void CRemoteSiteCtrl::AskTrust(const CertificateQuestion& question,
                               Reply<CertificateQuestion::Answer> reply) {
    CCertificateTrustDlg dialog(question, &m_host.Window());
    // A cancel gives a default-constructed answer.
    reply(dialog.DoModal() == kIdOk ? dialog.m_answer : CertificateQuestion::Answer{});
}

void CRemoteSiteCtrl::AskUploadLocation(const UploadLocationQuestion& question,
                                        Reply<UploadChoice> reply) {
    CUploadLocationDlg dialog(&m_host.Window());
    dialog.m_strDocRoot = question.documentRoot;
    dialog.m_strCurrentDir = question.currentDirectory;
    const bool chosen = dialog.DoModal() == kIdOk;
    // The dialog's chosen number is cast to UploadChoice; a cancel gives kCancelled.
    reply(chosen ? static_cast<UploadChoice>(dialog.m_nChoice) : UploadChoice::kCancelled);
}

void CRemoteSiteCtrl::AskDocumentRoot(const std::string& name, Reply<bool> reply) {
    // Only Yes counts as true.
    reply(ShowMessageBox(&m_host.Window(), CDocRootList::OfferQuestion(name), "Vantor SE",
                         MbIcon::Question, MbButtons::YesNo) == kIdYes);
}

void CRemoteSiteCtrl::AskHostKey(const HostKeyQuestion& question,
                                 Reply<HostKeyQuestion::Answer> reply) {
    CCertificateTrustDlg dialog(question, &m_host.Window());
    reply(dialog.DoModal() == kIdOk ? dialog.m_answer : HostKeyQuestion::Answer{});
}

void CRemoteSiteCtrl::AskPassphrase(const PassphraseQuestion& question,
                                    Reply<std::optional<std::string>> reply) {
    CPassphraseDlg dialog(question, &m_host.Window());
    // A cancel gives nullopt, which tells the site that no passphrase was entered.
    if (dialog.DoModal() == kIdOk)
        reply(dialog.m_strPassphrase);
    else
        reply(std::nullopt);
}
