/*
 * Runs every operation on the server on one worker thread while the UI thread only queues work.
 * Each command builds a Job, counts it in m_state.pending, pushes it onto m_jobs under m_mutex and
 * wakes the worker; Work takes jobs one at a time, runs them, and sends JobEnded back through the
 * event queue, which carries status lines and observer calls in the order the worker made them.
 * When the worker needs the user, Ask blocks it on a Question until the answer comes back or the
 * destructor cancels it. The worker never writes m_state itself: PublishFromWorker sends a
 * snapshot of its own fields through the event queue, where it replaces m_state.
 */
#include "remote/remote_site.h"

#include <cstdio>
#include <optional>

#include "platform/atomic_file.h"
#include "platform/strings.h"
#include "remote/ftp_connection.h"
#include "remote/internet_session.h"
#include "remote/remote_failure.h"
#include "remote/remote_lister.h"
#include "remote/remote_tree_rules.h"
#include "remote/robots_transfer.h"
#include "remote/site_event_queue.h"
#include "remote/site_logon.h"

std::string RemoteSecurity::Description() const {
    // For example protocol "FTP" gives "FTP, not encrypted"; encrypted with tlsVersion "TLS 1.3"
    // and plain transfers gives "FTP over TLS 1.3 (transfers not encrypted)".
    if (!IsEncrypted()) return protocol + ", not encrypted";
    std::string text = protocol + " over " + tlsVersion;
    if (!transfersEncrypted) text += " (transfers not encrypted)";
    return text;
}

bool RemoteSiteState::IsIdle() const {
    // Idle only when the count of every task kind is zero.
    for (int count : pending)
        if (count > 0) return false;
    return true;
}

// A question on its way to the UI thread and back: the worker waits for the answer, which the
// window gives (at once or later), or which the site's end gives as No.
class CRemoteSite::Question final {
public:
    // Wakes Wait with m_bDone still false, and every later Answer is ignored.
    void Cancel() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bCancelled = true;
        m_answered.notify_all();
    }
    // store runs under the lock and only for the first answer, so the answer is written once and
    // before Wait can see m_bDone.
    void Answer(std::function<void()> store) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bDone || m_bCancelled) return;
        store();
        m_bDone = true;
        m_answered.notify_all();
    }
    // False when the site was closed first.
    bool Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_answered.wait(lock, [this] { return m_bDone || m_bCancelled; });
        return m_bDone;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_answered;
    bool m_bDone = false;
    bool m_bCancelled = false;
};

// The worker thread starts in the body, after every member is initialized, since Work uses them
// all.
CRemoteSite::CRemoteSite(Setup setup, IRemoteSiteObserver& observer,
                         IRemoteSiteQuestions& questions)
    : m_observer(observer),
      m_questions(questions),
      m_events(std::make_shared<CSiteEventQueue>(
          [this](const std::vector<std::string>& lines) { m_observer.StatusLines(lines); })),
      m_timeouts(setup.timeouts),
      m_setup(std::move(setup)),
      m_trusted(m_setup.settings),
      m_hostKeys(m_setup.userKnownHosts, m_setup.ownKnownHosts) {
    m_worker = std::thread([this] { Work(); });
}

CRemoteSite::~CRemoteSite() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStopping = true;
        m_jobs.clear();
        m_cancel = true;
        if (m_question) m_question->Cancel();
    }
    m_wake.notify_all();
    // The worker is joined before the event queue is closed, so it has finished all its pushes by
    // then.
    m_worker.join();
    m_events->Close();
}

// ---- Commands (UI thread)

void CRemoteSite::Logon(const FtpLogonInfo& info) {
    Job job;
    job.task = RemoteTask::kLogon;
    job.logon = info;
    Enqueue(std::move(job));
}

void CRemoteSite::Logoff() {
    Job job;
    job.task = RemoteTask::kLogoff;
    Enqueue(std::move(job));
}

void CRemoteSite::Reconnect() {
    Job job;
    job.task = RemoteTask::kReconnect;
    Enqueue(std::move(job));
}

void CRemoteSite::List(std::vector<std::string> textsBelowRoot) {
    Job job;
    job.task = RemoteTask::kListing;
    job.texts = std::move(textsBelowRoot);
    Enqueue(std::move(job));
}

void CRemoteSite::Upload(std::string bytes, RemoteOrigin origin) {
    Job job;
    job.task = RemoteTask::kUpload;
    job.bytes = std::move(bytes);
    job.origin = std::move(origin);
    // The history limit in force when the upload is queued is the one the job uses.
    job.historyLimit = m_historyLimit;
    Enqueue(std::move(job));
}

void CRemoteSite::Download(std::string name) {
    Job job;
    job.task = RemoteTask::kDownload;
    job.name = std::move(name);
    Enqueue(std::move(job));
}

void CRemoteSite::StatusLine(std::string line) {
    m_events->PushLine(std::move(line));
}

void CRemoteSite::Enqueue(Job job) {
    // Sorting and timeouts are copied when the job is queued, so a later change affects only later
    // jobs.
    job.sorted = m_bSorted;
    job.timeouts = m_timeouts;
    // A task queued while a listing is still pending is told to wait for that listing.
    if (job.task != RemoteTask::kListing && m_state.IsPending(RemoteTask::kListing))
        StatusLine(kWaitingForListing);
    // The count goes up before the worker can see the job, so the JobEnded that lowers it always
    // comes after.
    ++m_state.pending[static_cast<size_t>(job.task)];
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
    Publish();
}

void CRemoteSite::JobEnded(RemoteTask task) {
    --m_state.pending[static_cast<size_t>(task)];
    Publish();
}

void CRemoteSite::Publish() {
    m_observer.StateChanged(m_state);
}

// ---- The worker

void CRemoteSite::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Stopping wins over waiting jobs; the destructor has cleared them anyway.
            m_wake.wait(lock, [this] { return m_bStopping || !m_jobs.empty(); });
            if (m_bStopping) break;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        Run(job);
        // JobEnded goes through the event queue, after every event the job itself pushed.
        Tell([this, task = job.task](IRemoteSiteObserver&) { JobEnded(task); });
    }
    // The program is closing: the cancel flag drops the connection without a word.
    m_connection.reset();
}

void CRemoteSite::Run(Job& job) {
    switch (job.task) {
        case RemoteTask::kLogon:
            DoLogon(job);
            break;
        case RemoteTask::kLogoff:
            DoLogoff();
            break;
        case RemoteTask::kReconnect:
            DoReconnect(job);
            break;
        case RemoteTask::kListing:
            DoList(job);
            break;
        case RemoteTask::kUpload:
            DoUpload(job);
            break;
        case RemoteTask::kDownload:
            DoDownload(job);
            break;
    }
}

void CRemoteSite::Status(std::string line) {
    m_events->PushLine(std::move(line));
}

// The event is wrapped so that it runs with m_observer when the queue delivers it, in order with
// the status lines.
void CRemoteSite::Tell(std::function<void(IRemoteSiteObserver&)> event) {
    m_events->Push([this, event = std::move(event)] { event(m_observer); });
}

void CRemoteSite::PublishFromWorker() {
    RemoteSiteState seen;
    seen.loggedOn = m_bLoggedOn;
    // connected says only that a connection object exists, whatever its state.
    seen.connected = m_connection != nullptr;
    seen.server = m_logon.strServer;
    seen.robotsFound = m_bRobotsFound;
    if (m_connection) {
        seen.security.protocol = m_connection->Protocol();
        seen.security.tlsVersion = m_connection->Encryption();
        seen.security.transfersEncrypted = m_connection->EncryptsTransfers();
    }
    // The snapshot carries no pending counts; the closure keeps those counted for the UI and
    // replaces everything else.
    Tell([this, seen](IRemoteSiteObserver&) {
        const auto pending = m_state.pending;
        m_state = seen;
        m_state.pending = pending;
        Publish();
    });
}

template <class Answer, class AskFn>
Answer CRemoteSite::Ask(AskFn ask, Answer ifCancelled) {
    // Registering the question under the lock lets the destructor cancel it; once stopping,
    // nothing is asked and ifCancelled is returned.
    auto question = std::make_shared<Question>();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bStopping) return ifCancelled;
        m_question = question;
    }
    // The question and the answer are shared with the reply callback, so a reply that comes after
    // Ask has returned still finds them alive and is ignored.
    auto answer = std::make_shared<Answer>(ifCancelled);
    m_events->Push([this, ask, question, answer] {
        ask(m_questions, [question, answer](Answer given) {
            // given is captured by reference; this is sound because Answer runs store before it
            // returns.
            question->Answer([&] { *answer = std::move(given); });
        });
    });
    const bool answered = question->Wait();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_question.reset();
    }
    // A cancelled question gives ifCancelled even if a reply was stored meanwhile.
    return answered ? *answer : ifCancelled;
}

void CRemoteSite::CloseConnection() {
    if (m_connection) m_connection->Close();
    m_connection.reset();
}

// ---- Logon, logoff and reconnect

bool CRemoteSite::ConnectAndShow(const Job& job) {
    // Any earlier connection is closed and the robots flag cleared before a new logon, so a failed
    // logon leaves the site disconnected.
    CloseConnection();
    m_bRobotsFound = false;
    const CInternetSession session(m_setup.agent, job.timeouts);
    CSiteLogon::Events events;
    events.statusLine = [this](const std::string& line) { Status(line); };
    events.message = [this](const std::string& text) {
        Tell([text](IRemoteSiteObserver& observer) { observer.Message({text}); });
    };
    // Each question from the logon blocks the worker until the user answers; when the site closes
    // first, the answer is the default-constructed one, or no passphrase.
    events.trustCertificate = [this](const CertificateQuestion& question) {
        return Ask<CertificateQuestion::Answer>(
            [question](IRemoteSiteQuestions& host,
                       IRemoteSiteQuestions::Reply<CertificateQuestion::Answer> reply) {
                host.AskTrust(question, std::move(reply));
            },
            CertificateQuestion::Answer{});
    };
    events.trustHostKey = [this](const HostKeyQuestion& question) {
        return Ask<HostKeyQuestion::Answer>(
            [question](IRemoteSiteQuestions& host,
                       IRemoteSiteQuestions::Reply<HostKeyQuestion::Answer> reply) {
                host.AskHostKey(question, std::move(reply));
            },
            HostKeyQuestion::Answer{});
    };
    events.passphrase = [this](const PassphraseQuestion& question) {
        return Ask<std::optional<std::string>>(
            [question](IRemoteSiteQuestions& host,
                       IRemoteSiteQuestions::Reply<std::optional<std::string>> reply) {
                host.AskPassphrase(question, std::move(reply));
            },
            std::nullopt);
    };
    // The pointer to m_cancel lets the destructor end a logon that is still running.
    CSiteLogon logon(session, m_trusted, m_hostKeys, std::move(events), &m_cancel);
    CSiteLogon::Outcome outcome = logon.Connect(m_logon);
    // A failed logon publishes the disconnected state and tells the observer; DoLogon then keeps
    // m_bLoggedOn false.
    if (!outcome.Connected()) {
        PublishFromWorker();
        Tell([](IRemoteSiteObserver& observer) { observer.NoConnection(); });
        return false;
    }
    m_connection = std::move(outcome.connection);
    m_strDocRoot = NormalizeDocumentRoot(outcome.documentRoot);
    PublishFromWorker();
    Tell([root = m_strDocRoot](IRemoteSiteObserver& observer) { observer.RootShown(root); });
    Status("Preparing FTP find connection to server.");
    // True means the user took a common document root offered during the root listing; the logon
    // stops there and the walk below is skipped.
    if (ListItem({}, true, job.sorted)) return true;

    // Down the document root's own path from the root item: each component found among the
    // children is listed in turn while it is a directory; a file ends the walk, selected.
    std::vector<std::string> texts;
    const std::vector<std::string> components = DocumentRootComponents(m_strDocRoot);
    RemoteListing shown = m_lastListing;
    for (const std::string& component : components) {
        const RemoteListing::Child* found = nullptr;
        // When several children match, the last one is used.
        for (const RemoteListing::Child& child : shown.children)
            if (child.name == component) found = &child;
        if (!found) break;
        texts.push_back(component);
        if (!found->isDirectory) {
            Tell([texts](IRemoteSiteObserver& observer) { observer.WalkEnded(texts); });
            break;
        }
        // Each component is listed expanded; an accepted document root ends the walk, and
        // m_lastListing then holds the listing just made.
        if (ListItem(texts, true, job.sorted)) break;
        shown = m_lastListing;
    }
    return true;
}

void CRemoteSite::DoLogon(const Job& job) {
    m_logon = job.logon;
    m_bCheckCommonRoots = job.logon.bCheckCommonRoots;
    // Cleared before connecting so that snapshots published during the logon show the site logged
    // off.
    m_bLoggedOn = false;
    m_bLoggedOn = ConnectAndShow(job);
    PublishFromWorker();
}

void CRemoteSite::DoLogoff() {
    // The protocol is read before the connection is closed, for the closing line; with no
    // connection it says "FTP".
    const std::string protocol = m_connection ? m_connection->Protocol() : std::string("FTP");
    m_bLoggedOn = false;
    m_bRobotsFound = false;
    CloseConnection();
    PublishFromWorker();
    Tell([](IRemoteSiteObserver& observer) { observer.NoConnection(); });
    Status("Disconnected from " + protocol + " Server");
}

void CRemoteSite::DoReconnect(const Job& job) {
    Status("Connecting to FTP server with a new document root...");
    // Uses m_logon as it stands, so a document root accepted by OfferDocumentRoot takes effect;
    // the result is not stored and m_bLoggedOn keeps its value.
    ConnectAndShow(job);
    PublishFromWorker();
}

// ---- Listings and the document-root offer

bool CRemoteSite::ListItem(const std::vector<std::string>& texts, bool expand, bool sorted) {
    // Without a connection, the listing is the "::Empty::" placeholder alone, with failed left
    // unset.
    const CRemoteLister lister(m_setup.programFolder,
                               [this](const std::string& line) { Status(line); });
    RemoteListed listed;
    listed.textsBelowRoot = texts;
    listed.expand = expand;
    if (m_connection) {
        const bool isRoot = texts.empty();
        const std::string path =
            isRoot ? RootItemText(m_strDocRoot) : RemotePathOf(texts, m_strDocRoot);
        listed.listing = lister.ListDirectory(*m_connection, path, isRoot, m_strDocRoot,
                                              {sorted, m_bCheckCommonRoots});
    } else {
        Status(CRemoteLister::kNoFiles);
        listed.listing.empty = true;
        listed.listing.children.push_back({CRemoteLister::kEmptyItem, kPictureRobot, false});
    }
    // The robots flag and m_lastListing follow the latest listing; ConnectAndShow's walk reads
    // m_lastListing right after each call.
    m_bRobotsFound = listed.listing.robotsFound;
    m_lastListing = listed.listing;
    PublishFromWorker();
    const std::string commonRoot = listed.listing.commonRootName;
    Tell([listed = std::move(listed)](IRemoteSiteObserver& observer) { observer.Listed(listed); });
    // Since OfferDocumentRoot clears m_bCheckCommonRoots, at most one offer is made per logon;
    // DoLogon sets the flag again from the logon info.
    if (!m_bCheckCommonRoots || commonRoot.empty()) return false;
    return OfferDocumentRoot(commonRoot);
}

bool CRemoteSite::OfferDocumentRoot(const std::string& name) {
    // Offered once a logon: the flag goes before the question is asked.
    m_bCheckCommonRoots = false;
    // A closed site answers No.
    const bool accepted = Ask<bool>(
        [name](IRemoteSiteQuestions& host, IRemoteSiteQuestions::Reply<bool> reply) {
            host.AskDocumentRoot(name, std::move(reply));
        },
        false);
    if (!accepted) return false;
    // The name stands for this logon only; the saved site keeps its root option.
    m_logon.strRootSetting = name;
    Status("Resetting Connection with FTP Server...");
    Tell([name](IRemoteSiteObserver& observer) { observer.DocumentRootAccepted(name); });
    return true;
}

void CRemoteSite::DoList(const Job& job) {
    ListItem(job.texts, false, job.sorted);
}

// ---- Upload and download

void CRemoteSite::DoUpload(const Job& job) {
    UploadResult result;
    // origin is the one sent back in the result; job.origin only supplies its name and directory.
    RemoteOrigin& origin = result.origin;
    origin.fileName = CRobotsTransfer::RemoteFileName(job.origin.fileName);
    std::string directory = Trim(job.origin.directory);
    // With no directory given, the server's current directory stands in; when that too is unknown,
    // the document root is used below.
    if (directory.empty() && m_connection) {
        if (const Result<std::string> current = m_connection->GetCurrentDirectory(); current)
            directory = *current;
    }
    origin.directory = directory;
    // Only a directory that differs from the document root, compared in its comparable form, makes
    // the user choose; keeping the directory leaves origin.directory as it is.
    if (!directory.empty() && directory != CRobotsTransfer::ComparableRoot(m_strDocRoot)) {
        const UploadChoice choice = Ask<UploadChoice>(
            [question = UploadLocationQuestion{m_strDocRoot, directory}](
                IRemoteSiteQuestions& host, IRemoteSiteQuestions::Reply<UploadChoice> reply) {
                host.AskUploadLocation(question, std::move(reply));
            },
            UploadChoice::kCancelled);
        if (choice == UploadChoice::kCancelled) {
            result.outcome = UploadResult::Outcome::kCancelled;
            Tell([result](IRemoteSiteObserver& observer) { observer.UploadEnded(result); });
            return;
        }
        if (choice == UploadChoice::kToDocumentRoot) origin.directory = m_strDocRoot;
    } else {
        origin.directory = m_strDocRoot;
    }
    const std::string& name = origin.fileName;
    const std::string remoteDirectory = CRobotsTransfer::RootDirectory(origin.directory);
    // For example remote directory "/" gives "/robots.txt", and "/www" gives "/www/robots.txt".
    const std::string remotePath =
        remoteDirectory + (remoteDirectory.ends_with('/') ? "" : "/") + name;
    // The file on the site is kept in the history before it is overwritten.
    if (m_connection) KeepLiveFile(job, remotePath);
    Status("Creating/Updating " + name + " in " + origin.directory);
    ::Status sent = ::Status::Failure(IRemoteConnection::kClosed, "The FTP connection is closed.");
    if (m_connection)
        sent = CRobotsTransfer::Upload(*m_connection, job.bytes, remoteDirectory, name,
                                       [this](const std::string& line) { Status(line); });
    if (sent) {
        Status("Done. " + name + " uploaded to " + origin.directory + ".");
        KeepUploadedFile(job, remotePath);
        result.outcome = UploadResult::Outcome::kSent;
    } else if (sent.code() != IRemoteConnection::kCancelled) {
        Status("ERROR: " + RemoteFailure::OneLine(sent, RemoteFailure::Operation::kUpload));
        result.message = CRobotsTransfer::UploadFailedMessage(
            name, origin.directory,
            RemoteFailure::Explain(sent, RemoteFailure::Operation::kUpload));
    }
    Tell([result](IRemoteSiteObserver& observer) { observer.UploadEnded(result); });
}

void CRemoteSite::KeepLiveFile(const Job& job, const std::string& path) {
    // Nothing is kept without a history folder or a site the history can name.
    if (m_setup.historyFolder.empty()) return;
    const std::optional<CSiteHistory::Site> site = HistorySiteOf(m_logon, path);
    if (!site) return;
    const std::string temporary = m_setup.temp.CreateFile("bot");
    if (temporary.empty()) {
        Status("No live robots.txt was kept before the upload: no temporary file can be made in " +
               m_setup.temp.Path() + ".");
        return;
    }
    ::Status fetched = m_connection->GetFile(path, temporary, CRobotsTransfer::kMaxDownloadBytes);
    std::string bytes;
    if (fetched && !ReadWholeFile(temporary, bytes))
        fetched =
            ::Status::Failure(IRemoteConnection::kLocalFile, "The downloaded file cannot be read.");
    // The temporary file is removed whether or not the fetch worked; only bytes are kept.
    std::remove(temporary.c_str());
    if (!fetched) {
        // Most often there is no live file yet; the upload goes on either way.
        if (fetched.code() != IRemoteConnection::kCancelled)
            Status("No live robots.txt was kept before the upload: " +
                   RemoteFailure::OneLine(fetched, RemoteFailure::Operation::kDownload));
        return;
    }
    const Result<CSiteHistory::Version> kept =
        CSiteHistory(m_setup.historyFolder, job.historyLimit)
            .Keep(*site, CSiteHistory::Kind::kLiveBeforeUpload, bytes, CSiteHistory::NowMs());
    if (!kept)
        Status("The live robots.txt could not be kept in the site history: " +
               kept.status().text());
}

// Called only after a successful upload, so the history gets the bytes that were sent, not a copy
// fetched back.
void CRemoteSite::KeepUploadedFile(const Job& job, const std::string& path) {
    if (m_setup.historyFolder.empty()) return;
    const std::optional<CSiteHistory::Site> site = HistorySiteOf(m_logon, path);
    if (!site) return;
    const Result<CSiteHistory::Version> kept =
        CSiteHistory(m_setup.historyFolder, job.historyLimit)
            .Keep(*site, CSiteHistory::Kind::kUploaded, job.bytes, CSiteHistory::NowMs());
    if (kept)
        Status(CSiteHistory::KeptLine(*kept));
    else
        Status("The uploaded robots.txt could not be kept in the site history: " +
               kept.status().text());
}

void CRemoteSite::DoDownload(const Job& job) {
    DownloadResult result;
    // A Status named fetched starts as kClosed, so with no connection the download fails with that
    // code.
    const std::string temporary = m_setup.temp.CreateFile("bot");
    ::Status fetched =
        ::Status::Failure(IRemoteConnection::kClosed, "The FTP connection is closed.");
    if (temporary.empty()) {
        fetched = ::Status::Failure(IRemoteConnection::kLocalFile,
                                    "No temporary file can be made in " + m_setup.temp.Path());
    } else if (m_connection) {
        const Result<std::string> current = m_connection->GetCurrentDirectory();
        const std::string directory =
            CRobotsTransfer::DownloadDirectory(current ? *current : std::string("/"), m_strDocRoot);
        Status("Downloading " + directory + job.name);
        result.origin = {directory, job.name};
        fetched = m_connection->GetFile(directory + job.name, temporary,
                                        CRobotsTransfer::kMaxDownloadBytes);
    }
    // This line is shown whether the fetch worked or not.
    Status("Download Complete.");
    std::string bytes;
    if (fetched && !ReadWholeFile(temporary, bytes))
        fetched =
            ::Status::Failure(IRemoteConnection::kLocalFile, "The downloaded file cannot be read.");
    if (fetched) {
        // A fetched file can still be refused by its content, and is then not handed on.
        if (const std::string refusal = CRobotsTransfer::RefusalOf(bytes); !refusal.empty()) {
            result.outcome = DownloadResult::Outcome::kRefused;
            result.message = CRobotsTransfer::RefusedMessage(refusal);
        } else {
            result.outcome = DownloadResult::Outcome::kFetched;
            result.localPath = temporary;
            result.size = bytes.size();
        }
    } else if (fetched.code() != IRemoteConnection::kCancelled) {
        result.message = CRobotsTransfer::DownloadFailedMessage(fetched);
    }
    // Only a fetched file's temporary copy survives, as result.localPath for the observer; in
    // every other case it is removed here.
    if (result.outcome != DownloadResult::Outcome::kFetched && !temporary.empty())
        std::remove(temporary.c_str());
    Tell([result](IRemoteSiteObserver& observer) { observer.DownloadEnded(result); });
}
