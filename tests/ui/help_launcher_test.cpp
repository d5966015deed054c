/*
 * Tests OpenHelpPage, which joins a help location and a page name, hands that to the shell with
 * the location as working directory and the given owner, and raises a message box only for a local
 * page that is not there or one that no program can open. The ScriptedPrompter installs itself
 * through its ScopedSeam for its own life, so any message it was not told to expect fails the
 * test.
 */
#include "ui/help_launcher.h"

#include <gtest/gtest.h>
#include <QObject>

#include "recorders.h"
#include "sandbox.h"
#include "scripted_prompter.h"

namespace {

TEST(HelpLauncher, OpensThePageFromTheLocationAndReportsOnlyAMissingFile) {
    Sandbox sandbox;
    sandbox.WriteFile("help.htm", "<html></html>");
    RecordingShell shell;
    ScriptedPrompter prompter;
    QObject owner;

    OpenHelpPage(&owner, sandbox.Home(), "help.htm");
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].target, sandbox.Path("help.htm"));
    EXPECT_EQ(shell.calls[0].workingDirectory, sandbox.Home());
    EXPECT_EQ(shell.calls[0].owner, &owner);

    // A folder that lacks the page and a folder that does not exist give the same message, naming
    // the full path; each expectation is queued before its call.
    for (const std::string& location : {sandbox.Home(), sandbox.Path("gone/")}) {
        prompter.Expect(
            {&owner, "The help file, " + location + "botmanager.htm, could not be found.",
             "Error:  Cannot Find Help", MbIcon::Exclamation, MbButtons::Ok, 0},
            kIdOk);
        OpenHelpPage(&owner, location, "botmanager.htm");
    }

    // An address is opened without checking that the page exists.
    OpenHelpPage(&owner, "https://help.example/vantor/help/", "missing.htm");
    EXPECT_EQ(shell.calls.back().target, "https://help.example/vantor/help/missing.htm");
    shell.forcedResult = ShellResult::Failed;
    OpenHelpPage(&owner, sandbox.Home(), "help.htm");  // other failures are not reported
}

// A page that is there, or an address, with no program (no web browser) to show it is told as
// such, not as a missing file and not by silence.
TEST(HelpLauncher, APageThatNoProgramCanOpenIsReportedAsSuch) {
    Sandbox sandbox;
    sandbox.WriteFile("help.htm", "<html></html>");
    RecordingShell shell;
    ScriptedPrompter prompter;
    QObject owner;
    shell.forcedResult = ShellResult::NoProgram;
    for (const std::string& location : {sandbox.Home(), std::string("https://help.example/v/")}) {
        prompter.Expect({&owner, "No web browser could be found to open " + location + "help.htm.",
                         "Vantor", MbIcon::Exclamation, MbButtons::Ok, 0},
                        kIdOk);
        OpenHelpPage(&owner, location, "help.htm");
    }
    // Fails the test if either message never came.
    prompter.Verify();
}

}  // namespace
