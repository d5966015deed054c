#pragma once

#include <string>

#include "remote/certificate_question.h"

// What the user is asked before logging on to an SFTP server whose host key is not known yet:
// the server and the key's fingerprint, as ssh shows it.
struct HostKeyQuestion {
    using Answer = CertificateQuestion::Answer;

    std::string host;
    int port = 22;
    // "ssh-ed25519".
    std::string type;
    // "SHA256:...".
    std::string fingerprint;

    // What happened and what the user can check.
    std::string Summary() const;
    // The key: its type and fingerprint, one a line.
    std::string Details() const;
    // "host" for port 22, "host:port" otherwise.
    std::string Server() const;
};

// What the user is asked before logging on with a private key protected by a passphrase.
struct PassphraseQuestion {
    std::string keyFile;

    std::string Text() const;
};
