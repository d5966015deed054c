#include "remote/robots_transfer.h"

#include <curl/curl.h>

#include <random>

#include "platform/strings.h"
#include "remote/remote_failure.h"
#include "rules/robots_writer.h"

std::string CRobotsTransfer::UploadBytes(std::string_view commentBlock,
                                         std::string_view generated) {
    std::string bytes = CRobotsWriter::ToFileText(commentBlock);
    CRobotsWriter::AppendFileText(bytes, generated);
    CRobotsWriter::AppendFileText(bytes, kTrailer);
    return bytes;
}

std::string CRobotsTransfer::RemoteFileName(std::string_view stored) {
    std::string name = Trim(stored);
    return name.empty() ? std::string(kDefaultName) : name;
}

std::string CRobotsTransfer::ComparableRoot(std::string_view documentRoot) {
    std::string root(documentRoot);
    if (root.empty() || root.back() != '/') root += '/';
    return root;
}

std::string CRobotsTransfer::DownloadDirectory(std::string_view currentDirectory,
                                               std::string_view documentRoot) {
    std::string directory(currentDirectory == "/" ? documentRoot : currentDirectory);
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory;
}

std::string CRobotsTransfer::RootDirectory(std::string_view documentRoot) {
    return documentRoot.empty() ? std::string("/") : std::string(documentRoot);
}

namespace {

// A name beside the live file that no other upload picks at the same moment; kind tells the new
// text ("vnt") from the old file moved aside ("old").
std::string TemporaryNameFor(const std::string& name, const char* kind) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string suffix;
    for (int i = 0; i < 8; ++i) suffix += kLetters[random() % (sizeof kLetters - 1)];
    return "." + name + "." + kind + "-" + suffix;
}

// The server answered a rename with a refusal (rather than not at all).
bool RenameRefused(const Status& renamed) {
    return renamed.code() == CURLE_QUOTE_ERROR;
}

}  // namespace

Status CRobotsTransfer::Upload(IRemoteConnection& connection, std::string_view bytes,
                               const std::string& directory, const std::string& name,
                               const StatusLine& status) {
    const auto report = [&status](const std::string& line) {
        if (status) status(line);
    };
    // An upload that the server broke off over TLS 1.3 is sent once more over TLS 1.2.
    const auto put = [&](const std::string& target) {
        Status sent = connection.PutBytes(bytes, target);
        if (!sent && connection.FallBackToTls12(sent)) {
            report("The server broke off the upload over TLS 1.3 (" + sent.text() +
                   "); sending it again over TLS 1.2.");
            sent = connection.PutBytes(bytes, target);
        }
        return sent;
    };
    if (Status changed = connection.SetCurrentDirectory(directory); !changed) return changed;
    const std::string temporary = TemporaryNameFor(name, "vnt");
    if (Status sent = put(temporary); !sent) {
        // What the server kept of a broken transfer goes; a dead connection keeps it, unseen.
        (void)connection.DeleteFile(temporary);
        return sent;
    }
    Status renamed = connection.Rename(temporary, name);
    if (renamed) return renamed;
    if (!RenameRefused(renamed)) {
        // No answer from the server: the live file is left as it was.
        (void)connection.DeleteFile(temporary);
        return renamed;
    }
    // Many servers (SFTP ones among them) rename only onto a free name: the live file moves
    // aside, the new one takes its name, and the old one goes. Crawlers find no robots.txt only
    // between the two renames, for one reply of the server.
    const std::string old = TemporaryNameFor(name, "old");
    const Status movedAside = connection.Rename(name, old);
    if (movedAside) {
        if (Status replaced = connection.Rename(temporary, name); !replaced) {
            // The old file goes back, so the site keeps a robots.txt.
            (void)connection.Rename(old, name);
            (void)connection.DeleteFile(temporary);
            return replaced;
        }
        report("The server would not rename over " + name + ": the old file was moved aside " +
               "for a moment.");
        if (Status deleted = connection.DeleteFile(old); !deleted)
            report("The old file stays on the server as " + old + ": " + deleted.text());
        return {};
    }
    if (!RenameRefused(movedAside)) {
        (void)connection.DeleteFile(temporary);
        return movedAside;
    }
    // A server that renames nothing at all: the live file is replaced directly.
    report("The server would not rename over " + name + " (" + renamed.text() +
           "); replacing it directly.");
    (void)connection.DeleteFile(temporary);
    const Status replaced = put(name);
    if (replaced) return replaced;
    std::string text =
        "The upload broke off while the robots.txt on the site was being replaced (the server "
        "cannot rename over a file): the file on the site may be incomplete. Upload it again.";
    if (RemoteFailure::IsServerReply(replaced.text()))
        text += "\n\nThe server said: " + replaced.text();
    return Status::Failure(kLiveFileIncomplete, text);
}

std::string CRobotsTransfer::RefusalOf(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos) return "it holds NUL bytes";
    return {};
}

std::string CRobotsTransfer::RefusedMessage(const std::string& reason) {
    return "The file on the server is not loaded: " + reason +
           ", so it cannot be a robots.txt file.";
}

std::string CRobotsTransfer::SizeNotice(unsigned long long bytes) {
    if (bytes <= kCrawlerReadBytes) return {};
    return "Note: this robots.txt is larger than 500 KiB (" + std::to_string(bytes) +
           " bytes); crawlers may read only its first 500 KiB.";
}

std::string CRobotsTransfer::UploadFailedMessage(const std::string& name,
                                                 const std::string& directory,
                                                 const std::string& reason) {
    return "Could not upload " + name + " to " + directory + ".\n\n" + reason;
}

std::string CRobotsTransfer::DownloadFailedMessage(const Status& failure) {
    if (failure.code() == IRemoteConnection::kTooLarge)
        return RefusedMessage("it is larger than 16 MiB");
    return "Could not download Exclusion File.\n\n" +
           RemoteFailure::Explain(failure, RemoteFailure::Operation::kDownload);
}
