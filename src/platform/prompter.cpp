#include "platform/prompter.h"

namespace {
IPrompter* g_prompter = nullptr;
}

IPrompter* InstallPrompter(IPrompter* prompter) {
    IPrompter* previous = g_prompter;
    g_prompter = prompter;
    return previous;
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
    const MessageRequest request{owner, text, title, icon, buttons, defaultButton};
    if (g_prompter) return g_prompter->Ask(request);
    return defaultButton ? defaultButton : FirstButtonOf(buttons);
}
