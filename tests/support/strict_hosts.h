#pragma once

#include <gtest/gtest.h>

#include "platform/clipboard.h"
#include "platform/prompter.h"
#include "platform/seam.h"
#include "platform/shell.h"
#include "scripted_prompter.h"

// What no test script expected fails the test instead of waiting for a user who is not there,
// starting a browser or taking the developer's clipboard.
class StrictCoreHosts : public IPrompter, public IShell, public IClipboard {
public:
    int Ask(const MessageRequest& request) override {
        ADD_FAILURE() << "message box without a scripted prompter: " << Describe(request);
        return request.defaultButton ? request.defaultButton : FirstButtonOf(request.buttons);
    }
    ShellResult Open(const std::string& target, const std::string& /*workingDirectory*/,
                     QObject* /*owner*/) override {
        ADD_FAILURE() << "\"" << target << "\" opened without a RecordingShell";
        return ShellResult::Failed;
    }
    bool SetText(const std::string& text) override {
        ADD_FAILURE() << "clipboard set to \"" << text << "\" without a RecordingClipboard";
        return false;
    }
};

// Installs the strict hosts for the life of a test program.
class StrictCoreSeams {
public:
    explicit StrictCoreSeams(StrictCoreHosts& hosts)
        : m_prompter(&hosts), m_shell(&hosts), m_clipboard(&hosts) {}

private:
    ScopedSeam<IPrompter> m_prompter;
    ScopedSeam<IShell> m_shell;
    ScopedSeam<IClipboard> m_clipboard;
};
