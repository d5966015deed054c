#pragma once

#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <string>

#include "ftp_server.h"

// A self-signed certificate and its key, made by the openssl command-line tool for a TLS test
// server, and what that tool says of it (an account of the certificate that does not come from
// the code under test).
class TestCertificate final {
public:
    struct Options {
        std::string commonName = "vantor test server";
        // subjectAltName; empty for none.
        std::string altNames = "IP:127.0.0.1";
        bool expired = false;
    };

    // Writes <name>.pem and <name>.key into folder; false (and error) when openssl fails.
    bool Make(const std::string& folder, const std::string& name, const Options& options,
              std::string& error);

    const std::string& CertificateFile() const { return m_certificate; }
    const std::string& KeyFile() const { return m_key; }
    // The certificate's DER bytes.
    std::string Der() const;
    // "AB:CD:..." as `openssl x509 -fingerprint -sha256` prints it.
    std::string Fingerprint() const;
    // "sha256//" and the Base64 SHA-256 of the public key, as the openssl tool computes it.
    std::string Pin() const;

private:
    static bool Run(const QStringList& arguments, std::string& output,
                    const QByteArray& input = {});

    std::string m_certificate;
    std::string m_key;
};

// vsftpd with TLS and this certificate, whose anonymous users give a password (so that its log
// shows whether one was sent) and may write.
inline FtpTestServer::VsftpdOptions TlsServerOptions(const std::string& root,
                                                     const std::string& folder,
                                                     const TestCertificate& certificate) {
    FtpTestServer::VsftpdOptions options{root, folder};
    options.certificate = certificate.CertificateFile();
    options.key = certificate.KeyFile();
    options.writable = true;
    options.askPassword = true;
    return options;
}

inline bool TestCertificate::Run(const QStringList& arguments, std::string& output,
                                 const QByteArray& input) {
    QProcess process;
    process.start("openssl", arguments);
    if (!process.waitForStarted(15000)) {
        output = "cannot start openssl: " + process.errorString().toStdString();
        return false;
    }
    if (!input.isEmpty()) process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        output = "openssl did not finish";
        return false;
    }
    output = process.readAllStandardOutput().toStdString();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        output = "openssl " + arguments.join(' ').toStdString() + ": " +
                 process.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

inline bool TestCertificate::Make(const std::string& folder, const std::string& name,
                                  const Options& options, std::string& error) {
    std::filesystem::create_directories(folder);
    m_certificate = folder + "/" + name + ".pem";
    m_key = folder + "/" + name + ".key";
    const QString subject = QString::fromStdString("/CN=" + options.commonName);
    const QString certificate = QString::fromStdString(m_certificate);
    const QString key = QString::fromStdString(m_key);
    std::string output;
    if (!options.expired) {
        QStringList arguments{
            "req",    "-x509",   "-newkey", "ec",   "-pkeyopt",  "ec_paramgen_curve:prime256v1",
            "-nodes", "-keyout", key,       "-out", certificate, "-days",
            "30",     "-subj",   subject};
        if (!options.altNames.empty())
            arguments << "-addext" << QString::fromStdString("subjectAltName=" + options.altNames);
        if (!Run(arguments, output)) {
            error = output;
            return false;
        }
        return true;
    }
    // A certificate that ran out yesterday: signed with its own key, valid for -1 days.
    const QString request = QString::fromStdString(folder + "/" + name + ".csr");
    if (!Run({"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
              "-keyout", key, "-out", request, "-subj", subject},
             output) ||
        !Run({"x509", "-req", "-in", request, "-signkey", key, "-days", "-1", "-out", certificate},
             output)) {
        error = output;
        return false;
    }
    return true;
}

inline std::string TestCertificate::Der() const {
    std::string der;
    if (!Run({"x509", "-in", QString::fromStdString(m_certificate), "-outform", "der"}, der))
        return {};
    return der;
}

inline std::string TestCertificate::Fingerprint() const {
    std::string output;
    if (!Run({"x509", "-in", QString::fromStdString(m_certificate), "-noout", "-fingerprint",
              "-sha256"},
             output))
        return {};
    const size_t equals = output.find('=');
    if (equals == std::string::npos) return {};
    std::string fingerprint = output.substr(equals + 1);
    while (!fingerprint.empty() && (fingerprint.back() == '\n' || fingerprint.back() == '\r'))
        fingerprint.pop_back();
    return fingerprint;
}

inline std::string TestCertificate::Pin() const {
    std::string publicKey, der, digest, base64;
    if (!Run({"x509", "-in", QString::fromStdString(m_certificate), "-noout", "-pubkey"},
             publicKey) ||
        !Run({"pkey", "-pubin", "-outform", "der"}, der, QByteArray::fromStdString(publicKey)) ||
        !Run({"dgst", "-sha256", "-binary"}, digest, QByteArray::fromStdString(der)) ||
        !Run({"base64", "-A"}, base64, QByteArray::fromStdString(digest)))
        return {};
    while (!base64.empty() && (base64.back() == '\n' || base64.back() == '\r')) base64.pop_back();
    return "sha256//" + base64;
}
