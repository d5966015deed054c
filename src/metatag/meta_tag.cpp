/*
 * Builds the robots META tag from two flags, for example noIndex alone gives content "noindex,
 * follow", and copies text, confirming only successful copies.
 */
#include "metatag/meta_tag.h"

#include "platform/clipboard.h"
#include "platform/prompter.h"

std::string BuildMetaTag(bool noIndex, bool noFollow) {
    std::string tag = "<meta name=\"robots\" content=\"";
    tag += noIndex ? "noindex, " : "index, ";
    tag += noFollow ? "nofollow\">" : "follow\">";
    return tag;
}

void CopyTextToClipboard(const std::string& text, QObject* owner) {
    if (!GetClipboard().SetText(text)) return;
    ShowMessageBox(owner, kMetaTagCopiedText, "Quennet", MbIcon::Information, MbButtons::Ok);
}
