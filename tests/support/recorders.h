#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/seam.h"
#include "platform/shell.h"

// Records what was opened through the shell instead of opening it. A local path gives what the
// desktop would (found, file not found, path not found), a path that is there foundResult when
// set; an address gives Ok; forcedResult, when set, is the answer to everything.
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
    std::optional<ShellResult> foundResult;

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
