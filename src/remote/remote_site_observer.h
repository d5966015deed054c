#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/prompter.h"
#include "remote/certificate_question.h"
#include "remote/host_key_question.h"
#include "remote/remote_listing.h"
#include "rules/remote_origin.h"

// What the remote site does on its worker, one at a time in the order asked.
enum class RemoteTask { kLogon, kLogoff, kReconnect, kListing, kUpload, kDownload };
inline constexpr size_t kRemoteTaskCount = 6;

// How the open connection is protected, as the window shows it beside the site's caption.
struct RemoteSecurity {
    // The protocol the user logged on with ("FTP").
    std::string protocol = "FTP";
    // "TLS 1.3" when the control connection is encrypted; empty when it is plain.
    std::string tlsVersion;
    // The data connections are encrypted too.
    bool transfersEncrypted = false;

    bool IsEncrypted() const { return !tlsVersion.empty(); }
    // "FTP over TLS 1.3", "FTP over TLS 1.3 (transfers not encrypted)", "FTP, not encrypted".
    std::string Description() const;
};

// The site as the window shows it.
struct RemoteSiteState {
    // A logon produced a connection; stays set through a reconnect, also one that fails.
    bool loggedOn = false;
    // A connection is open.
    bool connected = false;
    // The server text of the logon, as confirmed in the login dialog.
    std::string server;
    // The protection of the open connection.
    RemoteSecurity security;
    // The last listing met a file named robots.txt (any letter case).
    bool robotsFound = false;
    // How many commands of each task are queued or running.
    std::array<int, kRemoteTaskCount> pending{};

    bool IsPending(RemoteTask task) const { return pending[static_cast<size_t>(task)] > 0; }
    // A logon, logoff or reconnect is queued or running.
    bool IsLoggingOn() const {
        return IsPending(RemoteTask::kLogon) || IsPending(RemoteTask::kLogoff) ||
               IsPending(RemoteTask::kReconnect);
    }
    bool IsTransferring() const {
        return IsPending(RemoteTask::kUpload) || IsPending(RemoteTask::kDownload);
    }
    bool IsIdle() const;
};

// A message box the site's own failures are told in.
struct RemoteMessage {
    std::string text;
    std::string title = "Vantor";
    MbIcon icon = MbIcon::Exclamation;
};

// A listing for the tree: which item (the texts of the item and its ancestors below the root,
// top first; none for the root item) and what to put under it.
struct RemoteListed {
    std::vector<std::string> textsBelowRoot;
    RemoteListing listing;
    // The walk down the document root's path: the item is expanded, as the user would.
    bool expand = false;
};

// The end of an upload.
struct UploadResult {
    enum class Outcome { kSent, kCancelled, kFailed };
    Outcome outcome = Outcome::kFailed;
    // Where the file went, or would have gone: the next upload goes there again.
    RemoteOrigin origin;
    // For a failure: the message for the user (plain words, the server's own reply after them).
    std::string message;
};

// The end of a download.
struct DownloadResult {
    enum class Outcome { kFetched, kRefused, kFailed };
    Outcome outcome = Outcome::kFailed;
    // Where the file came from.
    RemoteOrigin origin;
    // The fetched file in the temporary folder (kFetched): the window loads and removes it.
    std::string localPath;
    // The file's size in bytes (kFetched).
    unsigned long long size = 0;
    // For a refusal or a failure: the message for the user.
    std::string message;
};

// What the user is asked when an upload's directory is not the document root.
struct UploadLocationQuestion {
    std::string documentRoot;
    std::string currentDirectory;
};
enum class UploadChoice { kCancelled = 0, kToDocumentRoot = 1, kToCurrentDirectory = 2 };

// What the remote site tells the window that shows it. Every call comes on the UI thread, in the
// order the site made them.
class IRemoteSiteObserver {
public:
    virtual ~IRemoteSiteObserver() = default;

    // Lines for the status area, in the order made (a line may hold a CR LF of its own).
    virtual void StatusLines(const std::vector<std::string>& lines) = 0;
    // A message box for the user.
    virtual void Message(const RemoteMessage& message) = 0;
    // The logon, the connection or the commands queued and running changed.
    virtual void StateChanged(const RemoteSiteState& state) = 0;

    // A new connection shows its document root as the tree's root; its listing follows.
    virtual void RootShown(const std::string& documentRoot) = 0;
    // There is no connection (a logon failed, or the user logged off).
    virtual void NoConnection() = 0;
    // A directory was listed.
    virtual void Listed(const RemoteListed& listed) = 0;
    // The walk down the document root's own path ended on a file, which is shown selected.
    virtual void WalkEnded(const std::vector<std::string>& selectedBelowRoot) = 0;
    // The user made a name found in a listing the document root: the tree stays empty until the
    // window's reconnect timer asks for the reconnect.
    virtual void DocumentRootAccepted(const std::string& name) = 0;

    virtual void UploadEnded(const UploadResult& result) = 0;
    virtual void DownloadEnded(const DownloadResult& result) = 0;
};

// The questions the remote site asks in the middle of an operation, which the window answers.
// Each comes on the UI thread; the window calls reply once, at once or later, on the UI thread,
// while the site's worker waits for it.
class IRemoteSiteQuestions {
public:
    template <class Answer>
    using Reply = std::function<void(Answer)>;

    virtual ~IRemoteSiteQuestions() = default;

    // Whether to trust a server certificate that failed the check.
    virtual void AskTrust(const CertificateQuestion& question,
                          Reply<CertificateQuestion::Answer> reply) = 0;
    // Where an upload goes when its directory is not the document root.
    virtual void AskUploadLocation(const UploadLocationQuestion& question,
                                   Reply<UploadChoice> reply) = 0;
    // Whether the name found in a listing becomes the document root.
    virtual void AskDocumentRoot(const std::string& name, Reply<bool> reply) = 0;
    // Whether to trust an SFTP server's host key that is not known yet.
    virtual void AskHostKey(const HostKeyQuestion& question,
                            Reply<HostKeyQuestion::Answer> reply) = 0;
    // The passphrase of a private key to log on with; nothing when the user cancels.
    virtual void AskPassphrase(const PassphraseQuestion& question,
                               Reply<std::optional<std::string>> reply) = 0;
};
