#pragma once

#include <string>
#include <vector>

#include "remote/peer_certificate.h"

// What the user is asked before logging on to a server whose certificate failed the check: the
// server, the certificate and why it failed, and whether it replaced one trusted before.
struct CertificateQuestion {
    // The user's answer.
    struct Answer {
        bool trust = false;
        // Kept in the per-user settings, not only until the program ends.
        bool always = false;
    };

    std::string host;
    int port = 21;
    CPeerCertificate certificate;
    std::vector<std::string> problems;
    // The server had another certificate that the user trusted.
    bool changed = false;

    // The first lines: what happened, and why the certificate failed the check.
    std::string Summary() const;
    // The certificate: subject, issuer, validity dates and SHA-256 fingerprint, one a line.
    std::string Details() const;
    // "host" for port 21, "host:port" otherwise.
    std::string Server() const;
};
