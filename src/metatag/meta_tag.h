#pragma once

#include <string>

class QObject;

// The robots META tag for one page: one of four fixed texts, no line break, no closing slash.
std::string BuildMetaTag(bool noIndex, bool noFollow);

// What the user is told after the tag went to the clipboard.
inline constexpr const char* kMetaTagCopiedText =
    "The robot exclusion META tag code has been copied to the clipboard.  You will need to insert "
    " the code into your HTML file.\n\nIf you are using a text based HTML editor then paste the "
    "code on a line between the <HEAD> and </HEAD> tags.\n\nIf you are using a WYSIWIG editor "
    "such as Microsoft FrontPage or Netscape Composer, look up META Tags in your documentation.";

// Puts the text on the clipboard as plain text and explains where to paste it, in a box owned by
// owner. A clipboard held by another program gives up the copy without a word.
void CopyTextToClipboard(const std::string& text, QObject* owner);
