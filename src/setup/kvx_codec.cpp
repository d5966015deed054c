/*
 * Converts instruction text between plain form and the stored form the launcher reads: each
 * character becomes its byte value times kEncodingFactor in decimal, blank-separated, while lines
 * starting with '#' stay as written. Encoding ends each line with CRLF and rejects lines holding
 * NUL or stored longer than kStoredPieceLength. Decoding cuts long stored lines into pieces of
 * that length and decodes each as a line of its own.
 */
#include "setup/kvx_codec.h"

#include <limits>

namespace kvx {

namespace {

// Digits up to the first other character; a token without a leading digit reads as 0. Numbers
// beyond the range stay at its top rather than wrap into some small character.
unsigned long long ReadNumber(std::string_view token) {
    constexpr unsigned long long kMax = std::numeric_limits<unsigned long long>::max();
    unsigned long long value = 0;
    for (char c : token) {
        if (c < '0' || c > '9') break;
        const unsigned digit = static_cast<unsigned>(c - '0');
        // The check comes before multiplying: once value * 10 + digit would pass kMax, value
        // sticks at kMax, and later digits keep it there.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

std::string EncodeLine(std::string_view line) {
    std::string stored;
    for (char c : line) {
        if (!stored.empty()) stored += ' ';
        // The unsigned char cast keeps bytes above 127 positive; e.g. 'A' is written as 65 times
        // kEncodingFactor.
        stored += std::to_string(static_cast<unsigned char>(c) * kEncodingFactor);
    }
    return stored;
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A text ending in LF gives no empty last line, and an empty text gives no lines.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const bool lineFeed = end != std::string_view::npos;
        if (!lineFeed) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Only a CR directly before a LF is dropped; a CR ending the text with no LF after it
        // stays.
        if (lineFeed && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

std::string DecodeStoredLine(std::string_view stored) {
    std::string plain;
    size_t pos = 0;
    while (pos < stored.size()) {
        // A run of blanks separates like one: a blank never stands for a character.
        if (stored[pos] == ' ') {
            ++pos;
            continue;
        }
        size_t end = stored.find(' ', pos);
        if (end == std::string_view::npos) end = stored.size();
        const auto code = static_cast<unsigned char>(
            (ReadNumber(stored.substr(pos, end - pos)) / kEncodingFactor) & 0xFF);
        // A token reading as 0 after division and masking ends the line, e.g. "x" or any number
        // below kEncodingFactor, and the rest is dropped.
        if (code == 0) break;
        plain += static_cast<char>(code);
        pos = end;
    }
    return plain;
}

std::string DecodeInstructionText(std::string_view stored) {
    std::string plain;
    for (const std::string& line : SplitLines(stored)) {
        // The reader takes a long line in pieces, and each piece is a line of its own.
        size_t start = 0;
        do {
            const std::string_view piece = std::string_view(line).substr(start, kStoredPieceLength);
            // A long comment line is cut too, and its later pieces are decoded as numbers unless
            // they also start with '#'.
            if (!piece.empty() && piece.front() == '#')
                plain += piece;
            else
                plain += DecodeStoredLine(piece);
            plain += '\n';
            // The do-while runs once for an empty line, so it still gives one empty line.
            start += kStoredPieceLength;
        } while (start < line.size());
    }
    return plain;
}

Result<std::string> EncodeInstructionText(std::string_view plain) {
    std::string stored;
    const std::vector<std::string> lines = SplitLines(plain);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string where = "line " + std::to_string(i + 1);
        if (line.find('\0') != std::string::npos)
            return Status::Failure(1, where +
                                          " holds a NUL byte, which an instruction file "
                                          "cannot carry");
        const bool comment = !line.empty() && line.front() == '#';
        std::string out = comment ? line : EncodeLine(line);
        if (out.size() > kStoredPieceLength)
            return Status::Failure(2, where + " is too long: it is stored as " +
                                          std::to_string(out.size()) +
                                          " characters, and the launcher reads at most " +
                                          std::to_string(kStoredPieceLength) + " as one line");
        stored += out;
        stored += "\r\n";
    }
    return stored;
}

}  // namespace kvx
