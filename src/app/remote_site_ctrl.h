#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "remote/ftp_connection_slot.h"
#include "remote/ftp_logon.h"
#include "remote/internet_session.h"
#include "remote/password_seal.h"
#include "remote/remote_tree_ctrl.h"
#include "remote/status_feed.h"
#include "remote/trusted_certificates.h"

class CAppState;
class CVantorDlg;

// The main window's "Remote FTP Site" group: the internet session, the logon worker and the
// reconnect, the remote tree and "<<<", the document-root offer, and the upload and download of
// robots.txt. The main window forwards its buttons and timer here.
class CRemoteSiteCtrl final {
public:
    static constexpr int kReconnectTimer = 1;
    static constexpr int kReconnectMilliseconds = 2000;
    static constexpr const char* kLogonCaption = "&Logon FTP Server";
    static constexpr const char* kLogoffCaption = "&Logoff FTP Server";

    CRemoteSiteCtrl(CVantorDlg& dlg, CAppState& app);
    ~CRemoteSiteCtrl();
    CRemoteSiteCtrl(const CRemoteSiteCtrl&) = delete;
    CRemoteSiteCtrl& operator=(const CRemoteSiteCtrl&) = delete;

    // The session and the empty tree, at the main window's start.
    void OnInitDialog();
    // Logon button: a worker logs on (login dialog, connection, first listing) or off.
    void OnLogon();
    // "<<<": the selected item's path relative to the document root joins the disallow list.
    void OnAddRemotePath();
    void OnUploadRobots();
    void OnDownloadRobots();
    void OnTimer(int id);

    // A line for the status area, from any thread, in the order made.
    void StatusLine(std::string line);

    bool IsLoggedOn() const { return m_logon.IsLoggedOn(); }
    const std::string& Server() const { return m_logon.Info().strServer; }
    bool IsConnectionOpen() const { return m_slot.HasConnection(); }
    bool RobotsFound() const { return m_tree && m_tree->m_bRobotsFound; }
    // The logon worker is running (tests wait for it to end).
    bool IsLogonRunning() const { return m_bLogonRunning.load(); }
    CRemoteTreeCtrl* Tree() const { return m_tree; }
    // Time-outs of the connections opened from now on (tests shorten them).
    void SetTimeouts(const FtpTimeouts& timeouts);

private:
    // Asks the user, on the UI thread, whether to trust a certificate that failed the check.
    CertificateQuestion::Answer AskTrust(const CertificateQuestion& question);
    // Runs fn on the UI thread after the status lines made so far, and waits for it.
    void Ui(const std::function<void()>& fn);
    void ToggleLogon();
    // The tree after a ConnectToServer: the listed document root, or "No Open FTP Connection".
    void ShowConnection(const CFtpLogon::Outcome& outcome);
    void Reconnect();
    void OnCommonRootFound();
    void OfferCommonRoot();
    void OnRemoteFileDoubleClicked();
    void OnListingIdle();
    void EnableFtpControls(bool enable);
    // Whether a transfer may start now: no listing, logon or other transfer is running.
    bool CanTransfer() const;
    // Runs a transfer's work on a worker while the window repaints and shows its status lines.
    void RunTransfer(const std::function<void(CFtpConnection*)>& work);
    void Upload(const std::string& bytes);

    CVantorDlg& m_dlg;
    CAppState& m_app;
    CStatusFeed m_feed;
    CInternetSession m_session;
    CFtpConnectionSlot m_slot;
    CTrustedCertificates m_trusted;
    CFtpLogon m_logon;
    CPasswordSeal m_seal;
    CRemoteTreeCtrl* m_tree = nullptr;
    CRemoteTreeCtrl::Owner m_owner;
    std::thread m_logonThread;
    std::atomic<bool> m_bLogonRunning{false};
    bool m_bReconnectPending = false;
    bool m_bTransferRunning = false;
};
