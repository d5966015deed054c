/*
 * Scripted message boxes: Expect queues an exact request, and ExpectWhere queues a predicate with
 * its own description. Ask records every request, takes the front expectation, reports a mismatch
 * and returns the scripted answer. The destructor's Verify reports any expectation never shown.
 */
#include "scripted_prompter.h"

#include <gtest/gtest.h>

namespace {

const char* IconName(MbIcon icon) {
    switch (icon) {
        case MbIcon::None: return "none";
        case MbIcon::Information: return "information";
        case MbIcon::Exclamation: return "exclamation";
        case MbIcon::Question: return "question";
        case MbIcon::Error: return "error";
    }
    // Reached only for a value outside the enumerators above; the same holds for ButtonsName.
    return "?";
}

const char* ButtonsName(MbButtons buttons) {
    switch (buttons) {
        case MbButtons::Ok: return "OK";
        case MbButtons::OkCancel: return "OK/Cancel";
        case MbButtons::YesNo: return "Yes/No";
        case MbButtons::YesNoCancel: return "Yes/No/Cancel";
        case MbButtons::RetryCancel: return "Retry/Cancel";
        case MbButtons::AbortRetryIgnore: return "Abort/Retry/Ignore";
    }
    return "?";
}

}  // namespace

// For title "Save", icon Question, buttons YesNo, default 0 and text "Quit?" this gives [title
// "Save", icon question, buttons Yes/No, default 0] "Quit?".
std::string Describe(const MessageRequest& r) {
    return "[title \"" + r.title + "\", icon " + IconName(r.icon) + ", buttons " +
           ButtonsName(r.buttons) + ", default " + std::to_string(r.defaultButton) + "] \"" +
           r.text + "\"";
}

ScriptedPrompter::~ScriptedPrompter() { Verify(); }

ScriptedPrompter& ScriptedPrompter::Expect(const MessageRequest& expected, int answer) {
    // The description is built now, so failure messages show the expectation as written.
    m_expected.push_back({{}, expected, true, answer, Describe(expected)});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::ExpectWhere(std::function<bool(const MessageRequest&)> check,
                                                int answer, std::string description) {
    m_expected.push_back({std::move(check), {}, false, answer, std::move(description)});
    return *this;
}

void ScriptedPrompter::Verify() {
    for (const Expectation& e : m_expected) ADD_FAILURE() << "message never shown: " << e.description;
    m_expected.clear();
}

int ScriptedPrompter::Ask(const MessageRequest& request) {
    asked.push_back(request);
    if (m_expected.empty()) {
        ADD_FAILURE() << "unexpected message: " << Describe(request);
        // With nothing expected, the request's own default button answers, or, when it has none
        // (0), what FirstButtonOf gives for its buttons.
        return request.defaultButton ? request.defaultButton : FirstButtonOf(request.buttons);
    }
    const Expectation e = m_expected.front();
    m_expected.pop_front();
    if (e.exact) {
        const MessageRequest& x = e.expected;
        const bool same = x.text == request.text && x.title == request.title &&
                          x.icon == request.icon && x.buttons == request.buttons &&
                          (x.defaultButton == 0 || x.defaultButton == request.defaultButton);
        if (!same)
            ADD_FAILURE() << "message differs\n  expected: " << e.description
                          << "\n  shown:    " << Describe(request);
    } else if (!e.check(request)) {
        ADD_FAILURE() << "message differs\n  expected: " << e.description
                      << "\n  shown:    " << Describe(request);
    }
    return e.answer;
}
