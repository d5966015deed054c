#include "setup/setup_message.h"

#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/ini_file.h"
#include "platform/strings.h"
#include "setup/kvx_codec.h"
#include "setup/launcher_strings.h"

namespace {

// The body scan reads a long line in pieces of this many characters, each a line of its own.
constexpr size_t kScanPieceLength = 999;

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void SetupMessage::SetStyleFromNumber(int icon) {
    switch (icon) {
        case 0:
            m_style = MbIcon::None;
            break;
        case 1:
            m_style = MbIcon::Question;
            break;
        case 2:
            m_style = MbIcon::Information;
            break;
        case 3:
            m_style = MbIcon::Exclamation;
            break;
        case 4:
            m_style = MbIcon::Error;
            break;
        default:
            break;
    }
}

void SetupMessage::Load(int number, const std::string& fallbackTitle) {
    const std::string section = launcher::MessageSectionName(number);
    {
        IniFile file(m_strSource);
        m_strTitle = file.GetString(section, "title", "", launcher::kMaxTitleLength + 1);
        SetStyleFromNumber(file.GetInt(section, "icon", 0));
    }
    m_strText.clear();

    // The header must match exactly, case and all, and the scan does not stop at the next
    // section: a body further down is taken when the named section has none.
    const std::string header = "[" + section + "]";
    bool inSection = false;
    bool bodyFound = false;
    bool done = false;
    for (const std::string& line : kvx::SplitLines(ReadWholeFile(m_strSource))) {
        size_t start = 0;
        do {
            const std::string_view piece = std::string_view(line).substr(start, kScanPieceLength);
            start += kScanPieceLength;
            if (!inSection) {
                inSection = piece == header;
                continue;
            }
            if (piece == "</body>") {
                done = true;
                break;
            }
            if (bodyFound) {
                m_strText += piece;
                m_strText += '\n';
            }
            if (piece == "<body>") bodyFound = true;
        } while (start < line.size());
        if (done) break;
    }

    if (bodyFound) {
        m_strText = CutToLength(m_strText, launcher::kMaxTextLength);
        return;
    }
    m_strText = CutToLength(launcher::BuiltInString(number), launcher::kMaxTextLength);
    m_strTitle = fallbackTitle;
    m_style = MbIcon::Information;
}
