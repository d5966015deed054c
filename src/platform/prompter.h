#pragma once

#include <string>

class QObject;

enum class MbIcon { None, Information, Exclamation, Question, Error };
enum class MbButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// The buttons a message box answers with.
enum MbResult : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdAbort = 3,
    kIdRetry = 4,
    kIdIgnore = 5,
    kIdYes = 6,
    kIdNo = 7,
};

struct MessageRequest {
    QObject* owner = nullptr;
    std::string text;
    std::string title;
    MbIcon icon = MbIcon::None;
    MbButtons buttons = MbButtons::Ok;
    int defaultButton = 0;  // an MbResult; 0 for the first button
};

// Shows message boxes. The program installs one that shows real message boxes; tests install a
// scripted one.
class IPrompter {
public:
    virtual ~IPrompter() = default;
    virtual int Ask(const MessageRequest& request) = 0;
};

// Installs a prompter (nullptr: none) and returns the one it replaces; Seam<IPrompter> and
// ScopedSeam<IPrompter> do the same.
IPrompter* InstallPrompter(IPrompter* prompter);

// Every message box of the suite goes through here; returns the button pressed. With no
// prompter installed the default button is taken. Only the UI thread may ask.
int ShowMessageBox(QObject* owner, const std::string& text, const std::string& title,
                   MbIcon icon, MbButtons buttons, int defaultButton = 0);

// The first button of a button set: the answer when a box is dismissed by default.
int FirstButtonOf(MbButtons buttons);
