/*
 * Builds the texts of the two logon questions: the server as the user sees it, a summary that
 * names that server, the key's type and fingerprint, and the passphrase prompt for a key file.
 */
#include "remote/host_key_question.h"

std::string HostKeyQuestion::Server() const {
    // The standard SSH port is left out. For example, host "files.local" on port 2222 gives
    // "files.local:2222", and on port 22 it gives just "files.local".
    return port == 22 ? host : host + ":" + std::to_string(port);
}

std::string HostKeyQuestion::Summary() const {
    return "The SFTP server " + Server() +
           " is not known yet: this program, and ssh on this computer, have never logged on to "
           "it.\n\nCompare the fingerprint of its host key with the one your provider gives. "
           "Trust the key only if they are the same; otherwise someone may be posing as the "
           "server to read your password. Nothing has been sent yet.";
}

std::string HostKeyQuestion::Details() const {
    return "Key type: " + type + "\nFingerprint: " + fingerprint;
}

std::string PassphraseQuestion::Text() const {
    return "The private key " + keyFile +
           " is protected by a passphrase. Enter it to log on; it is not stored.";
}
