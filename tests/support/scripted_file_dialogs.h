#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/seam.h"
#include "ui/file_dialogs.h"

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
