/*
 * Turns a failed Status from a remote connection into the text the user reads. PlainWords chooses
 * a sentence from the status code: the program's own negative codes, then libcurl's codes, then
 * the three-digit FTP reply at the start of the failure's text. Explain puts the server's own
 * words, found by ServerWords, after that sentence, or returns the failure's text unchanged when
 * no sentence fits. OneLine flattens Explain's result for the status area.
 */
#include "remote/remote_failure.h"

#include <curl/curl.h>

#include <cctype>

#include "remote/remote_connection.h"

namespace {

// Only parses after IsServerReply has confirmed three leading digits, so std::stoi always finds a
// number: "550 Permission denied." gives 550; any other text gives 0.
int ReplyCodeOf(const std::string& text) {
    return RemoteFailure::IsServerReply(text) ? std::stoi(text.substr(0, 3)) : 0;
}

// What was going on, for the sentences that name it.
const char* DuringWhat(RemoteFailure::Operation operation) {
    // Every enumerator has its own case; the return after the switch is reached only by a value
    // outside the enumeration.
    switch (operation) {
        case RemoteFailure::Operation::kLogon:
            return "the logon";
        case RemoteFailure::Operation::kListing:
            return "the listing";
        case RemoteFailure::Operation::kUpload:
            return "the upload";
        case RemoteFailure::Operation::kDownload:
            return "the download";
    }
    return "the operation";
}

// What a broken upload or download leaves behind, said after the failure.
std::string Consequence(RemoteFailure::Operation operation) {
    // The returned text either starts with "; " or is ".", so it finishes the sentence it is
    // appended to.
    if (operation == RemoteFailure::Operation::kUpload)
        return "; the robots.txt on the site was not changed.";
    if (operation == RemoteFailure::Operation::kDownload) return "; the document was not changed.";
    return ".";
}

}  // namespace

// Needs four characters: a first digit 1 to 5, two more digits, then a blank or the "-" of a
// multi-line reply. "550 Nope" passes; "55" is too short and "600 x" fails the first digit.
bool RemoteFailure::IsServerReply(const std::string& text) {
    return text.size() >= 4 && text[0] >= '1' && text[0] <= '5' &&
           std::isdigit(static_cast<unsigned char>(text[1])) &&
           std::isdigit(static_cast<unsigned char>(text[2])) && (text[3] == ' ' || text[3] == '-');
}

std::string RemoteFailure::PlainWords(const Status& failure, Operation operation) {
    const int code = failure.code();
    const int reply = ReplyCodeOf(failure.text());
    const std::string during = DuringWhat(operation);
    // The program's own codes return empty so that Explain shows their text as it stands; cases
    // that break fall through to the reply code below.
    switch (code) {
        // These already speak plainly of encryption; they are the program's own words.
        case IRemoteConnection::kUntrustedCertificate:
        case IRemoteConnection::kTlsFailed:
        case IRemoteConnection::kTlsRequired:
        case IRemoteConnection::kTooLarge:
        case IRemoteConnection::kUnsafeText:
        case IRemoteConnection::kLocalFile:
        case IRemoteConnection::kClosed:
        case IRemoteConnection::kCancelled:
        case IRemoteConnection::kHostKeyChanged:
        case IRemoteConnection::kKeyRefused:
            return {};
        case CURLE_LOGIN_DENIED:
            return "The server refused the user name or password.";
        case CURLE_COULDNT_RESOLVE_HOST:
            return "The server's name could not be found; check the server's address.";
        case CURLE_COULDNT_CONNECT:
            return "The server could not be reached: nothing answered at its address and port.";
        case CURLE_OPERATION_TIMEDOUT:
            return "The server stopped answering during " + during + Consequence(operation);
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_SSH:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_FTP_WEIRD_SERVER_REPLY:
        case CURLE_FTP_ACCEPT_FAILED:
        case CURLE_FTP_CANT_GET_HOST:
            return "The server closed the connection during " + during + Consequence(operation);
        case CURLE_REMOTE_ACCESS_DENIED:
            if (operation == Operation::kUpload)
                return "The server refused access to the folder or the file; the robots.txt on "
                       "the site was not changed.";
            return "The server refused to open the folder" + Consequence(operation);
        case CURLE_UPLOAD_FAILED:
        case CURLE_QUOTE_ERROR:
            if (operation == Operation::kUpload)
                return "The server refused to store the file; the robots.txt on the site was not "
                       "changed.";
            // During a listing, logon or download these codes get no fixed sentence and are judged
            // by the reply code instead.
            break;
        case CURLE_REMOTE_FILE_NOT_FOUND:
            return "The file is not on the server.";
        default:
            break;
    }
    // Checked in this order, so 530 and 421 win over the general ranges. For example "450 Busy"
    // during an upload gives "The server could not carry out the upload just now; the robots.txt
    // on the site was not changed."
    if (reply == 530) return "The server refused the user name or password.";
    if (reply == 421)
        return "The server closed the connection during " + during + Consequence(operation);
    if (reply >= 500) return "The server refused " + during + Consequence(operation);
    if (reply >= 400)
        return "The server could not carry out " + during + " just now" + Consequence(operation);
    // Nothing fits, for example a code not listed here with no reply in the text; the caller then
    // falls back on the failure's own text.
    return {};
}

std::string RemoteFailure::ServerWords(const std::string& text) {
    if (IsServerReply(text)) return text;
    // An SFTP server answers with a status, which libcurl names: "Upload failed: Permission
    // denied (3/-31)".
    const size_t open = text.rfind(" (");
    // Both searches run from the end, so the last " (" and the last ": " before it are used. For
    // "Upload failed: Permission denied (3/-31)" the numbers are "3/-31" and the result is
    // "Permission denied.".
    const size_t colon = text.rfind(": ", open);
    if (open == std::string::npos || colon == std::string::npos || !text.ends_with(")")) return {};
    // Takes the text between " (" and the final ")", without either.
    const std::string numbers = text.substr(open + 2, text.size() - open - 3);
    // Anything in brackets that is not digits with a slash, such as "(see log)", is not taken for
    // an SFTP status.
    if (numbers.find('/') == std::string::npos ||
        numbers.find_first_not_of("0123456789/-") != std::string::npos)
        return {};
    return text.substr(colon + 2, open - colon - 2) + ".";
}

std::string RemoteFailure::Explain(const Status& failure, Operation operation) {
    const std::string plain = PlainWords(failure, operation);
    // With no plain sentence, the failure's text is the whole message, so the server's words are
    // not appended a second time.
    if (plain.empty()) return failure.text();
    if (const std::string words = ServerWords(failure.text()); !words.empty())
        return plain + "\n\nThe server said: " + words;
    return plain;
}

// For example "...was not changed.\n\nThe server said: 550 Nope" becomes "...was not changed. The
// server said: 550 Nope". A break at the very start still yields one leading blank, because an
// empty line also takes a blank.
std::string RemoteFailure::OneLine(const Status& failure, Operation operation) {
    // Each run of line breaks becomes one blank.
    std::string line;
    for (char c : Explain(failure, operation)) {
        const bool lineBreak = c == '\r' || c == '\n';
        if (!lineBreak)
            line += c;
        else if (line.empty() || line.back() != ' ')
            line += ' ';
    }
    return line;
}
