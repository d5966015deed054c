#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/temp_folder.h"
#include "remote/ftp_logon_info.h"
#include "remote/ftp_timeouts.h"
#include "remote/host_key_trust.h"
#include "remote/remote_site_observer.h"
#include "remote/site_history.h"
#include "remote/trusted_certificates.h"
#include "rules/remote_origin.h"

class IRemoteConnection;
class CSiteEventQueue;
class VantorSettings;

// The site the user is logged on to, without any window: the connection and the logon, the
// document root, the listings, the upload and the download of robots.txt, and the certificates
// trusted. Commands come from the UI thread and are carried out one at a time, in the order
// given, on the site's own worker; what happens is told to the observer and the questions go to
// the question host, both on the UI thread. The UI thread never waits for the worker.
class CRemoteSite final {
public:
    static constexpr const char* kWaitingForListing = "Waiting for the listing to finish...";

    struct Setup {
        // The folder of vroots.dat, the common document-root names.
        std::string programFolder;
        // Keeps the certificates trusted for good; null: none outlives the run.
        VantorSettings* settings = nullptr;
        // The user's own SSH known_hosts (read only) and the program's, which keeps the host keys
        // trusted for good; an empty path is no file.
        std::string userKnownHosts;
        std::string ownKnownHosts;
        // Where a download is put before the window loads it.
        TempFolder temp;
        FtpTimeouts timeouts = {};
        std::string agent = "Vantor SE";
        // The site history: an upload keeps the live file it replaces and the file it sends
        // there. Empty: nothing is kept.
        std::string historyFolder = {};
    };

    CRemoteSite(Setup setup, IRemoteSiteObserver& observer, IRemoteSiteQuestions& questions);
    // Ends what runs at once: a question still open is taken as No, and a connection waiting for
    // the server is dropped without waiting longer.
    ~CRemoteSite();
    CRemoteSite(const CRemoteSite&) = delete;
    CRemoteSite& operator=(const CRemoteSite&) = delete;

    // ---- Commands, from the UI thread. A command given while a listing runs waits for it, and
    // the status area says so.

    // Logs on with the settings confirmed in the login dialog, lists the document root and walks
    // down its own path.
    void Logon(const FtpLogonInfo& info);
    void Logoff();
    // The same server and login again with the document root accepted meanwhile; the logged-on
    // state stays as it was.
    void Reconnect();
    // Lists the item with these texts below the root (none: the root).
    void List(std::vector<std::string> textsBelowRoot);
    // Sends bytes as robots.txt to where origin says (the document root when it says nothing),
    // asking where when that directory is not the document root.
    void Upload(std::string bytes, RemoteOrigin origin);
    // Fetches the file name from the directory listed last.
    void Download(std::string name);

    // Whether listings put directories first; read when a command is given.
    void SetSortedListings(bool sorted) { m_bSorted = sorted; }
    // The time-outs of the connections opened from now on.
    void SetTimeouts(const FtpTimeouts& timeouts) { m_timeouts = timeouts; }
    // The versions the site history keeps per site, for the uploads given from now on.
    void SetHistoryLimit(int limit) { m_historyLimit = limit; }
    // A status line from the UI thread, shown after every line the worker made before it.
    void StatusLine(std::string line);

    // The site as last told to the observer.
    const RemoteSiteState& State() const { return m_state; }

private:
    struct Job {
        RemoteTask task = RemoteTask::kListing;
        FtpLogonInfo logon;
        FtpTimeouts timeouts;
        bool sorted = true;
        std::vector<std::string> texts;
        std::string bytes;
        RemoteOrigin origin;
        std::string name;
        int historyLimit = 0;
    };
    class Question;

    // UI thread.
    void Enqueue(Job job);
    void JobEnded(RemoteTask task);
    void Publish();

    // Worker.
    void Work();
    void Run(Job& job);
    void DoLogon(const Job& job);
    void DoLogoff();
    void DoReconnect(const Job& job);
    void DoList(const Job& job);
    void DoUpload(const Job& job);
    void DoDownload(const Job& job);
    // Keeps the live file at path in the site history before an upload replaces it; the status
    // area says when it cannot.
    void KeepLiveFile(const Job& job, const std::string& path);
    // Keeps the bytes an upload sent to path; the status area names the version kept.
    void KeepUploadedFile(const Job& job, const std::string& path);
    // Connects with the logon settings, shows the root and walks down its path; false when no
    // connection could be opened.
    bool ConnectAndShow(const Job& job);
    // Lists the item and tells the tree; offers a document-root name the listing met. True when
    // the user accepted one (the tree waits for the reconnect then).
    bool ListItem(const std::vector<std::string>& texts, bool expand, bool sorted);
    bool OfferDocumentRoot(const std::string& name);
    void CloseConnection();
    // Sends the worker's view of the logon to the UI thread.
    void PublishFromWorker();
    // Asks the question host on the UI thread and waits for the answer; ifCancelled when the
    // site is closing.
    template <class Answer, class AskFn>
    Answer Ask(AskFn ask, Answer ifCancelled);
    void Status(std::string line);
    void Tell(std::function<void(IRemoteSiteObserver&)> event);

    IRemoteSiteObserver& m_observer;
    IRemoteSiteQuestions& m_questions;
    std::shared_ptr<CSiteEventQueue> m_events;

    // UI thread only.
    RemoteSiteState m_state;
    bool m_bSorted = true;
    FtpTimeouts m_timeouts;
    int m_historyLimit = CSiteHistory::kDefaultLimit;

    // Shared with the worker.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_bStopping = false;
    std::shared_ptr<Question> m_question;
    std::atomic<bool> m_cancel{false};

    // Worker only.
    Setup m_setup;
    CTrustedCertificates m_trusted;
    CHostKeyTrust m_hostKeys;
    std::unique_ptr<IRemoteConnection> m_connection;
    FtpLogonInfo m_logon;
    std::string m_strDocRoot;
    bool m_bLoggedOn = false;
    bool m_bCheckCommonRoots = false;
    bool m_bRobotsFound = false;
    // The listing told last, which the walk down the document root's path looks in.
    RemoteListing m_lastListing;

    std::thread m_worker;
};
