#include "app/remote_site_ctrl.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMetaObject>
#include <algorithm>
#include <cstdio>

#include "app/app_state.h"
#include "app/vantor_dlg.h"
#include "remote/certificate_trust_dlg.h"
#include "remote/doc_root_list.h"
#include "remote/ftp_login_dlg.h"
#include "remote/remote_tree_rules.h"
#include "remote/robots_transfer.h"
#include "remote/upload_location_dlg.h"
#include "platform/atomic_file.h"
#include "platform/prompter.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "platform/ui_thread.h"
#include "rules/document_file.h"
#include "rules/robots_writer.h"

using D = CVantorDlg;

CRemoteSiteCtrl::CRemoteSiteCtrl(CVantorDlg& dlg, CAppState& app)
    : m_dlg(dlg),
      m_app(app),
      m_feed([this](const std::vector<std::string>& lines) { m_dlg.AppendStatusLines(lines); }),
      m_trusted(&app.Settings()),
      m_logon(m_session, m_slot, m_trusted,
              {[this](const std::string& line) { StatusLine(line); },
               [this](const std::string& text) {
                   Ui([&] {
                       ShowMessageBox(&m_dlg, text, "Vantor", MbIcon::Exclamation, MbButtons::Ok);
                   });
               },
               [this](const CertificateQuestion& question) { return AskTrust(question); }}),
      m_seal(app.Settings().Folder()) {
    m_owner.statusLine = [this](const std::string& line) { StatusLine(line); };
    m_owner.options = [this] {
        CRemoteLister::Options options;
        options.sorted = m_app.m_bSortDirs;
        options.checkCommonRoots = m_app.m_bCheckCommonRoots;
        return options;
    };
    m_owner.listed = [this] { m_feed.Flush(); };
    m_owner.robotsFound = [this] { m_dlg.UpdateControls(); };
    m_owner.commonRootFound = [this] { OnCommonRootFound(); };
    m_owner.remoteFileDoubleClicked = [this] { OnRemoteFileDoubleClicked(); };
    m_owner.idle = [this] { OnListingIdle(); };
}

CRemoteSiteCtrl::~CRemoteSiteCtrl() {
    // The worker may be waiting for the UI thread: it is served until it has ended.
    while (m_bLogonRunning.load()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (m_logonThread.joinable()) m_logonThread.join();
    if (m_tree) m_tree->ResetTree();
}

void CRemoteSiteCtrl::SetTimeouts(const FtpTimeouts& timeouts) {
    m_session = CInternetSession(m_session.Agent(), timeouts);
}

CertificateQuestion::Answer CRemoteSiteCtrl::AskTrust(const CertificateQuestion& question) {
    CertificateQuestion::Answer answer;
    Ui([&] {
        CCertificateTrustDlg dialog(question, &m_dlg);
        if (dialog.DoModal() == kIdOk) answer = dialog.m_answer;
    });
    return answer;
}

void CRemoteSiteCtrl::StatusLine(std::string line) {
    m_feed.Push(std::move(line));
}

void CRemoteSiteCtrl::Ui(const std::function<void()>& fn) {
    SendToUi([this, &fn] {
        m_feed.Flush();
        fn();
    });
}

void CRemoteSiteCtrl::EnableFtpControls(bool enable) {
    m_dlg.EnableDlgItem(D::kIdUpload, enable);
    m_dlg.EnableDlgItem(D::kIdLogon, enable);
    m_dlg.EnableDlgItem(D::kIdAddRemote, enable);
    m_dlg.EnableDlgItem(D::kIdRemoteTree, enable);
}

void CRemoteSiteCtrl::OnInitDialog() {
    m_tree = m_dlg.Item<CRemoteTreeCtrl>(D::kIdRemoteTree);
    m_tree->SetProgramFolder(m_app.ProgramDirectory());
    m_dlg.EnableDlgItem(D::kIdUpload, false);
    m_tree->InitTree(&m_owner, nullptr);
    m_dlg.EnableDlgItem(D::kIdAddRemote, false);
}

// ---- Logon and logoff

void CRemoteSiteCtrl::OnLogon() {
    // One logon at a time: a click while the worker still runs is the same request again.
    if (m_bLogonRunning.load()) return;
    if (m_logonThread.joinable()) m_logonThread.join();
    m_bLogonRunning = true;
    m_logonThread = std::thread([this] {
        ToggleLogon();
        QMetaObject::invokeMethod(
            m_tree,
            [this] {
                m_bLogonRunning = false;
                OnListingIdle();
            },
            Qt::QueuedConnection);
    });
}

void CRemoteSiteCtrl::ToggleLogon() {
    // A listing in progress keeps the connection until it has finished.
    m_tree->WaitUntilIdle();
    Ui([this] {
        if (m_dlg.Document().Path() == document_file::kRemoteFileName) m_dlg.Document().SetPath({});
        m_tree->ResetTree();
        m_tree->DeleteAllItems();
        m_tree->repaint();
    });
    if (m_logon.IsLoggedOn()) {
        Ui([this] {
            m_bReconnectPending = false;
            m_dlg.KillTimer(kReconnectTimer);
            m_dlg.SetDlgItemText(D::kIdLogon, kLogonCaption);
        });
        m_logon.Logoff();
        Ui([this] {
            m_tree->DeleteAllItems();
            m_tree->InitTree(&m_owner, nullptr);
            m_tree->m_bRobotsFound = false;
            m_dlg.UpdateControls();
            m_dlg.UpdateTitle();
        });
    } else {
        int answer = kIdCancel;
        CFtpLoginForm::Result result;
        Ui([&] {
            CFtpLoginDlg dialog(m_app.ProgramDirectory(), m_app.Settings(), m_app.m_strHelpLocation,
                                m_seal, &m_dlg);
            answer = dialog.DoModal();
            result = dialog.m_result;
            if (answer == kIdOk) m_app.m_bCheckCommonRoots = result.checkCommonRoots;
        });
        if (answer == kIdOk) {
            FtpLogonInfo info;
            info.strServer = result.server;
            info.strUser = result.user;
            info.strPassword = result.password;
            info.strRootSetting = result.rootText;
            info.bRequiresLogin = result.requiresLogin;
            info.bCreateNew = result.createNew;
            if (info.bCreateNew) Ui([this] { m_dlg.OnFileNew(); });
            Ui([this] {
                m_tree->ResetTree();
                m_dlg.EnableDlgItem(D::kIdLogon, false);
                m_dlg.EnableDlgItem(D::kIdAddRemote, false);
                m_dlg.SetDlgItemText(D::kIdStatus, "");
            });
            const CFtpLogon::Outcome outcome = m_logon.Logon(info);
            Ui([&] {
                ShowConnection(outcome);
                if (m_logon.IsLoggedOn()) {
                    m_dlg.SetDlgItemText(D::kIdLogon, kLogoffCaption);
                    m_dlg.UpdateTitle();
                }
                m_dlg.EnableDlgItem(D::kIdLogon, true);
                m_dlg.EnableDlgItem(D::kIdAddRemote, true);
            });
        }
    }
    Ui([this] {
        m_dlg.EnableDlgItem(D::kIdAddRemote, m_logon.IsLoggedOn());
        m_dlg.UpdateControls();
    });
}

void CRemoteSiteCtrl::ShowConnection(const CFtpLogon::Outcome& outcome) {
    if (outcome.unreadable) {
        m_tree->InitTree(&m_owner, nullptr);
        return;
    }
    if (outcome.connected) {
        m_tree->SetDocumentRoot(outcome.documentRoot);
        m_tree->InitTree(&m_owner, &m_slot);
    } else {
        m_tree->ResetTree();
        m_tree->InitTree(&m_owner, nullptr);
    }
    m_dlg.UpdateControls();
}

// ---- The reconnect with a new document root

void CRemoteSiteCtrl::OnTimer(int id) {
    if (id != kReconnectTimer) return;
    m_dlg.KillTimer(kReconnectTimer);
    // The connection is never replaced under a listing or a logon: the reconnect follows them.
    if (m_tree->IsBusy() || m_bLogonRunning.load()) {
        m_bReconnectPending = true;
        return;
    }
    Reconnect();
}

void CRemoteSiteCtrl::OnListingIdle() {
    if (!m_bReconnectPending || m_tree->IsBusy() || m_bLogonRunning.load()) return;
    m_bReconnectPending = false;
    QMetaObject::invokeMethod(
        m_tree, [this] { Reconnect(); }, Qt::QueuedConnection);
}

void CRemoteSiteCtrl::Reconnect() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_dlg.EnableDlgItem(D::kIdLogon, false);
    CFtpLogon::Outcome outcome;
    // The old connection is closed on the worker: the UI thread never blocks on it.
    RunOnWorkerServingUi([&] { outcome = m_logon.Reconnect(); });
    m_feed.Flush();
    m_tree->DeleteAllItems();
    ShowConnection(outcome);
    m_dlg.EnableDlgItem(D::kIdLogon, true);
    QGuiApplication::restoreOverrideCursor();
}

// ---- The document-root offer

void CRemoteSiteCtrl::OnCommonRootFound() {
    m_app.m_bCheckCommonRoots = false;
    OfferCommonRoot();
}

void CRemoteSiteCtrl::OfferCommonRoot() {
    CDocRootList names;
    names.LoadFrom(m_app.ProgramDirectory());
    std::vector<QTreeWidgetItem*> shown = m_tree->ShownItems();
    // Items scrolled above the top of the view are not looked at.
    if (QTreeWidgetItem* top = m_tree->itemAt(0, 0)) {
        const auto at = std::find(shown.begin(), shown.end(), top);
        if (at != shown.end()) shown.erase(shown.begin(), at);
    }
    std::string found;
    for (const QTreeWidgetItem* item : shown) {
        const std::string text = Trim(FromDisplayText(item->text(0)));
        if (names.Contains(text)) {
            found = text;
            break;
        }
    }
    if (found.empty()) return;
    if (ShowMessageBox(&m_dlg, CDocRootList::OfferQuestion(found), "Vantor SE", MbIcon::Question,
                       MbButtons::YesNo) != kIdYes)
        return;
    m_tree->SetDocumentRoot(found);
    m_tree->DeleteAllItems();
    m_app.m_bCheckCommonRoots = false;
    m_logon.AcceptDocumentRoot(found);
    m_dlg.SetTimer(kReconnectTimer, kReconnectMilliseconds);
}

// ---- "<<<" and the double click

void CRemoteSiteCtrl::OnAddRemotePath() {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item || !item->isSelected()) return;
    const std::string text = FromDisplayText(item->text(0));
    if (EqualsNoCase(text, CRemoteLister::kEmptyItem)) return;
    const std::string path = text.starts_with("/")
                                 ? std::string("/")
                                 : RulePathOf(CRemoteTreeCtrl::TextsBelowRoot(item),
                                              CRemoteTreeCtrl::PictureOf(item) == kPictureFolder);
    if (path.empty()) return;
    m_dlg.RuleStore().AddPathUnique(path, -1);
    m_dlg.RuleStore().CommitAgentList();
    m_dlg.Document().MarkModified();
    m_dlg.UpdateControls();
}

void CRemoteSiteCtrl::OnRemoteFileDoubleClicked() {
    if (m_dlg.IsDlgItemEnabled(D::kIdAddRemote)) OnAddRemotePath();
}

// ---- Upload and download

bool CRemoteSiteCtrl::CanTransfer() const {
    return !m_bTransferRunning && !m_tree->IsBusy() && !m_bLogonRunning.load();
}

void CRemoteSiteCtrl::RunTransfer(const std::function<void(CFtpConnection*)>& work) {
    m_bTransferRunning = true;
    // The user's input waits, as it would while the window were busy; the window still
    // repaints and the status lines appear as they come.
    RunOnWorkerServingUi(
        [this, &work] {
            const CFtpConnectionSlot::Lease lease = m_slot.Borrow();
            work(lease.get());
        },
        false);
    m_feed.Flush();
    m_bTransferRunning = false;
}

void CRemoteSiteCtrl::OnUploadRobots() {
    if (!CanTransfer()) return;
    StatusLine("Preparing to upload ROBOTS.TXT file to server.");
    EnableFtpControls(false);
    const std::string bytes = CRobotsTransfer::UploadBytes(CRobotsWriter::GetCreatedWithComment(),
                                                           m_dlg.Document().Generate("\n"));
    StatusLine("Robot Exclusion File Generated.\r\nUploading to Server...");
    Upload(bytes);
    EnableFtpControls(true);
}

void CRemoteSiteCtrl::Upload(const std::string& bytes) {
    CDocument& document = m_dlg.Document();
    document.m_strRemoteFileName = CRobotsTransfer::RemoteFileName(document.m_strRemoteFileName);
    std::string directory = Trim(document.m_strRemoteDir);
    if (directory.empty()) {
        RunTransfer([&directory](CFtpConnection* connection) {
            if (!connection) return;
            if (const Result<std::string> current = connection->GetCurrentDirectory(); current)
                directory = *current;
        });
    }
    document.m_strRemoteDir = directory;
    const std::string documentRoot = m_tree->GetDocumentRoot();
    if (!directory.empty() && directory != CRobotsTransfer::ComparableRoot(documentRoot)) {
        CUploadLocationDlg location(&m_dlg);
        location.m_strDocRoot = documentRoot;
        location.m_strCurrentDir = directory;
        if (location.DoModal() != kIdOk || location.m_nChoice == CUploadLocationDlg::kCancelled)
            return;
        if (location.m_nChoice == CUploadLocationDlg::kToDocumentRoot)
            document.m_strRemoteDir = documentRoot;
    } else {
        document.m_strRemoteDir = documentRoot;
    }
    const std::string name = document.m_strRemoteFileName;
    const std::string target = CRobotsTransfer::RootDirectory(document.m_strRemoteDir);
    StatusLine("Creating/Updating " + name + " in " + document.m_strRemoteDir);
    Status sent = Status::Failure(CFtpConnection::kClosed, "The FTP connection is closed.");
    RunTransfer([&](CFtpConnection* connection) {
        if (connection)
            sent = CRobotsTransfer::Upload(*connection, bytes, target, name,
                                           [this](const std::string& line) { StatusLine(line); });
    });
    if (sent) {
        StatusLine("Done. " + name + " uploaded to " + document.m_strRemoteDir + ".");
        m_dlg.OfferLiveCheck();
        return;
    }
    StatusLine("ERROR: " + sent.text());
    ShowMessageBox(&m_dlg,
                   CRobotsTransfer::UploadFailedMessage(name, document.m_strRemoteDir, sent.text()),
                   "Vantor Error", MbIcon::Error, MbButtons::Ok);
}

void CRemoteSiteCtrl::OnDownloadRobots() {
    CDocument& document = m_dlg.Document();
    if (!document.Path().empty()) {
        ShowMessageBox(&m_dlg, CRobotsTransfer::kAnotherDocumentOpen, "Vantor", MbIcon::Information,
                       MbButtons::Ok);
        return;
    }
    if (!CanTransfer()) return;
    std::string name;
    for (const QTreeWidgetItem* item : m_tree->ShownItems()) {
        const std::string text = Trim(FromDisplayText(item->text(0)));
        if (EqualsNoCase(text, CRobotsTransfer::kDefaultName)) {
            name = text;
            break;
        }
    }
    if (name.empty()) return;
    EnableFtpControls(false);
    const std::string temporary = m_app.Temp().CreateFile("bot");
    const std::string documentRoot = m_tree->GetDocumentRoot();
    Status fetched = Status::Failure(CFtpConnection::kClosed, "The FTP connection is closed.");
    if (temporary.empty())
        fetched = Status::Failure(CFtpConnection::kLocalFile,
                                  "No temporary file can be made in " + m_app.Temp().Path());
    else
        RunTransfer([&](CFtpConnection* connection) {
            if (!connection) return;
            const Result<std::string> current = connection->GetCurrentDirectory();
            const std::string directory = CRobotsTransfer::DownloadDirectory(
                current ? *current : std::string("/"), documentRoot);
            StatusLine("Downloading " + directory + name);
            document.m_strRemotePath = directory + name;
            document.m_strRemoteDir = directory;
            document.m_strRemoteFileName = name;
            fetched =
                connection->GetFile(directory + name, temporary, CRobotsTransfer::kMaxDownloadBytes);
        });
    StatusLine("Download Complete.");
    EnableFtpControls(true);
    std::string bytes;
    if (fetched && !ReadWholeFile(temporary, bytes))
        fetched =
            Status::Failure(CFtpConnection::kLocalFile, "The downloaded file cannot be read.");
    if (fetched) {
        if (const std::string refusal = CRobotsTransfer::RefusalOf(bytes); !refusal.empty()) {
            document.ClearRemoteOrigin();
            ShowMessageBox(&m_dlg, CRobotsTransfer::RefusedMessage(refusal), "Vantor",
                           MbIcon::Exclamation, MbButtons::Ok);
        } else {
            StatusLine("Loading Robot Exclusion File...");
            if (const std::string notice = CRobotsTransfer::SizeNotice(bytes.size());
                !notice.empty())
                StatusLine(notice);
            m_dlg.LoadRobotsFile(temporary);
            document.SetPath(document_file::kRemoteFileName);
            m_dlg.UpdateTitle();
        }
    } else {
        document.ClearRemoteOrigin();
        ShowMessageBox(&m_dlg, CRobotsTransfer::DownloadFailedMessage(fetched), "Vantor Error",
                       MbIcon::Error, MbButtons::Ok);
    }
    StatusLine("Done.");
    if (!temporary.empty()) std::remove(temporary.c_str());
}
