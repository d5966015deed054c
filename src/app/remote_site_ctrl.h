#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "remote/password_seal.h"
#include "remote/remote_site.h"
#include "remote/remote_site_observer.h"
#include "remote/site_history.h"

class CAppState;
class CRemoteTreeCtrl;
class IRemoteSiteHost;

// The main window's "Remote FTP Site" group: shows the remote site's state (the tree, the
// buttons, the caption and its padlock, the status lines), answers its questions with dialogs,
// and forwards the user's commands to it. The site itself works without any window.
class CRemoteSiteCtrl final : public IRemoteSiteObserver, public IRemoteSiteQuestions {
public:
    // The group's controls in the main window.
    static constexpr int kIdLogon = 1003;
    static constexpr int kIdAddRemote = 1005;
    static constexpr int kIdRemoteTree = 1006;
    static constexpr int kIdSiteGroup = 1055;
    static constexpr int kIdUpload = 1078;
    static constexpr int kIdDownload = 1082;
    // The padlock beside the group's caption while logged on.
    static constexpr int kIdSecurity = 1094;

    static constexpr int kReconnectTimer = 1;
    static constexpr int kReconnectMilliseconds = 2000;
    static constexpr const char* kLogonCaption = "&Logon FTP Server";
    static constexpr const char* kLogoffCaption = "&Logoff FTP Server";

    CRemoteSiteCtrl(IRemoteSiteHost& host, CAppState& app);
    ~CRemoteSiteCtrl() override;
    CRemoteSiteCtrl(const CRemoteSiteCtrl&) = delete;
    CRemoteSiteCtrl& operator=(const CRemoteSiteCtrl&) = delete;

    // The empty tree at the main window's start.
    void OnInitDialog();
    // Logon button: the login dialog, then the logon; or the logoff.
    void OnLogon();
    // "<<<": the selected item's path relative to the document root joins the disallow list.
    void OnAddRemotePath();
    void OnUploadRobots();
    void OnDownloadRobots();
    void OnTimer(int id);

    // The group's buttons follow the site's state and the document.
    void UpdateControls();

    // The site history the uploads keep, with the versions kept per site as the user chose.
    CSiteHistory History() const;
    // The server logged on to (protocol, host and port; no path), nothing while logged off.
    std::optional<CSiteHistory::Site> LoggedOnSite() const;
    // Uploads a kept version to where it was kept from, through the same replace as any upload;
    // the document and its origin stay as they are.
    void Restore(const CSiteHistory::Site& site, std::string bytes);
    // "Remote FTP Site:  <server>" while logged on.
    std::string Caption() const;

    CRemoteSite& Site() { return *m_site; }
    const RemoteSiteState& State() const { return m_site->State(); }
    CRemoteTreeCtrl* Tree() const { return m_tree; }

    // IRemoteSiteObserver
    void StatusLines(const std::vector<std::string>& lines) override;
    void Message(const RemoteMessage& message) override;
    void StateChanged(const RemoteSiteState& state) override;
    void RootShown(const std::string& documentRoot) override;
    void NoConnection() override;
    void Listed(const RemoteListed& listed) override;
    void WalkEnded(const std::vector<std::string>& selectedBelowRoot) override;
    void DocumentRootAccepted(const std::string& name) override;
    void UploadEnded(const UploadResult& result) override;
    void DownloadEnded(const DownloadResult& result) override;

    // IRemoteSiteQuestions
    void AskTrust(const CertificateQuestion& question,
                  Reply<CertificateQuestion::Answer> reply) override;
    void AskUploadLocation(const UploadLocationQuestion& question,
                           Reply<UploadChoice> reply) override;
    void AskDocumentRoot(const std::string& name, Reply<bool> reply) override;
    void AskHostKey(const HostKeyQuestion& question, Reply<HostKeyQuestion::Answer> reply) override;
    void AskPassphrase(const PassphraseQuestion& question,
                       Reply<std::optional<std::string>> reply) override;

private:
    // Where the site history is kept: in the user's data folder.
    static std::string HistoryFolder();
    bool OnListRequested(std::vector<std::string> textsBelowRoot);
    void OnRemoteFileDoubleClicked();
    // The padlock shows how the connection is protected, for as long as the logon lasts.
    void ShowSecurity(const RemoteSiteState& state);

    IRemoteSiteHost& m_host;
    CAppState& m_app;
    CPasswordSeal m_seal;
    CRemoteTreeCtrl* m_tree = nullptr;
    // The document an upload was asked for: its answer goes to that document only.
    unsigned long long m_nUploadDocument = 0;
    // The server text and protocol of the last logon, which name its site in the history.
    FtpLogonInfo m_historyLogon;
    // Declared last, so it goes first: its worker may still report to this object.
    std::unique_ptr<CRemoteSite> m_site;
};
