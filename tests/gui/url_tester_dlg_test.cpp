/*
 * Tests the URL tester dialog on its own, built from a robots.txt text and never from a main
 * window. Each test constructs the dialog and sets public fields, such as the agent, the address
 * or the path on disk, before DoModal. It then queues a script with modals.Expect that runs while
 * the dialog is modal. The script types a question, presses Test or Enter, and reads the answer,
 * the deciding group and the deciding line. DoModal returns the code the script ends the dialog
 * with.
 */
#include "rules/url_tester_dlg.h"

#include <gtest/gtest.h>
#include <QAccessible>

#include "sandbox.h"
#include "scripted_modals.h"
#include "scripted_prompter.h"

// The "Test a URL" dialog on its own: the question, the answer, the keyboard and the names that
// assistive tools read.
namespace {

using T = CUrlTesterDlg;

// The file has two groups. For Googlebot, the longer Allow /private/news/ wins over Disallow
// /private/ for paths below it. Any other agent falls to the * group, which has no Allow.
constexpr std::string_view kRobots =
    "User-agent: *\n"
    "Disallow: /private/\n"
    "\n"
    "User-agent: Googlebot\n"
    "Allow: /private/news/\n"
    "Disallow: /private/\n";

class UrlTesterDlgTest : public ::testing::Test {
protected:
    // Returns the three outputs in the order answer, group, rule, so one comparison checks them
    // all. Three empty strings mean no answer is on show.
    static std::vector<std::string> Answer(T& t) {
        return {t.GetDlgItemText(T::kIdAnswer), t.GetDlgItemText(T::kIdGroup),
                t.GetDlgItemText(T::kIdRule)};
    }

    ScriptedPrompter prompter;
    ScriptedModals modals;
};

TEST_F(UrlTesterDlgTest, TestsTheQuestionAndShowsWhatDecided) {
    T dlg(kRobots);
    dlg.m_strAgent = "Googlebot";
    modals.Expect<T>([](T& t) {
        EXPECT_EQ(t.GetDlgItemText(T::kIdAgent), "Googlebot");
        EXPECT_FALSE(t.IsDlgItemEnabled(T::kIdTest)) << "no address yet";
        EXPECT_EQ(t.focusWidget(), t.GetDlgItem(T::kIdAddress)) << "the agent is filled in";

        struct Case {
            const char* agent;
            const char* address;
            std::vector<std::string> answer;
        };
        // The second case expects "googlebot/2.1" to pick the Googlebot group, so the dialog
        // matches the group with the version and letter case ignored. In the third case, OtherBot
        // gets the * group, whose /private/ rule blocks /private/news/. In the fourth case,
        // nothing matches /public, and the rule line says so.
        for (const Case& c : std::initializer_list<Case>{
                 {"Googlebot",
                  "https://example.com/private/news/today",
                  {"Allowed", "User-agent: Googlebot",
                   "Allow: /private/news/ in the group of User-agent: Googlebot"}},
                 {"googlebot/2.1",
                  "/private/x",
                  {"Disallowed", "User-agent: Googlebot",
                   "Disallow: /private/ in the group of User-agent: Googlebot"}},
                 {"OtherBot",
                  "/private/news/",
                  {"Disallowed", "User-agent: *", "Disallow: /private/ in the group of User-agent: *"}},
                 {"OtherBot",
                  "/public",
                  {"Allowed", "User-agent: *", "no rule matches: allowed"}},
             }) {
            t.SetDlgItemText(T::kIdAgent, c.agent);
            t.SetDlgItemText(T::kIdAddress, c.address);
            // Setting either field clears the previous answer, so each case starts with all three
            // outputs empty.
            EXPECT_EQ(Answer(t), (std::vector<std::string>{"", "", ""})) << "no answer yet";
            // Enter tests, and the dialog stays open for the next question.
            t.PressEnter(T::kIdAddress);
            EXPECT_FALSE(t.IsEnded());
            EXPECT_EQ(Answer(t), c.answer) << c.agent << " " << c.address;
        }
        // Changing only the address is enough to remove the last answer.
        t.SetDlgItemText(T::kIdAddress, "/private/y");
        EXPECT_EQ(Answer(t), (std::vector<std::string>{"", "", ""}))
            << "an answer goes when its question changes";
        // An agent of only spaces counts as none: Test is disabled and Enter does nothing.
        t.SetDlgItemText(T::kIdAgent, "  ");
        EXPECT_FALSE(t.IsDlgItemEnabled(T::kIdTest));
        t.PressEnter(T::kIdAddress);
        EXPECT_EQ(Answer(t), (std::vector<std::string>{"", "", ""})) << "nothing to test";
        t.PressEscape();
    });
    // Escape ends the dialog with the Cancel code.
    EXPECT_EQ(dlg.DoModal(), kIdCancel);
}

// The document's own text has a header the user never sees: its lines are named by their text.
// A rule that the file on disk holds in the same group gets its line number there; one changed
// since does not, and a file that cannot be read gives none.
TEST_F(UrlTesterDlgTest, LinesAreNumberedAsInTheFileOnDiskWhileUnchanged) {
    Sandbox sandbox;
    const std::string path = sandbox.Scratch() + "robots.txt";
    WriteBytes(path,
               "# Our robots.txt\r\n"        // 1
               "\r\n"                        // 2
               "User-agent: Googlebot\r\n"   // 3
               "Disallow: /private/\r\n"     // 4
               "\r\n"                        // 5
               "User-agent: *\r\n"           // 6
               "Disallow: /old/\r\n");       // 7
    // This text differs from the file on disk in its header and in the * group, which holds /new/
    // where the file has /old/. The Googlebot group and its rule are the same in both.
    const std::string document =
        "# header\n\nUser-agent: Googlebot\nDisallow: /private/\n\nUser-agent: *\nDisallow: /new/\n";
    // The second pass points at gone.txt, which is never written, so no line numbers can be found.
    for (const std::string& onDisk : {path, sandbox.Scratch() + "gone.txt"}) {
        T dlg(document);
        dlg.m_strDocumentPath = onDisk;
        const bool readable = onDisk == path;
        modals.Expect<T>([&](T& t) {
            t.SetDlgItemText(T::kIdAgent, "Googlebot");
            t.SetDlgItemText(T::kIdAddress, "/private/a");
            t.ClickDlgItem(T::kIdTest);
            EXPECT_EQ(Answer(t),
                      (std::vector<std::string>{
                          "Disallowed",
                          readable ? "User-agent: Googlebot (line 3 of robots.txt)"
                                   : "User-agent: Googlebot",
                          std::string("Disallow: /private/ in the group of User-agent: Googlebot") +
                              (readable ? " (line 4 of robots.txt)" : "")}));
            t.SetDlgItemText(T::kIdAgent, "OtherBot");
            t.SetDlgItemText(T::kIdAddress, "/new/a");
            t.ClickDlgItem(T::kIdTest);
            EXPECT_EQ(Answer(t), (std::vector<std::string>{
                                     "Disallowed",
                                     readable ? "User-agent: * (line 6 of robots.txt)"
                                              : "User-agent: *",
                                     "Disallow: /new/ in the group of User-agent: *"}))
                << "a rule the file does not hold has no line there";
            t.PressEscape();
        });
        dlg.DoModal();
    }
}

// A text with only a comment has no group, so every agent and address is allowed, and both the
// group and the rule report that no group applies.
TEST_F(UrlTesterDlgTest, AFileWithoutGroupsAllowsEverything) {
    T dlg("# nothing here\n");
    // Only the address is filled in, so the first focus goes to the empty agent field.
    dlg.m_strAddress = "/anything";
    modals.Expect<T>([](T& t) {
        EXPECT_EQ(t.focusWidget(), t.GetDlgItem(T::kIdAgent)) << "no agent yet";
        t.SetDlgItemText(T::kIdAgent, "Googlebot");
        t.ClickDlgItem(T::kIdTest);
        EXPECT_EQ(Answer(t), (std::vector<std::string>{"Allowed", "no group applies: allowed",
                                                       "no group applies: allowed"}));
        t.ClickDlgItem(kIdCancel);
    });
    EXPECT_EQ(dlg.DoModal(), kIdCancel);
}

// Checks every control's accessible name, role and read-only state, and that it can be reached
// with Tab.
TEST_F(UrlTesterDlgTest, EveryControlHasANameAndARoleAndTakesTheFocus) {
    T dlg(kRobots);
    modals.Expect<T>([](T& t) {
        struct Control {
            int id;
            const char* name;
            QAccessible::Role role;
            bool readOnly;
        };
        for (const Control& c : std::initializer_list<Control>{
                 {T::kIdAgent, "User agent", QAccessible::EditableText, false},
                 {T::kIdAddress, "Address or path", QAccessible::EditableText, false},
                 {T::kIdAnswer, "Answer", QAccessible::EditableText, true},
                 {T::kIdGroup, "Group", QAccessible::EditableText, true},
                 {T::kIdRule, "Deciding line", QAccessible::EditableText, true},
                 {T::kIdTest, "Test", QAccessible::Button, false},
                 {kIdCancel, "Close", QAccessible::Button, false},
             }) {
            QWidget* widget = t.GetDlgItem(c.id);
            ASSERT_NE(widget, nullptr) << c.name;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(accessible, nullptr) << c.name;
            // The & is stripped so that access-key markers in a label do not affect the name
            // compared.
            EXPECT_EQ(accessible->text(QAccessible::Name).remove('&').toStdString(), c.name);
            EXPECT_EQ(accessible->role(), c.role) << c.name;
            EXPECT_EQ(accessible->state().readOnly, c.readOnly) << c.name;
            // focusPolicy is a bit set, so only its TabFocus bit is tested.
            EXPECT_TRUE(widget->focusPolicy() & Qt::TabFocus) << c.name;
        }
        t.PressEscape();
    });
    dlg.DoModal();
}

}  // namespace
