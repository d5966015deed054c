#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "remote/ftp_list_entry.h"

// One logged-on connection to the site, whatever protocol it speaks (FTP, FTP over TLS, SFTP):
// the current directory, listings, transfers, renames and deletions. Used by one thread at a
// time; a call made while another runs on it fails instead of sharing it.
class IRemoteConnection {
public:
    // Status codes of failures that never reached the server; others are libcurl's codes.
    static constexpr int kInUse = -1;
    static constexpr int kUnsafeText = -2;
    static constexpr int kClosed = -3;
    static constexpr int kLocalFile = -4;
    static constexpr int kTooLarge = -5;
    // The server's certificate or host key failed the check: nothing but the handshake was
    // sent.
    static constexpr int kUntrustedCertificate = -6;
    // The server took AUTH TLS, but the encrypted connection could not be set up.
    static constexpr int kTlsFailed = -7;
    // The server refused AUTH TLS and then refused the plain login for want of it.
    static constexpr int kTlsRequired = -8;
    // The owner ended the call (the program is closing): the connection was dropped unsaid.
    static constexpr int kCancelled = -9;
    // The server's host key is not the one known for it: refused, nothing was sent.
    static constexpr int kHostKeyChanged = -10;
    // An SFTP server refused the logon with a key file or the agent's keys.
    static constexpr int kKeyRefused = -11;

    virtual ~IRemoteConnection() = default;

    // The current directory as the server reported it (right after logon: the login directory).
    virtual Result<std::string> GetCurrentDirectory() = 0;
    // Changes to path (absolute, or relative to the current directory).
    virtual Status SetCurrentDirectory(const std::string& path) = 0;
    // Lists a directory: pattern is a path with "/*" after it, or a bare path.
    virtual Result<std::vector<FtpListEntry>> FindFiles(const std::string& pattern) = 0;
    // Fetches remotePath (absolute, or relative to the current directory) into localPath,
    // replacing the file there, byte for byte. A file of more than maxBytes (0: no limit) ends
    // the transfer as soon as it shows, with kTooLarge.
    virtual Status GetFile(const std::string& remotePath, const std::string& localPath,
                           unsigned long long maxBytes = 0) = 0;
    // Stores bytes as remoteName in the current directory, byte for byte.
    virtual Status PutBytes(std::string_view bytes, const std::string& remoteName) = 0;
    // Renames from to to, both names in the current directory. A server may refuse to rename
    // onto an existing name.
    virtual Status Rename(const std::string& from, const std::string& to) = 0;
    // Deletes a file of the current directory.
    virtual Status DeleteFile(const std::string& name) = 0;
    // Says goodbye to the server, or, once cancelled, drops the connection without a word;
    // later calls fail.
    virtual void Close() = 0;

    virtual bool IsOpen() const = 0;
    // "FTP", "SFTP".
    virtual std::string Protocol() const = 0;
    // "TLS 1.3" when an FTP control connection is encrypted, empty when it is plain; SFTP is
    // always encrypted and says "SSH".
    virtual std::string Encryption() const = 0;
    // Whether the transfers are encrypted too.
    virtual bool EncryptsTransfers() const = 0;
    // The status line that says how the connection is protected.
    virtual std::string SecurityLine() const = 0;
    // After an upload that failed: whether the server broke it off at the end of an encrypted
    // transfer over TLS 1.3, which some servers do at random (vsftpd 3.0.3 answers "426 Failure
    // reading network stream" when its data connection closes under a session ticket sent after
    // the handshake). The connection then speaks TLS 1.2 from its next request on, and true says
    // that the upload is worth one more try.
    virtual bool FallBackToTls12(const Status& failedUpload) {
        (void)failedUpload;
        return false;
    }
};
