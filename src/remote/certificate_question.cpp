/*
 * Builds the texts the trust dialog shows for an FTP server whose certificate failed the check:
 * the server's name, a summary listing each problem, and the certificate's own fields.
 */
#include "remote/certificate_question.h"

std::string CertificateQuestion::Server() const {
    // Port 21 is left out of the name; a host on port 990 shows as "host:990".
    return port == 21 ? host : host + ":" + std::to_string(port);
}

std::string CertificateQuestion::Summary() const {
    std::string text =
        changed ? "The certificate of the FTP server " + Server() +
                      " has changed since you trusted it, and the new one cannot be checked:"
                : "The certificate of the FTP server " + Server() + " cannot be checked:";
    // Each problem gets its own line starting "- "; with no problems the summary goes straight on
    // to the advice.
    for (const std::string& problem : problems) text += "\r\n- " + problem;
    text +=
        "\r\n\r\nTrust it only if you know that it is the server's own certificate (compare its "
        "fingerprint with the one your provider gives). Otherwise someone may be posing as the "
        "server to read your password. Nothing has been sent yet.";
    return text;
}

std::string CertificateQuestion::Details() const {
    return "Subject: " + certificate.Subject() + "\r\nIssuer: " + certificate.Issuer() +
           "\r\nValid from: " + certificate.ValidFrom() +
           "\r\nValid until: " + certificate.ValidUntil() +
           "\r\nSHA-256 fingerprint: " + certificate.Fingerprint();
}
