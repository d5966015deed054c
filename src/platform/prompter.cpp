/*
 * Sends every message box to the prompter installed in Seam<IPrompter>. If none is installed, the
 * box is answered at once without being shown.
 */
#include "platform/prompter.h"

#include "platform/seam.h"
#include "platform/ui_thread.h"

IPrompter* InstallPrompter(IPrompter* prompter) {
    return Seam<IPrompter>::Install(prompter);
}

int FirstButtonOf(MbButtons buttons) {
    switch (buttons) {
        case MbButtons::Ok:
        case MbButtons::OkCancel: return kIdOk;
        case MbButtons::YesNo:
        case MbButtons::YesNoCancel: return kIdYes;
        case MbButtons::RetryCancel: return kIdRetry;
        case MbButtons::AbortRetryIgnore: return kIdAbort;
    }
    return kIdOk;
}

int ShowMessageBox(QObject* owner, const std::string& text, const std::string& title, MbIcon icon,
                   MbButtons buttons, int defaultButton) {
    RequireUiThread("a message box asked for");
    const MessageRequest request{owner, text, title, icon, buttons, defaultButton};
    if (IPrompter* prompter = Seam<IPrompter>::Get()) return prompter->Ask(request);
    // For example, YesNoCancel with defaultButton 0 answers kIdYes (6), and with kIdNo given it
    // answers kIdNo.
    return defaultButton ? defaultButton : FirstButtonOf(buttons);
}
