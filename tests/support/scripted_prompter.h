#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/prompter.h"
#include "platform/seam.h"

// Answers message boxes from a script: each expected message is checked (text, title, icon,
// buttons and, when given, the default button) and answered; a message that was not expected
// fails the test, and so does an expected one that never came.
class ScriptedPrompter final : public IPrompter {
public:
    ScriptedPrompter() = default;
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    // expected.defaultButton 0 leaves the default button unchecked.
    ScriptedPrompter& Expect(const MessageRequest& expected, int answer);
    // For texts that hold a path or a time: the check decides.
    ScriptedPrompter& ExpectWhere(std::function<bool(const MessageRequest&)> check, int answer,
                                  std::string description);
    // Fails the test for every expected message that has not come; then forgets them.
    void Verify();
    bool Done() const { return m_expected.empty(); }

    // Every message asked, in order.
    std::vector<MessageRequest> asked;

    int Ask(const MessageRequest& request) override;

private:
    struct Expectation {
        std::function<bool(const MessageRequest&)> check;
        MessageRequest expected;
        bool exact = true;
        int answer = 0;
        std::string description;
    };
    std::deque<Expectation> m_expected;
    ScopedSeam<IPrompter> m_seam{this};
};

std::string Describe(const MessageRequest& request);
