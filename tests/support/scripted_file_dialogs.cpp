/*
 * Scripted file dialogs: Expect queues request–answer pairs, and Run takes them in order,
 * recording each request and checking it field by field. The destructor's Verify fails the test
 * for any pair left unused.
 */
#include "scripted_file_dialogs.h"

#include <gtest/gtest.h>

ScriptedFileDialogs::~ScriptedFileDialogs() { Verify(); }

ScriptedFileDialogs& ScriptedFileDialogs::Expect(const ui::FileDialogRequest& expected,
                                                 std::optional<std::string> answer) {
    m_expected.emplace_back(expected, std::move(answer));
    return *this;
}

void ScriptedFileDialogs::Verify() {
    for (const auto& e : m_expected)
        ADD_FAILURE() << "file dialog never shown (initial name \"" << e.first.initialName << "\")";
    m_expected.clear();
}

std::optional<std::string> ScriptedFileDialogs::Run(const ui::FileDialogRequest& r) {
    requests.push_back(r);
    if (m_expected.empty()) {
        ADD_FAILURE() << "unexpected file dialog (initial name \"" << r.initialName << "\")";
        return std::nullopt;
    }
    // Copied rather than bound by reference, because pop_front destroys the element.
    const auto [x, answer] = m_expected.front();
    m_expected.pop_front();
    EXPECT_EQ(x.kind, r.kind);
    EXPECT_EQ(x.title, r.title);
    EXPECT_EQ(x.initialName, r.initialName);
    EXPECT_EQ(x.filter, r.filter);
    EXPECT_EQ(x.defaultExtension, r.defaultExtension);
    EXPECT_EQ(x.overwritePrompt, r.overwritePrompt);
    EXPECT_EQ(x.fileMustExist, r.fileMustExist);
    // The scripted answer is returned even when fields differed, so the code under test goes on.
    return answer;
}
