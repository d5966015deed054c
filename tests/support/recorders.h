#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/seam.h"
#include "platform/shell.h"
#include "ui/file_dialogs.h"

// Records what was opened through the shell instead of opening it. A local path gives what the
// desktop would (found, file not found, path not found); an address gives Ok, or forcedResult.
class RecordingShell final : public IShell {
public:
    RecordingShell() = default;
    RecordingShell(const RecordingShell&) = delete;
    RecordingShell& operator=(const RecordingShell&) = delete;

    ShellResult Open(const std::string& target, const std::string& workingDirectory,
                     QObject* owner) override;

    struct Call {
        std::string target;
        std::string workingDirectory;
        QObject* owner;
        ShellResult result;
    };
    std::vector<Call> calls;
    std::optional<ShellResult> forcedResult;

private:
    ScopedSeam<IShell> m_seam{this};
};

// Keeps clipboard text in memory; can refuse as a clipboard taken by another program does.
class RecordingClipboard final : public IClipboard {
public:
    RecordingClipboard() = default;
    RecordingClipboard(const RecordingClipboard&) = delete;
    RecordingClipboard& operator=(const RecordingClipboard&) = delete;

    bool SetText(const std::string& text) override;

    std::optional<std::string> text;
    int setCount = 0;
    bool refuse = false;

private:
    ScopedSeam<IClipboard> m_seam{this};
};

// Answers open and save dialogs from a script; checks each request against the expectation.
class ScriptedFileDialogs final : public ui::IFileDialogs {
public:
    ScriptedFileDialogs() = default;
    ~ScriptedFileDialogs() override;
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    // expected: the fields to compare (kind, title, initialName, filter, defaultExtension,
    // overwritePrompt, fileMustExist); answer: the chosen path, or nothing for Cancel.
    ScriptedFileDialogs& Expect(const ui::FileDialogRequest& expected,
                                std::optional<std::string> answer);
    void Verify();

    std::optional<std::string> Run(const ui::FileDialogRequest& request) override;
    std::vector<ui::FileDialogRequest> requests;

private:
    std::deque<std::pair<ui::FileDialogRequest, std::optional<std::string>>> m_expected;
    ScopedSeam<ui::IFileDialogs> m_seam{this};
};
