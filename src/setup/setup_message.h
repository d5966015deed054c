#pragma once

#include <string>
#include <utility>

#include "platform/prompter.h"

// The one message record of a launcher run: text, caption and icon of the message shown next,
// from the instruction file's section for it or from the built-in texts.
class SetupMessage final {
public:
    // The decoded instruction file that sections are read from.
    void SetSource(std::string path) { m_strSource = std::move(path); }
    const std::string& Source() const { return m_strSource; }

    // Fills the record for message number. Without a body in the file the built-in text is
    // used, with fallbackTitle (the instruction file's "Title") and the information icon.
    void Load(int number, const std::string& fallbackTitle);

    const std::string& Text() const { return m_strText; }
    const std::string& Title() const { return m_strTitle; }
    MbIcon Style() const { return m_style; }

private:
    // The icon number of a section; a number outside 0..4 keeps the style in force.
    void SetStyleFromNumber(int icon);

    MbIcon m_style = MbIcon::None;
    std::string m_strText;
    std::string m_strTitle;
    std::string m_strSource;
};
