/*
 * Drives the ui dialog layer through test dialogs built from templates and checks that each user
 * or program action reaches the right handler. TestDlg, ToggleDlg and CustomDlg each bind control
 * and menu notifications to member functions through a static CommandTable registered in their
 * constructors. Each records its calls in a public log vector, which the tests compare with an
 * expected sequence. Modal runs go through ScriptedModals, whose Expect callback acts inside the
 * running dialog chosen by template id. Non-modal tests call Create and act on the dialog
 * directly. The last tests check timers, filter strings, popup menus and the worker-thread checks.
 */
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <thread>

#include "manual_timers.h"
#include "scripted_modals.h"
#include "scripted_prompter.h"
#include "ui/dialog.h"
#include "ui/file_dialogs.h"
#include "ui/menu.h"

using namespace ui;

namespace {

// Control ids of the test template, plus kCmdCheck, the id of a menu item that the command table
// routes like a button click.
enum : int {
    kIdApply = 1010,
    kIdNotes = 1011,
    kIdName = 1012,
    kIdList = 1013,
    kIdRadioA = 1014,
    kIdRadioB = 1015,
    kIdRadioC = 1016,
    kIdRadioD = 1017,
    kIdCombo = 1018,
    kIdLog = 1019,
    kCmdCheck = 32000,
};

// Menu 500 has one File popup. Check sends kCmdCheck, and Exit sends command 2, which the close
// test shows ending the dialog through OnCancel, just as the close box does.
const MenuTemplate kMenu{500, {Popup("&File", {Item(kCmdCheck, "&Check"), Separator(), Item(2, "E&xit")})}};

// Builds template 77, the id ScriptedModals::Expect matches on. withDefault decides what Enter
// does in a single-line edit: with a default button, Enter clicks Apply; without one, Enter sends
// command 1 and reaches OnOK. kGroup starts a new radio group, so A–B and C–D form separate
// groups.
DialogTemplate MakeTemplate(bool withDefault) {
    return DialogTemplate{
        77,
        "Framework",
        200,
        120,
        kDlgNone,
        {
            {kIdStatic, Ctl::Label, "&Name:", 5, 5, 30, 9},
            {kIdName, Ctl::Edit, "", 40, 5, 100, 12, kAutoHScroll},
            {kIdNotes, Ctl::Edit, "", 5, 20, 100, 30, kMultiline | kWantReturn | kVScroll},
            {kIdLog, Ctl::Edit, "", 5, 52, 100, 20, kMultiline | kReadOnly | kVScroll},
            {kIdList, Ctl::ListBox, "", 110, 20, 80, 40, kNotify},
            {kIdRadioA, Ctl::RadioButton, "A", 5, 75, 30, 10, kGroup},
            {kIdRadioB, Ctl::RadioButton, "B", 40, 75, 30, 10},
            {kIdRadioC, Ctl::RadioButton, "C", 5, 88, 30, 10, kGroup},
            {kIdRadioD, Ctl::RadioButton, "D", 40, 88, 30, 10},
            {kIdCombo, Ctl::ComboDropList, "", 110, 75, 80, 60},
            {kIdApply, withDefault ? Ctl::DefPushButton : Ctl::PushButton, "&Apply", 145, 100, 50, 14},
            {kIdCancel, Ctl::PushButton, "Cancel", 90, 100, 50, 14},
        },
        &kMenu,
    };
}

// Dialog on template 77 whose overrides and command handlers only append to log, so each test can
// check which handlers ran and in what order.
class TestDlg final : public CDialog {
public:
    explicit TestDlg(bool withDefault = true) : CDialog(MakeTemplate(withDefault)) {
        // Binds the static table below to this object, so its notifications reach these member
        // functions.
        UseCommandTable(this, kCommands);
    }
    std::vector<std::string> log;
    // When set, OnInitDialog ends the dialog with 42 before any run; see
    // EndingInInitReturnsWithoutARun.
    bool endInInit = false;

protected:
    bool OnInitDialog() override {
        log.push_back("init");
        if (endInInit) EndDialog(42);
        return true;
    }
    // Only logs and does not end the dialog, so a test can reach OnOK through Enter and then still
    // press Escape in the same run.
    void OnOK() override { log.push_back("OnOK"); }
    // Ends with kIdCancel, which DoModal then returns. Escape, the close box and the Exit menu
    // item all arrive here.
    void OnCancel() override {
        log.push_back("OnCancel");
        EndDialog(kIdCancel);
    }
    // The count includes the entry just pushed, so timer 7 is killed on its second call, when the
    // log holds "timer:7" twice.
    void OnTimer(int id) override {
        log.push_back("timer:" + std::to_string(id));
        // Timer 1 fires once, as a reconnect after a new document root does; timer 7 twice.
        if (id == 1 || (id == 7 && std::count(log.begin(), log.end(), "timer:7") == 2))
            KillTimer(id);
    }

private:
    void OnApply() { log.push_back("apply"); }
    // Reads the edit's text at notification time, so SetDlgItemText(kIdName, "x") logs "name:x".
    void OnNameChange() { log.push_back("name:" + GetDlgItemText(kIdName)); }
    // Logs the selection as the list reports it after the change. This can be -1 when the index
    // picked does not exist.
    void OnListSel() { log.push_back("sel:" + std::to_string(ListGetCurSel(kIdList))); }
    void OnListDbl() { log.push_back("dbl:" + std::to_string(ListGetCurSel(kIdList))); }
    void OnComboSel() { log.push_back("combo:" + std::to_string(ListGetCurSel(kIdCombo))); }
    void OnCheck() { log.push_back("check"); }

    // Shared by every TestDlg. Each entry pairs a control or menu id and a notification kind with
    // a member function.
    static const CommandTable<TestDlg> kCommands;
};

// Apply and kCmdCheck both use Clicked, so a menu choice is routed through the same table as a
// button. The list has one entry per notification kind it handles.
const CommandTable<TestDlg> TestDlg::kCommands = {
    {kIdApply, Notify::Clicked, &TestDlg::OnApply},
    {kIdName, Notify::Change, &TestDlg::OnNameChange},
    {kIdList, Notify::SelChange, &TestDlg::OnListSel},
    {kIdList, Notify::DblClk, &TestDlg::OnListDbl},
    {kIdCombo, Notify::SelChange, &TestDlg::OnComboSel},
    {kCmdCheck, Notify::Clicked, &TestDlg::OnCheck},
};

// Sends one key press synchronously, with no release event, so any handler has run before Key
// returns and the test can check the log right away.
void Key(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// Traced: init is logged when the run starts, and the program's text change logs name:x. Enter in
// the single-line name edit clicks the default Apply. Enter on Cancel ends the run with kIdCancel,
// which DoModal returns.
TEST(DialogFramework, CommandsAndKeysReachTheirHandlers) {
    ScriptedModals modals;
    TestDlg dlg;
    modals.Expect(77, [](CDialog& d) {
        auto& t = static_cast<TestDlg&>(d);
        t.SetDlgItemText(kIdName, "x");                      // a change by the program notifies
        Key(t.GetDlgItem(kIdName), Qt::Key_Return);          // Enter: the default button
        Key(t.GetDlgItem(kIdCancel), Qt::Key_Return);        // Enter on a button presses it...
        EXPECT_TRUE(t.IsEnded());
    });
    EXPECT_EQ(dlg.DoModal(), kIdCancel);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"init", "name:x", "apply", "OnCancel"}));
}

// Built without a default button. Enter in the multiline notes (kWantReturn) stays a line break.
// Enter in the read-only log falls back to command 1 and OnOK, which does not end the run; Escape
// on the list then does.
TEST(DialogFramework, EnterInEditsThatTakeItAndWithoutADefaultButton) {
    ScriptedModals modals;
    TestDlg dlg(false);
    modals.Expect(77, [](CDialog& d) {
        auto& t = static_cast<TestDlg&>(d);
        auto* notes = t.Item<QPlainTextEdit>(kIdNotes);
        notes->setFocus();
        Key(notes, Qt::Key_Return);  // a line break in the notes, no command
        // CR LF line breaks come back unchanged from the multiline edit.
        t.SetDlgItemText(kIdNotes, "one\r\ntwo");
        EXPECT_EQ(t.GetDlgItemText(kIdNotes), "one\r\ntwo");
        Key(t.GetDlgItem(kIdLog), Qt::Key_Return);  // read-only log: Enter is command 1
        Key(t.GetDlgItem(kIdList), Qt::Key_Escape);
    });
    dlg.DoModal();
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"init", "OnOK", "OnCancel"}));
}

// Traced: setting selection 1 and deleting that entry notify nothing. The list then holds zero and
// two, so a user pick of index 2 leaves no selection and logs sel:-1. The double-click logs dbl:0,
// and the combo pick logs combo:1.
TEST(DialogFramework, OnlyUserSelectionsNotify) {
    ScriptedModals modals;
    TestDlg dlg;
    modals.Expect(77, [](CDialog& d) {
        auto& t = static_cast<TestDlg&>(d);
        for (const char* s : {"zero", "one", "two"}) t.ListAddString(kIdList, s);
        t.ListSetCurSel(kIdList, 1);
        t.ListDeleteString(kIdList, 1);
        t.SelectAsUser(kIdList, 2);
        t.DoubleClickAsUser(kIdList, 0);
        t.ListAddString(kIdCombo, "c0");
        t.ListAddString(kIdCombo, "c1");
        // The item data stays tied to entry 1 and still reads back as 99 after the user selects
        // it.
        t.ListSetItemData(kIdCombo, 1, 99);
        EXPECT_EQ(t.ListGetCurSel(kIdCombo), -1) << "a drop-down list starts with no selection";
        t.SelectAsUser(kIdCombo, 1);
        EXPECT_EQ(t.ListGetItemData(kIdCombo, 1), 99);
        // Index 1 now holds "two", because "one" was deleted.
        EXPECT_EQ(t.ListGetText(kIdList, 1), "two");
        t.EndDialog(kIdOk);
    });
    EXPECT_EQ(dlg.DoModal(), kIdOk);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"init", "sel:-1", "dbl:0", "combo:1"}));
}

// Uses Create alone, with no modal run, so the expected log has no init entry, only check. kGroup
// on A and on C makes two groups, so clicking B unchecks A but leaves C checked.
TEST(DialogFramework, RadioGroupsAreExclusiveWithinEachGroup) {
    TestDlg dlg;
    dlg.Create();
    dlg.ClickDlgItem(kIdRadioA);
    dlg.ClickDlgItem(kIdRadioC);
    dlg.ClickDlgItem(kIdRadioB);
    EXPECT_FALSE(dlg.IsDlgButtonChecked(kIdRadioA));
    EXPECT_TRUE(dlg.IsDlgButtonChecked(kIdRadioB));
    EXPECT_TRUE(dlg.IsDlgButtonChecked(kIdRadioC));
    dlg.EnableDlgItem(kIdApply, false);
    dlg.ClickDlgItem(kIdApply);  // a disabled button does nothing
    dlg.ChooseMenuCommand(kCmdCheck);
    dlg.CheckMenuItem(kCmdCheck, true);
    EXPECT_TRUE(dlg.MenuAction(kCmdCheck)->isChecked());
    // Once the item is disabled, the second choice of the same command logs nothing.
    dlg.EnableMenuItem(kCmdCheck, false);
    dlg.ChooseMenuCommand(kCmdCheck);
    EXPECT_EQ(dlg.log, std::vector<std::string>{"check"});
}

// Radio buttons and a check box whose handlers log the state they find, and a help page.
enum : int { kIdRadioX = 1030, kIdRadioY = 1031, kIdBox = 1032 };

// Dialog 78 whose handlers log the checked state they read at notification time, as "x:on" or
// "z:off", so the log shows the state each change left. Unlike TestDlg, it overrides OnHelp.
class ToggleDlg final : public CDialog {
public:
    ToggleDlg()
        : CDialog(DialogTemplate{78,
                                 "Toggles",
                                 120,
                                 60,
                                 kDlgNone,
                                 {
                                     {kIdRadioX, Ctl::RadioButton, "X", 5, 5, 30, 10, kGroup},
                                     {kIdRadioY, Ctl::RadioButton, "Y", 40, 5, 30, 10},
                                     {kIdBox, Ctl::CheckBox, "Z", 5, 20, 30, 10},
                                     {kIdCancel, Ctl::PushButton, "Cancel", 60, 40, 50, 14},
                                 }}) {
        UseCommandTable(this, kCommands);
    }
    std::vector<std::string> log;

protected:
    void OnHelp() override { log.push_back("help"); }

private:
    // Reads the state after the change, so a click that unchecks the box logs z:off.
    void Log(const char* what, int id) {
        log.push_back(std::string(what) + (IsDlgButtonChecked(id) ? ":on" : ":off"));
    }
    void OnX() { Log("x", kIdRadioX); }
    void OnY() { Log("y", kIdRadioY); }
    void OnBox() { Log("z", kIdBox); }

    static const CommandTable<ToggleDlg> kCommands;
};

const CommandTable<ToggleDlg> ToggleDlg::kCommands = {
    {kIdRadioX, Notify::Clicked, &ToggleDlg::OnX},
    {kIdRadioY, Notify::Clicked, &ToggleDlg::OnY},
    {kIdBox, Notify::Clicked, &ToggleDlg::OnBox},
};

// Performs the accessibility toggle action on the widget's accessible interface, as an assistive
// tool would. ASSERT in a void helper returns only from the helper, but it still marks the test
// failed if the interface or its action interface is missing.
void ToggleAsAssistiveTool(QWidget* button) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->actionInterface(), nullptr);
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

// A handler follows the state of its button, whether a click, the keyboard or an assistive
// tool's action changed it; the program's own changes notify nothing.
TEST(DialogFramework, RadioButtonsAndCheckBoxesReportEveryChangeOfTheirState) {
    ToggleDlg dlg;
    dlg.Create();
    // Traced: the three CheckDlgButton calls notify nothing. Clicking Y logs y:on. The assistive
    // toggle turns the box on (z:on), then turns X on (x:on), which unchecks Y. The final click
    // turns the box off (z:off).
    dlg.CheckDlgButton(kIdRadioX, true);
    dlg.CheckDlgButton(kIdBox, true);
    dlg.CheckDlgButton(kIdBox, false);
    dlg.ClickDlgItem(kIdRadioY);
    ToggleAsAssistiveTool(dlg.GetDlgItem(kIdBox));
    ToggleAsAssistiveTool(dlg.GetDlgItem(kIdRadioX));
    EXPECT_FALSE(dlg.IsDlgButtonChecked(kIdRadioY));
    dlg.ClickDlgItem(kIdBox);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"y:on", "z:on", "x:on", "z:off"}));
}

// F1 in any control of the window, or in the window itself, opens the window's help page; a
// window without one does nothing.
TEST(DialogFramework, F1OpensTheHelpPageOfTheWindow) {
    ToggleDlg dlg;
    dlg.Create();
    Key(dlg.GetDlgItem(kIdBox), Qt::Key_F1);
    Key(dlg.GetDlgItem(kIdCancel), Qt::Key_F1);
    Key(&dlg, Qt::Key_F1);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"help", "help", "help"}));
    // TestDlg has no OnHelp override, so F1 there adds nothing to its log.
    TestDlg other;
    other.Create();
    Key(other.GetDlgItem(kIdList), Qt::Key_F1);
    EXPECT_EQ(other.log, std::vector<std::string>{});
}

// close() sends a close event, which reaches OnCancel like menu command 2. The same object runs
// twice, and each run calls OnInitDialog again, hence the two init entries.
TEST(DialogFramework, CloseBoxAndMenuExitSendCommandTwo) {
    ScriptedModals modals;
    TestDlg dlg;
    modals.Expect(77, [](CDialog& d) { d.close(); });
    EXPECT_EQ(dlg.DoModal(), kIdCancel);
    modals.Expect(77, [](CDialog& d) { d.ChooseMenuCommand(2); });
    EXPECT_EQ(dlg.DoModal(), kIdCancel);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"init", "OnCancel", "init", "OnCancel"}));
}

TEST(DialogFramework, EndingInInitReturnsWithoutARun) {
    // EndDialog inside OnInitDialog makes DoModal return its code, 42, at once.
    TestDlg dlg;
    dlg.endInInit = true;
    EXPECT_EQ(dlg.DoModal(), 42);  // the strict hook would fail the test had it been asked
}

// Builds two dialogs with 8- and 16-point fonts and expects Apply's pixel size and position to
// scale by about 2. The 0.25 tolerance absorbs rounding, because dialog units are measured against
// the font.
TEST(DialogFramework, DialogUnitsFollowTheFont) {
    TestDlg small;
    QFont font = small.font();
    font.setPointSizeF(8);
    small.setFont(font);
    small.Create();
    TestDlg large;
    font.setPointSizeF(16);
    large.setFont(font);
    large.Create();
    const QRect a = small.GetDlgItem(kIdApply)->geometry();
    const QRect b = large.GetDlgItem(kIdApply)->geometry();
    EXPECT_NEAR(double(b.width()) / a.width(), 2.0, 0.25);
    EXPECT_NEAR(double(b.x()) / a.x(), 2.0, 0.25);
    EXPECT_NEAR(double(b.height()) / a.height(), 2.0, 0.25);
    // Each control's object name is "id" followed by its numeric id, 1010 for Apply.
    EXPECT_EQ(small.GetDlgItem(kIdApply)->objectName(), "id1010");
}

// A control of our own (as the remote tree is), derived from a list box.
class OwnList final : public QListWidget {
public:
    explicit OwnList(QWidget* parent) : QListWidget(parent) {}
};

// Its template uses Ctl::Custom with a factory lambda that builds an OwnList under the given
// parent. Selection changes in that list are still routed through the command table.
class CustomDlg final : public CDialog {
public:
    static constexpr int kIdOwn = 1030;
    CustomDlg()
        : CDialog(DialogTemplate{78,
                                 "Custom",
                                 120,
                                 80,
                                 kDlgNone,
                                 {
                                     {kIdOwn, Ctl::Custom, "", 5, 6, 100, 50, kNone, 0,
                                      [](QWidget* parent) { return new OwnList(parent); }},
                                     {kIdCancel, Ctl::PushButton, "Cancel", 60, 60, 50, 14},
                                 }}) {
        UseCommandTable(this, kCommands);
    }
    std::vector<std::string> log;

protected:
    void OnCancel() override {
        log.push_back("cancel");
        EndDialog(kIdCancel);
    }

private:
    void OnOwnSel() { log.push_back("sel:" + std::to_string(ListGetCurSel(kIdOwn))); }
    static const CommandTable<CustomDlg> kCommands;
};

const CommandTable<CustomDlg> CustomDlg::kCommands = {
    {CustomDlg::kIdOwn, Notify::SelChange, &CustomDlg::OnOwnSel},
};

TEST(DialogFramework, CustomControlsAreBuiltAndAddressedLikeTheOthers) {
    CustomDlg dlg;
    dlg.Create();
    QWidget* own = dlg.GetDlgItem(CustomDlg::kIdOwn);
    ASSERT_NE(dynamic_cast<OwnList*>(own), nullptr);
    EXPECT_EQ(own->parentWidget(), dlg.GetDlgItem(kIdCancel)->parentWidget());
    EXPECT_EQ(own->objectName(), "id1030");
    // The expected rectangle converts the left and right edges (5 and 105) and the top and bottom
    // edges (6 and 56), then subtracts. The size therefore matches the converted edges rather than
    // a separately rounded width of 100 and height of 50.
    EXPECT_EQ(own->geometry(), QRect(dlg.ToPixelsX(5), dlg.ToPixelsY(6),
                                     dlg.ToPixelsX(105) - dlg.ToPixelsX(5),
                                     dlg.ToPixelsY(56) - dlg.ToPixelsY(6)));
    for (const char* s : {"/cgi-bin/", "/images/"}) dlg.ListAddString(CustomDlg::kIdOwn, s);
    dlg.SelectAsUser(CustomDlg::kIdOwn, 1);  // reports as the list box it is derived from
    Key(own, Qt::Key_Escape);                // the dialog's keys work in it too
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"sel:1", "cancel"}));
}

// ManualTimers replaces Qt's timers in this scope. started records every SetTimer call, restarts
// included, and Fire calls OnTimer by hand, returning false for a timer that is not running.
// Traced: timer 2 fires twice, and timer 1 fires once before its handler kills it. Timer 2 is
// still running until dlg leaves the scope.
TEST(DialogFramework, TimersGoThroughTheInstalledHostAndEndWithTheDialog) {
    ManualTimers timers;
    {
        TestDlg dlg;
        dlg.SetTimer(1, 2000);
        dlg.SetTimer(2, 500);
        dlg.SetTimer(2, 750);  // a running timer restarts with the new period
        EXPECT_EQ(timers.started, (std::vector<std::pair<int, int>>{{1, 2000}, {2, 500}, {2, 750}}));
        EXPECT_EQ(timers.PeriodOf(1, &dlg), 2000);
        EXPECT_EQ(timers.PeriodOf(2, &dlg), 750);
        EXPECT_TRUE(timers.Fire(2));
        EXPECT_TRUE(timers.Fire(2)) << "a timer keeps running until it is killed";
        EXPECT_TRUE(timers.Fire(1, &dlg));
        EXPECT_FALSE(timers.IsRunning(1)) << "the handler killed it";
        EXPECT_FALSE(timers.Fire(1));
        dlg.KillTimer(5);  // not running: nothing happens
        EXPECT_EQ(dlg.log, (std::vector<std::string>{"timer:2", "timer:2", "timer:1"}));
        EXPECT_TRUE(timers.IsRunning(2, &dlg));
    }
    EXPECT_FALSE(timers.IsRunning(2)) << "a dialog's timers end with it";
}

// Without a manual host the timers are Qt's: they fire from the event loop.
TEST(DialogFramework, QtTimersCallOnTimerFromTheEventLoop) {
    TestDlg dlg;
    dlg.SetTimer(7, 0);
    // A zero period makes the timer due on every pass. The loop stops after two entries or 100000
    // passes, so a timer that never fires fails the check instead of hanging.
    for (int pass = 0; pass < 100000 && dlg.log.size() < 2; ++pass)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"timer:7", "timer:7"}));
    // One more pass would produce a third call if the kill in OnTimer had not taken effect.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    EXPECT_EQ(dlg.log.size(), 2u) << "killed in its handler, the timer fires no more";
}

// Each description|pattern pair, ended by ||, becomes one Qt filter, and the filters are joined by
// ;;. *.* becomes *. When the description has no parenthesised patterns, they are appended, with ;
// turned into spaces.
TEST(DialogFramework, FilterStringsBecomeQtFilters) {
    EXPECT_EQ(ToQtFilter("Text Files (*.txt)|*.txt|All Files (*.*)|*.*||"),
              "Text Files (*.txt);;All Files (*)");
    EXPECT_EQ(ToQtFilter("Pages|*.htm;*.html||"), "Pages (*.htm *.html)");
}

// ExpectPopup receives the template as passed, including the checked flag on item 2. The id its
// callback returns is what TrackPopupMenu returns.
TEST(DialogFramework, PopupMenusGoThroughTheHook) {
    ScriptedModals modals;
    MenuTemplate menu{153, {Item(1, "One"), Item(2, "Two")}};
    menu.items[1].checked = true;
    modals.ExpectPopup([](const MenuTemplate& m) {
        EXPECT_TRUE(m.Find(2)->checked);
        return 2;
    });
    EXPECT_EQ(TrackPopupMenu(menu, nullptr, {}), 2);
}

// Runs fn on a new thread and waits for it. Marked maybe_unused because release builds skip the
// only test that calls it.
[[maybe_unused]] void OnWorkerThread(const std::function<void()>& fn) {
    std::thread worker(fn);
    worker.join();
}

TEST(DialogFrameworkDeathTest, ModalRunsPopupMenusAndFileDialogsOnAWorkerThreadStop) {
#ifdef QT_NO_DEBUG
    GTEST_SKIP() << "only debug builds check the thread";
#else
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    TestDlg dlg;
    // Each check expects the process to die with the given message when the call is made off the
    // main thread.
    EXPECT_DEATH(OnWorkerThread([&] { dlg.DoModal(); }), "a modal dialog run on a worker thread");
    const MenuTemplate menu{153, {Item(1, "One")}};
    EXPECT_DEATH(OnWorkerThread([&] { TrackPopupMenu(menu, nullptr, {}); }),
                 "a popup menu asked for on a worker thread");
    EXPECT_DEATH(OnWorkerThread([] { RunFileDialog({}); }),
                 "a file dialog asked for on a worker thread");
#endif
}

}  // namespace
