/*
 * The main window builds its menus and controls from static templates and routes their ids through
 * kCommands to its handlers. It keeps the disallow list box and the agent combo in step with the
 * rule store of the open document: edits go through m_commands, whose undo stack drives the Edit
 * menu, and PathInserted, PathRemoved, PathChanged, ListCleared and EditRestored mirror each
 * change in the controls. FTP work is forwarded to m_site, which is destroyed before the rest of
 * the window. File commands ask about unsaved changes through QuerySaveChanges, and File Open and
 * each successful save report the problems a crawler would meet.
 */
#include "app/vantor_dlg.h"

#include <QAction>
#include <QCursor>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QUndoStack>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/about_dlg.h"
#include "app/app_state.h"
#include "app/header_editor_dlg.h"
#include "app/preferences_dlg.h"
#include "app/site_history_dlg.h"
#include "app/source_editor_dlg.h"
#include "platform/atomic_file.h"
#include "platform/prompter.h"
#include "platform/shell.h"
#include "platform/site.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "remote/remote_tree_ctrl.h"
#include "robotdb/ai_crawler_list.h"
#include "robotdb/robot_manager_dlg.h"
#include "rules/add_path_dlg.h"
#include "rules/ai_crawler_dlg.h"
#include "rules/document_file.h"
#include "rules/robots_checker.h"
#include "rules/robots_reader.h"
#include "rules/robots_writer.h"
#include "rules/url_tester_dlg.h"
#include "ui/file_dialogs.h"
#include "ui/help_launcher.h"
#include "ui/icons.h"
#include "ui/menu.h"
#include "web/impact_check_dlg.h"
#include "web/live_check_dlg.h"

using namespace ui;

namespace {

using D = CVantorDlg;

// Every command id in this menu has a handler row in kCommands.
const MenuTemplate kMainMenu{
    144,
    {
        Popup("&File", {Item(D::kCmdFileNew, "&New"), Separator(), Item(D::kCmdFileOpen, "&Open"),
                        Item(D::kCmdFileSave, "&Save"), Item(D::kCmdFileSaveAs, "Save &As"),
                        Separator(), Item(D::kCmdVerifySource, "&Verify Source"),
                        Item(D::kCmdCompareLive, "Compare with &Live Site..."),
                        Item(D::kCmdSiteHistory, "Site &History..."), Separator(),
                        Item(D::kCmdExit, "E&xit")}),
        Popup("&Edit", {Item(D::kCmdUndo, "&Undo"), Item(D::kCmdRedo, "&Redo")}),
        Popup("&Robots", {Item(D::kCmdRemoveItem, "&Remove Item"),
                          Item(D::kCmdClearDisallowList, "&Clear Disallow List"), Separator(),
                          Item(D::kCmdRobotManager, "Robot &Manager"), Separator(),
                          Item(D::kCmdTestUrl, "&Test a URL..."),
                          Item(D::kCmdCheckImpact, "Check &Impact..."),
                          Item(D::kCmdBlockAiCrawlers, "Block &AI Crawlers...")}),
        Popup("&Preferences", {Item(D::kCmdEditHeader, "&Edit Header"), Separator(),
                               Item(D::kCmdOptions, "&Options")}),
        Popup("&Help",
              {Item(D::kCmdHelpContents, "&Help Contents"), Separator(),
               Item(D::kCmdAbout, "About Vantor..."), Item(D::kCmdHomePage, "&Home Page")}),
    },
};

// Not attached to the window: OnAgentPicker copies its only popup into a context menu and acts on
// the id TrackPopupMenu returns, so these ids have no rows in kCommands.
const MenuTemplate kPickerMenu{
    153,
    {
        Popup("bots", {Item(D::kCmdKnownRobots, "Known Robot List"),
                       Item(D::kCmdPopularEngines, "Popular Search Engines"),
                       Item(D::kCmdUserDefined, "User Defined Robots"), Separator(),
                       Item(D::kCmdEditRobotInfo, "&Edit Robot Information"), Separator(),
                       Item(D::kCmdShowUsedOnly, "Show used User-Agents only")}),
    },
};

// Coordinates are x, y, width and height in the units ToPixelsY converts; the status edit (y 188,
// height 51, ending at 239) covers the hidden live-check button (y 225, height 14) until
// OfferLiveCheck shrinks it.
const DialogTemplate kTemplate{
    D::kIdd,
    "Vantor Standard",
    402,
    244,
    kDlgMinimizeBox | kDlgAppWindow,
    {
        {kIdStatic, Ctl::GroupBox, "Agent Rules", 7, 7, 169, 158},
        {D::kIdAgentList, Ctl::ComboDropList, "", 14, 19, 140, 125, kVScroll},
        {D::kIdAgentPicker, Ctl::PushButton, "", 156, 20, 15, 11, kBitmap | kNotify, kBitmapPicker,
         nullptr, "Choose robot list"},
        {kIdStatic, Ctl::Label, "Block These Directories and Files:", 13, 34, 131, 9, kTransparent},
        {D::kIdDisallowList, Ctl::ListBox, "", 14, 44, 156, 115,
         kNotify | kHScroll | kVScroll | kNoIntegralHeight},
        {D::kIdClear, Ctl::PushButton, "&Clear", 7, 169, 41, 16},
        {D::kIdRemove, Ctl::PushButton, "&Remove", 51, 169, 38, 16},
        {D::kIdModify, Ctl::PushButton, "&Modify", 92, 169, 39, 16},
        {D::kIdAdd, Ctl::PushButton, "&Add", 135, 169, 42, 16},
        // Its arrows would be read out as three symbols.
        {D::kIdAddRemote, Ctl::PushButton, "<<<", 179, 76, 30, 14, kNone, 0, nullptr,
         "Add the selected path"},
        {D::kIdSiteGroup, Ctl::GroupBox, "Remote FTP Site", 212, 7, 183, 158},
        // Shown while logged on; its name and tool tip say how the connection is protected.
        {D::kIdSecurity, Ctl::Icon, "", 381, 4, 11, 10, kHidden, kIconSecurity, nullptr,
         "Connection security"},
        {D::kIdRemoteTree, Ctl::Custom, "Tree2", 217, 18, 174, 143, kShowSelAlways, 0,
         [](QWidget* parent) { return new CRemoteTreeCtrl(parent); }},
        {D::kIdDownload, Ctl::PushButton, "Download Robots.Txt", 211, 168, 54, 18, kMultiLineText},
        {D::kIdUpload, Ctl::PushButton, "&Upload Robots.Txt", 267, 168, 56, 18, kMultiLineText},
        {D::kIdLogon, Ctl::PushButton, "&Logon FTP Server", 328, 168, 67, 17},
        // The status area takes the row of the live check's button until that is offered.
        {D::kIdStatus, Ctl::Edit, "", 7, 188, 388, 51,
         kMultiline | kReadOnly | kVScroll | kBorder | kSunken, 0, nullptr, "Status"},
        {D::kIdCompareLive, Ctl::PushButton, "Compare with Li&ve Site", 295, 225, 100, 14, kHidden},
    },
    &kMainMenu,
    kIconVantor,
};

}  // namespace

// Each row ties a control or menu id and a notification to a handler. The Remove button and Remove
// Item share OnRemove, and the live-check button and its menu item share OnCompareLive, while the
// Clear button and Clear Disallow List have handlers of their own.
const CommandTable<CVantorDlg> CVantorDlg::kCommands = {
    {kIdAdd, Notify::Clicked, &D::OnAdd},
    {kIdModify, Notify::Clicked, &D::OnModify},
    {kIdRemove, Notify::Clicked, &D::OnRemove},
    {kCmdRemoveItem, Notify::Clicked, &D::OnRemove},
    {kIdClear, Notify::Clicked, &D::OnClear},
    {kCmdClearDisallowList, Notify::Clicked, &D::OnClearDisallowList},
    {kCmdUndo, Notify::Clicked, &D::OnUndo},
    {kCmdRedo, Notify::Clicked, &D::OnRedo},
    {kCmdSiteHistory, Notify::Clicked, &D::OnSiteHistory},
    {kIdAgentList, Notify::SelChange, &D::OnAgentChanged},
    {kIdAgentPicker, Notify::Clicked, &D::OnAgentPicker},
    {kCmdExit, Notify::Clicked, &D::OnExit},
    {kCmdHelpContents, Notify::Clicked, &D::OnHelpContents},
    {kCmdAbout, Notify::Clicked, &D::OnAbout},
    {kCmdRobotManager, Notify::Clicked, &D::OnRobotManager},
    {kCmdTestUrl, Notify::Clicked, &D::OnTestUrl},
    {kCmdBlockAiCrawlers, Notify::Clicked, &D::OnBlockAiCrawlers},
    {kCmdEditHeader, Notify::Clicked, &D::OnEditHeader},
    {kCmdOptions, Notify::Clicked, &D::OnOptions},
    {kCmdFileNew, Notify::Clicked, &D::OnFileNew},
    {kCmdFileOpen, Notify::Clicked, &D::OnFileOpen},
    {kCmdFileSave, Notify::Clicked, &D::OnFileSave},
    {kCmdFileSaveAs, Notify::Clicked, &D::OnFileSaveAs},
    {kCmdVerifySource, Notify::Clicked, &D::OnVerifySource},
    {kCmdCompareLive, Notify::Clicked, &D::OnCompareLive},
    {kCmdCheckImpact, Notify::Clicked, &D::OnCheckImpact},
    {kIdCompareLive, Notify::Clicked, &D::OnCompareLive},
    {kCmdHomePage, Notify::Clicked, &D::OnHomePage},
    {kIdLogon, Notify::Clicked, &D::OnLogon},
    {kIdAddRemote, Notify::Clicked, &D::OnAddRemote},
    {kIdUpload, Notify::Clicked, &D::OnUpload},
    {kIdDownload, Notify::Clicked, &D::OnDownload},
};

// m_commands works on m_document, and m_site on this window and the shared application state; the
// command table is installed only once all of them are built.
CVantorDlg::CVantorDlg(CAppState& app, QWidget* parent)
    : CDialog(kTemplate, parent),
      m_app(app),
      m_document(app.ProgramDirectory(), app.SettingsFile(), this),
      m_agents(app.ProgramDirectory()),
      m_commands(m_document),
      m_site(std::make_unique<CRemoteSiteCtrl>(*this, app)) {
    UseCommandTable(this, kCommands);
}

// The FTP side goes first: its workers may still report to the window.
CVantorDlg::~CVantorDlg() {
    // With m_site null from here on, UpdateControls and UpdateTitle return at once if anything
    // calls them during the rest of the teardown.
    m_site.reset();
}

bool CVantorDlg::OnInitDialog() {
    // The database number starts at kNone; kKnownRobots is set only after the combo is filled and
    // the session file is created.
    m_agents.SetDatabaseNumber(CAgentList::kNone);
    m_agents.SetShowUsedOnly(false);
    AppendSystemMenuItem(kSysCmdAbout, "&About Vantor...");

    // No FTP connection yet.
    m_site->OnInitDialog();

    // Enables Remove, Clear and Modify from the working list as it stands and lets m_site set its
    // own controls.
    UpdateControls();
    m_commands.m_nEggStep = 0;

    // The known robots fill the list, and a new user starts on its first entry.
    FillAgentList();
    SelectFirstAgent();

    // The rule store's session file is created in the application's temporary folder; the used
    // counts that FillAgentList shows come from the session.
    RuleStore().CreateSessionFile(m_app.Temp());
    // With this flag off, AppendStatusLines drops every line that starts with "::".
    m_commands.m_bProcessReport = false;
    // SetDlgItemText replaces whatever the status area held, so these two lines always start it.
    SetDlgItemText(kIdStatus, std::string(kProductLine) + "\r\n" + kNoticeLine);
    // The status area only grows: nothing to undo, and no copy of every line kept for undoing.
    Item<QPlainTextEdit>(kIdStatus)->setUndoRedoEnabled(false);

    // The combo's database and the rule store's are set together, as SwitchDatabase does for later
    // choices.
    m_agents.SetDatabaseNumber(CAgentList::kKnownRobots);
    RuleStore().SetDatabase(CAgentList::kKnownRobots);

    // Ctrl+Z undoes; redo answers to Ctrl+Shift+Z and Ctrl+Y. A menu action that is not found is
    // skipped.
    if (QAction* undo = MenuAction(kCmdUndo))
        undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    if (QAction* redo = MenuAction(kCmdRedo))
        redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                            QKeySequence(Qt::CTRL | Qt::Key_Y)});
    QUndoStack& stack = m_document.UndoStack();
    // Two loops because the bool signals and the string signals have different types and cannot
    // share one initializer list; any of the four rebuilds both Edit entries.
    for (const auto changed : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged})
        connect(&stack, changed, this, [this] { UpdateUndoMenu(); });
    for (const auto changed : {&QUndoStack::undoTextChanged, &QUndoStack::redoTextChanged})
        connect(&stack, changed, this, [this] { UpdateUndoMenu(); });
    // Sets the entries once now, as the signals fire only on later changes.
    UpdateUndoMenu();
    UpdateTitle();
    return true;
}

// ---- Status area, button states, caption

void CVantorDlg::AppendStatusLine(const std::string& text) {
    AppendStatusLines({text});
}

// Joins the kept lines into one appended block, with each CR LF inside a line turned into a line
// break. If any kept line contains "Done" (letter case counts), the controls are updated
// afterwards. Example: {"::step", "Done"} with m_bProcessReport off shows only "Done" and then
// calls UpdateControls.
void CVantorDlg::AppendStatusLines(const std::vector<std::string>& lines) {
    auto* status = Item<QPlainTextEdit>(kIdStatus);
    // Nothing is shown while the status edit cannot be found.
    if (!status) return;
    QString text;
    bool any = false;
    bool done = false;
    for (const std::string& line : lines) {
        if (line.starts_with("::") && !m_commands.m_bProcessReport) continue;
        if (any) text += '\n';
        text += ToDisplayText(line).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        any = true;
        // Dropped "::" lines never reach this test, so they cannot set done.
        done = done || line.find("Done") != std::string::npos;
    }
    // All lines dropped, or none given: nothing is appended and the controls are left as they
    // were.
    if (!any) return;
    // One block per line: the text already shown is never laid out again.
    status->appendPlainText(text);
    // Scrolls to the bottom so the newest line is in view.
    status->verticalScrollBar()->setValue(status->verticalScrollBar()->maximum());
    if (done) UpdateControls();
}

void CVantorDlg::UpdateControls() {
    // The FTP side is gone while the window is being destroyed.
    if (!m_site) return;
    // Remove, Clear and Modify are enabled only while the current agent's working list holds at
    // least one path.
    const bool hasPaths = !RuleStore().WorkingList().empty();
    EnableDlgItem(kIdRemove, hasPaths);
    EnableDlgItem(kIdClear, hasPaths);
    EnableDlgItem(kIdModify, hasPaths);
    m_site->UpdateControls();
}

void CVantorDlg::UpdateTitle() {
    if (!m_site) return;
    // The window caption follows the document's path and modified state; the site group box shows
    // m_site's caption.
    SetWindowText(document_file::Caption(m_document.Path(), m_document.IsModified()));
    SetDlgItemText(kIdSiteGroup, m_site->Caption());
}

void CVantorDlg::RefreshControls() {
    // The captions first: the padlock goes beside the site's.
    UpdateTitle();
    UpdateControls();
}

void CVantorDlg::ClearStatusArea() {
    SetDlgItemText(kIdStatus, "");
}

// Only the captions depend on the document's state here.
void CVantorDlg::DocumentStateChanged() { UpdateTitle(); }

void CVantorDlg::PathRefused(const std::string& path) {
    // Shows the rule store's duplicate message for the refused path, with OK only.
    ShowMessageBox(this, CRuleStore::DuplicateMessage(path), "Vantor", MbIcon::Information,
                   MbButtons::Ok);
}

void CVantorDlg::GrantAdmin() {
    // Sets the shared admin flag that OnRobotManager passes to the robot manager.
    m_app.m_bAdmin = true;
}

// ---- The working list, mirrored in list box 1001

void CVantorDlg::PathInserted(int position, const std::string& path) {
    // Positions are working-list indices, so row n of the list box always shows entry n.
    ListInsertString(kIdDisallowList, position, path);
}

void CVantorDlg::PathRemoved(int position) {
    // Read before the deletion, while position still names the row being removed.
    const bool selected = ListGetCurSel(kIdDisallowList) == position;
    ListDeleteString(kIdDisallowList, position);
    // The selection goes with the entry instead of moving on to its neighbour, so that a second
    // Remove cannot take away an entry the user never chose.
    if (selected) ListSetCurSel(kIdDisallowList, -1);
}

void CVantorDlg::PathChanged(int position, const std::string& path) {
    ListSetString(kIdDisallowList, position, path);
}

void CVantorDlg::ListCleared() {
    ListResetContent(kIdDisallowList);
    // Switching to an agent without rules adds nothing afterwards: the buttons follow here.
    UpdateControls();
}

// ---- Rule editing

void CVantorDlg::OnAdd() {
    // The path is trimmed and an empty one ignored. When the dialog's advanced part was used, the
    // text goes to AddPathList; otherwise it is added as one path.
    CAddPathDlg dialog(m_app.m_strHelpLocation, this);
    if (dialog.DoModal() != kIdOk) return;
    const std::string text = Trim(dialog.m_strPath);
    if (text.empty()) return;
    if (dialog.m_bAdvancedUsed)
        m_commands.AddPathList(text);
    else
        m_commands.Add(text);
}

// Shows the dialog until the user cancels, empties the path, or gives one that FindNoCase does not
// find. A path already listed, in any letter case, brings a warning and another round with the
// typed text kept; the selected path itself counts, so OK on it unchanged or with only its letter
// case changed also warns.
void CVantorDlg::OnModify() {
    const int selected = ListGetCurSel(kIdDisallowList);
    if (selected < 0) return;
    CAddPathDlg dialog(m_app.m_strHelpLocation, this);
    dialog.m_strCaption = "Modify Path Information";
    dialog.m_bHideAdvanced = true;
    // The index is valid: selected is not negative and the list box mirrors the working list.
    dialog.m_strPath = RuleStore().WorkingList()[static_cast<size_t>(selected)];
    for (;;) {
        // Trimmed before every showing, so each retry starts from the trimmed text.
        dialog.m_strPath = Trim(dialog.m_strPath);
        if (dialog.DoModal() != kIdOk || dialog.m_strPath.empty()) return;
        if (m_commands.FindNoCase(dialog.m_strPath) < 0) {
            m_commands.Replace(selected, dialog.m_strPath);
            // Keeps the modified row selected.
            ListSetCurSel(kIdDisallowList, selected);
            return;
        }
        ShowMessageBox(this,
                       "You cannot change this item to " + dialog.m_strPath +
                           " because that path/directory is already listed in the disallow list.",
                       "Vantor", MbIcon::Exclamation, MbButtons::Ok);
    }
}

// Without a selection it only explains, and IsZupfelDue picks which of the two messages appears.
// With one, No is the default button, so Enter keeps the path.
void CVantorDlg::OnRemove() {
    const int selected = ListGetCurSel(kIdDisallowList);
    if (selected < 0) {
        if (m_commands.IsZupfelDue())
            ShowMessageBox(this,
                           "Why the heck did you tell me to remove an item from the disallow list "
                           "without selecting an item to remove?",
                           "Zupfel", MbIcon::None, MbButtons::Ok);
        else
            ShowMessageBox(this, "You have not selected the item to remove in the disallow list.",
                           "Vantor", MbIcon::Information, MbButtons::Ok);
    } else if (ShowMessageBox(this,
                              "Are you sure you want to remove " +
                                  RuleStore().WorkingList()[static_cast<size_t>(selected)] + "?",
                              "Vantor", MbIcon::Question, MbButtons::YesNo, kIdNo) == kIdYes) {
        m_commands.Remove(selected);
    }
    // Runs after either branch, so the buttons follow the list even when nothing was removed.
    UpdateControls();
}

void CVantorDlg::OnClear() {
    // Clears the current agent's working list only after Yes; No is the default button.
    if (ShowMessageBox(
            this, "Are you sure you want to remove all items in the disallow list for this bot?",
            "Vantor", MbIcon::Question, MbButtons::YesNo, kIdNo) == kIdYes)
        m_commands.Clear();
    UpdateControls();
}

void CVantorDlg::OnClearDisallowList() {
    // The same Clear as the button, reached from the Robots menu with its own wording.
    if (ShowMessageBox(this, "Would you like to clear all the robot rules for this user-agent?",
                       "Vantor", MbIcon::Question, MbButtons::YesNo, kIdNo) != kIdYes)
        return;
    m_commands.Clear();
    UpdateControls();
}

void CVantorDlg::OnUndo() {
    // Guarded so a shortcut with nothing to undo does nothing.
    if (m_document.UndoStack().canUndo()) m_document.UndoStack().undo();
}

void CVantorDlg::OnRedo() {
    // Guarded so a shortcut with nothing to redo does nothing.
    if (m_document.UndoStack().canRedo()) m_document.UndoStack().redo();
}

void CVantorDlg::UpdateUndoMenu() {
    const QUndoStack& stack = m_document.UndoStack();
    // A "&" in a path is shown as itself, not taken for the entry's access key.
    const auto entry = [](const char* verb, const QString& step) {
        // Example: a step named "Add a&b" gives "&Undo Add a&&b"; with nothing to undo the entry
        // reads "&Undo" and is disabled.
        return step.isEmpty() ? QString(verb)
                              : QString(verb) + ' ' + QString(step).replace('&', "&&");
    };
    if (QAction* undo = MenuAction(kCmdUndo)) {
        undo->setText(entry("&Undo", stack.canUndo() ? stack.undoText() : QString()));
        undo->setEnabled(stack.canUndo());
    }
    if (QAction* redo = MenuAction(kCmdRedo)) {
        redo->setText(entry("&Redo", stack.canRedo() ? stack.redoText() : QString()));
        redo->setEnabled(stack.canRedo());
    }
}

// Called with the agent, database and path of an edit that came back. When the agent is missing
// from the combo, the show-used filter is off and the edit belonged to another database, the combo
// switches to that database if SwitchTo allows it.
void CVantorDlg::EditRestored(const std::string& agent, int database, const std::string& select) {
    // The agent whose rules came back is selected again; the working list shows them already.
    // An agent listed by another robot database brings that database back.
    if (FindAgentEntry(agent) < 0 && !m_agents.ShowUsedOnly() &&
        database != m_agents.DatabaseNumber() && m_agents.SwitchTo(database)) {
        RuleStore().SetDatabase(database);
        FillAgentList();
    }
    const int entry = FindAgentEntry(agent);
    // With the filter on, or the agent still missing, RefreshAgentList rebuilds the combo and
    // finds a row for the current agent instead.
    if (entry >= 0 && !m_agents.ShowUsedOnly())
        ListSetCurSel(kIdAgentList, entry);
    else
        RefreshAgentList();
    const auto& list = RuleStore().WorkingList();
    const auto at = std::find(list.begin(), list.end(), select);
    // The path is selected and scrolled into view only when the working list holds exactly that
    // text; an empty select leaves the list selection alone.
    if (!select.empty() && at != list.end()) {
        const int position = static_cast<int>(at - list.begin());
        ListSetCurSel(kIdDisallowList, position);
        ListEnsureVisible(kIdDisallowList, position);
    }
    UpdateControls();
}

// ---- The agent list and its picker

void CVantorDlg::FillAgentList() {
    // Builds the combo anew from m_agents, counting each agent's uses in the session and sending
    // any line the build reports to the status area. Each row keeps its record as item data, which
    // UserAgentOf maps back to an agent.
    const std::vector<CAgentList::Entry> entries = m_agents.BuildEntries(
        [this](const std::string& agent) { return RuleStore().Session().UsedCount(agent); },
        [this](const std::string& line) { AppendStatusLine(line); });
    // The reset leaves no row selected; callers that need one select it themselves.
    ListResetContent(kIdAgentList);
    std::vector<ListEntry> shown;
    shown.reserve(entries.size());
    for (const CAgentList::Entry& entry : entries) shown.push_back({entry.text, entry.record});
    ListAppendEntries(kIdAgentList, shown);
}

std::string CVantorDlg::SelectedUserAgent() {
    const int selected = ListGetCurSel(kIdAgentList);
    // No selection passes -1 to UserAgentOf.
    return m_agents.UserAgentOf(selected >= 0 ? ListGetItemData(kIdAgentList, selected) : -1);
}

int CVantorDlg::FindAgentEntry(const std::string& agent) {
    // Compares trimmed agents without letter case and returns the first matching row. An agent
    // that trims to empty matches no row and gives -1. Example: " MyBot " finds a row whose record
    // maps to "mybot".
    const std::string wanted = Trim(agent);
    for (int i = 0; !wanted.empty() && i < ListGetCount(kIdAgentList); ++i)
        if (EqualsNoCase(Trim(m_agents.UserAgentOf(ListGetItemData(kIdAgentList, i))), wanted))
            return i;
    return -1;
}

void CVantorDlg::SelectFirstAgent() {
    ListSetCurSel(kIdAgentList, 0);
    // Unlike OnAgentChanged, this goes through SetCurrentAgent with row 0, so the list shown
    // before is not committed.
    RuleStore().SetCurrentAgent(SelectedUserAgent(), 0);
}

void CVantorDlg::OnAgentChanged() {
    // Passes the agent and the row of the new selection to the rule store.
    RuleStore().OnAgentChanged(SelectedUserAgent(), ListGetCurSel(kIdAgentList));
}

void CVantorDlg::OnAgentPicker() {
    // A copy of the template's only popup, so the check marks set here never change the shared
    // template.
    MenuTemplate popup{kPickerMenu.id, kPickerMenu.items.front().items};
    const int database = m_agents.DatabaseNumber();
    // Known Robot List is checked for any database other than the other two, kNone included.
    popup.Find(kCmdKnownRobots)->checked =
        database != CAgentList::kPopularEngines && database != CAgentList::kUserDefined;
    popup.Find(kCmdPopularEngines)->checked = database == CAgentList::kPopularEngines;
    popup.Find(kCmdUserDefined)->checked = database == CAgentList::kUserDefined;
    popup.Find(kCmdShowUsedOnly)->checked = m_agents.ShowUsedOnly();

    // Any id not listed below, as after Escape, falls to the default case and changes nothing.
    switch (TrackPopupMenu(popup, this, QCursor::pos())) {
        case kCmdKnownRobots:
            SwitchDatabase(CAgentList::kKnownRobots);
            break;
        case kCmdPopularEngines:
            SwitchDatabase(CAgentList::kPopularEngines);
            break;
        case kCmdUserDefined:
            SwitchDatabase(CAgentList::kUserDefined);
            break;
        case kCmdEditRobotInfo:
            OnRobotManager();
            break;
        case kCmdShowUsedOnly:
            // The list shown now must count as used, so it reaches the session file first.
            RuleStore().CommitAgentList();
            m_agents.SetShowUsedOnly(!m_agents.ShowUsedOnly());
            FillAgentList();
            // Row 0 is selected after the refill; OnAgentChanged below makes its agent current.
            ListSetCurSel(kIdAgentList, 0);
            break;
        default:
            break;
    }
    // Also after Escape: the list shown is saved and the selected agent's list is shown.
    OnAgentChanged();
}

void CVantorDlg::SwitchDatabase(int database) {
    // Does nothing when m_agents refuses the switch. Otherwise the rule store follows the same
    // database, the combo is refilled and its first row selected if there is one; the caller's
    // OnAgentChanged then makes that row current.
    if (!m_agents.SwitchTo(database)) return;
    RuleStore().SetDatabase(database);
    FillAgentList();
    if (ListGetCount(kIdAgentList) > 0) ListSetCurSel(kIdAgentList, 0);
}

// ---- Menus

void CVantorDlg::OnHelpContents() {
    OpenHelpPage(this, m_app.m_strHelpLocation, "help.htm");
    // m_commands is told only after the page has been opened.
    m_commands.OnHelpContents();
}

void CVantorDlg::OnHelp() {
    // The dialog's help request takes the same route as Help Contents.
    OnHelpContents();
}

void CVantorDlg::OnSysCommand(int id) {
    // Only the system menu's About item is handled here; unlike the Help menu's About, it also
    // informs m_commands once the box has closed.
    if (id != kSysCmdAbout) return CDialog::OnSysCommand(id);
    RunAboutBox();
    m_commands.OnAboutClosed();
}

void CVantorDlg::OnAbout() {
    RunAboutBox();
}

void CVantorDlg::RunAboutBox() {
    CAboutDlg dialog(this);
    dialog.DoModal();
}

void CVantorDlg::OnRobotManager() {
    bool shownChanged = false;
    {
        // The manager lives in its own block, so it is destroyed before the reload; only a change
        // to the database the combo shows triggers the reload.
        CRobotManagerDlg manager(m_app.ProgramDirectory(), m_app.m_bAdmin,
                                 m_app.m_strHelpLocation, this);
        manager.DoModal();
        shownChanged = manager.HasChanged(m_agents.DatabaseNumber());
    }
    // The manager has written its databases. No entry is selected afterwards: the working list
    // stays with the agent it belongs to.
    if (shownChanged) ReloadAgentList();
}

void CVantorDlg::ReloadAgentList() {
    // Reloads the current database and refills the combo, leaving no row selected.
    m_agents.Database().Reload();
    FillAgentList();
}

void CVantorDlg::OnTestUrl() {
    // The answers follow the document as it stands, unsaved edits included.
    CUrlTesterDlg dialog(m_document.Generate("\n"), this);
    // Preselects the combo's agent; the file's path is given only for a document that has a name.
    dialog.m_strAgent = SelectedUserAgent();
    if (!document_file::NeedsName(m_document.Path())) dialog.m_strDocumentPath = m_document.Path();
    dialog.DoModal();
}

void CVantorDlg::OnBlockAiCrawlers() {
    CAiCrawlerRules rules(m_document, m_app.ProgramDirectory());
    CAiCrawlerDlg dialog(rules, m_app.ProgramDirectory(), this);
    if (dialog.DoModal() != kIdOk) return;
    // The outcome is reported line by line. The combo is rebuilt only when something changed, with
    // the current agent reselected where RefreshAgentList finds it.
    AppendStatusLines(CAiCrawlerRules::OutcomeLines(dialog.Outcome()));
    if (dialog.Outcome().Changed()) RefreshAgentList();
    UpdateControls();
}

void CVantorDlg::RefreshAgentList() {
    // The agent and row are read before FillAgentList clears the selection.
    const std::string current = Trim(RuleStore().CurrentAgent());
    const int previous = ListGetCurSel(kIdAgentList);
    FillAgentList();
    const auto holdsCurrent = [&](int entry) {
        return !current.empty() && entry >= 0 && entry < ListGetCount(kIdAgentList) &&
               EqualsNoCase(Trim(m_agents.UserAgentOf(ListGetItemData(kIdAgentList, entry))),
                            current);
    };
    // The same entry when it is still there: several records may share one agent.
    for (int i = holdsCurrent(previous) ? previous : 0; i < ListGetCount(kIdAgentList); ++i) {
        if (holdsCurrent(i)) {
            ListSetCurSel(kIdAgentList, i);
            return;
        }
    }
    // The current agent left the list (the show-used filter, its section removed): the list
    // shown was committed, so entry 0's agent takes over without a commit.
    SelectFirstAgent();
}

void CVantorDlg::OnEditHeader() {
    CHeaderEditorDlg dialog(m_document.Header(), m_app.m_strHelpLocation, this);
    dialog.DoModal();
}

void CVantorDlg::OnOptions() {
    CPreferencesDlg dialog(m_app, this);
    dialog.DoModal();
}

// ---- The document

namespace {

// The open and save dialogs of the File menu offer robots.txt among the text files.
FileDialogRequest RobotsFileRequest(FileDialogRequest::Kind kind, QObject* owner,
                                    const std::string& documentPath) {
    FileDialogRequest request;
    // The dialog starts in the document's folder only when the document has a name.
    if (!document_file::NeedsName(documentPath)) request.documentPath = documentPath;
    request.kind = kind;
    request.owner = owner;
    request.initialName = "robots.txt";
    request.filter = "Text Files (*.txt)|*.txt||";
    // Open gets txt as default extension; Save gets an overwrite prompt instead.
    if (kind == FileDialogRequest::Open) request.defaultExtension = "txt";
    else request.overwritePrompt = true;
    return request;
}

// The problems crawlers would meet in the robots.txt file at path, as status lines; nothing for a
// clean file.
void ReportRobotsProblems(const std::string& path, IDocumentObserver& observer) {
    std::string bytes;
    // An unreadable file reports nothing, just as a file without findings does.
    if (!ReadWholeFile(path, bytes)) return;
    const std::vector<RobotsFinding> findings = CheckRobotsText(bytes);
    if (findings.empty()) return;
    // A heading line names the file, then each finding follows on its own line with its control
    // characters escaped.
    observer.AppendStatusLine("Problems that crawlers would meet in " + path + ":");
    for (const RobotsFinding& finding : findings)
        observer.AppendStatusLine(EscapeControls(finding.Text()));
}

}  // namespace

void CVantorDlg::OnFileNew() {
    if (!QuerySaveChanges()) return;
    m_document.New();
    // New and Open both switch the show-used filter off, so the combo lists every agent again.
    SwitchOffShowUsedFilter();
    UpdateControls();
}

void CVantorDlg::OnFileOpen() {
    if (!QuerySaveChanges()) return;
    const std::optional<std::string> path =
        RunFileDialog(RobotsFileRequest(FileDialogRequest::Open, this, m_document.Path()));
    if (!path) return;
    // Cleared before loading, so a file opened here carries no site of origin left from a download
    // or a history version.
    m_document.ClearRemoteOrigin();
    LoadRobotsFile(*path);
    // LoadRobotsFile reports no problems itself; the check is left to its callers.
    ReportRobotsProblems(*path, *this);
}

void CVantorDlg::LoadRobotsFile(const std::string& path) {
    // Each agent the reader does not know brings a question with Yes as default, and the answer is
    // returned to the reader; refused agents then get one message each.
    const CRobotsReader::Outcome outcome = m_document.Open(path, [this](const std::string& agent) {
        return ShowMessageBox(this, CRobotsReader::UnknownAgentQuestion(agent),
                              "Unknown Robot Found", MbIcon::Question, MbButtons::YesNo,
                              kIdYes) == kIdYes;
    });
    for (const std::string& agent : outcome.refusedAgents)
        ShowMessageBox(this, CRobotsReader::RefusedAgentMessage(agent), "Vantor",
                       MbIcon::Information, MbButtons::Ok);
    // Robots added to the user defined database belong in the list that shows it. They are
    // appended, so the entry selected keeps its place.
    if (outcome.robotsAdded > 0 && m_agents.DatabaseNumber() == CAgentList::kUserDefined) {
        const int selected = ListGetCurSel(kIdAgentList);
        ReloadAgentList();
        ListSetCurSel(kIdAgentList, selected);
    }
    SwitchOffShowUsedFilter();
    // The selected entry's agent shows its rules from the file just read.
    RuleStore().SetCurrentAgent(SelectedUserAgent(), ListGetCurSel(kIdAgentList));
    UpdateControls();
}

void CVantorDlg::SwitchOffShowUsedFilter() {
    // With the filter already off nothing changes, not even the selection; otherwise the combo is
    // refilled and row 0 made current.
    if (!m_agents.ShowUsedOnly()) return;
    m_agents.SetShowUsedOnly(false);
    FillAgentList();
    SelectFirstAgent();
}

void CVantorDlg::OnFileSave() {
    SaveDocument();
}

bool CVantorDlg::SaveDocument() {
    // A document without a name asks for one; cancelling returns false, which QuerySaveChanges
    // passes on to keep the window open. Save writes the created-with comment, Save As the
    // generated-by one.
    std::string path = m_document.Path();
    if (document_file::NeedsName(path)) {
        const std::optional<std::string> chosen =
            RunFileDialog(RobotsFileRequest(FileDialogRequest::Save, this, m_document.Path()));
        if (!chosen) return false;
        path = *chosen;
    }
    return WriteDocument(path, CRobotsWriter::GetCreatedWithComment());
}

void CVantorDlg::OnFileSaveAs() {
    // Save As always asks for a name, even for a named document, and its result is not passed on.
    const std::optional<std::string> path =
        RunFileDialog(RobotsFileRequest(FileDialogRequest::Save, this, m_document.Path()));
    if (path) WriteDocument(*path, CRobotsWriter::GetGeneratedByComment());
}

bool CVantorDlg::WriteDocument(const std::string& path, const std::string& commentBlock) {
    // A failure shows the path and the error text; only a file written successfully is read back
    // and checked for crawler problems.
    const Status saved = m_document.Save(path, commentBlock);
    if (!saved)
        ShowMessageBox(this, document_file::SaveFailedMessage(path, saved.text()), "Vantor",
                       MbIcon::Exclamation, MbButtons::Ok);
    else
        ReportRobotsProblems(path, *this);
    return saved.ok();
}

void CVantorDlg::OnVerifySource() {
    CSourceEditorDlg dialog(m_app.m_strHelpLocation, this);
    // The source shown here has CR LF line ends, while the testers and checks get LF.
    dialog.m_strSource = m_document.Generate("\r\n");
    if (!document_file::NeedsName(m_document.Path())) dialog.m_strDocumentPath = m_document.Path();
    dialog.DoModal();
}

void CVantorDlg::OnCompareLive() {
    // The web site given on the first start, else the site checked last.
    std::string address = Trim(m_app.Ini().WebSite());
    if (address.empty()) address = m_app.Settings().LiveCheckAddress();
    CLiveCheckDlg dialog(m_document.Generate("\n"), this);
    dialog.m_strAddress = address;
    dialog.DoModal();
    // The address actually checked, if any, becomes the next default.
    if (!dialog.m_strChecked.empty()) m_app.Settings().SetLiveCheckAddress(dialog.m_strChecked);
}

void CVantorDlg::PrepareImpactCheck(CImpactCheckDlg& dialog) {
    // Fills the dialog alike for the menu and the upload check; the AI crawler agents are loaded
    // from the program directory each time.
    dialog.m_strDocumentText = m_document.Generate("\n");
    if (!document_file::NeedsName(m_document.Path())) dialog.m_strSavedPath = m_document.Path();
    // The site's address as Compare with Live Site takes it.
    dialog.m_strSite = Trim(m_app.Ini().WebSite());
    if (dialog.m_strSite.empty()) dialog.m_strSite = m_app.Settings().LiveCheckAddress();
    dialog.m_strSitemap = m_app.Settings().ImpactSitemap();
    for (const CAiCrawlerList::Crawler& crawler :
         CAiCrawlerList::Load(m_app.ProgramDirectory()).crawlers)
        dialog.m_aiCrawlers.push_back(crawler.agent);
}

void CVantorDlg::RememberImpactCheck(const CImpactCheckDlg& dialog) {
    // A sitemap given is kept even without a result; the verdict is reported, and the site address
    // kept, only when an impact result exists.
    if (!dialog.m_strSitemap.empty()) m_app.Settings().SetImpactSitemap(dialog.m_strSitemap);
    if (dialog.Outcome().impact) {
        AppendStatusLine("Impact check: " + EscapeControls(dialog.Outcome().report.VerdictText()));
        if (!Trim(dialog.m_strSite).empty())
            m_app.Settings().SetLiveCheckAddress(Trim(dialog.m_strSite));
    }
}

void CVantorDlg::OnCheckImpact() {
    CImpactCheckDlg dialog(this);
    PrepareImpactCheck(dialog);
    dialog.DoModal();
    RememberImpactCheck(dialog);
}

bool CVantorDlg::ConfirmUpload(const std::string& documentText) {
    // Returns true, letting the upload go on, when the setting is off, when neither the text nor
    // the settings give a sitemap, or when no site address is known; only otherwise is the dialog
    // shown, and OK means upload.
    if (!m_app.Settings().ImpactCheckBeforeUpload()) return true;
    CImpactCheckDlg dialog(this);
    PrepareImpactCheck(dialog);
    // The text about to be uploaded replaces the document's generated text, so the check sees
    // exactly that text.
    dialog.m_strDocumentText = documentText;
    // Without a sitemap there is nothing to check, and nothing is asked.
    if (SitemapAddresses(documentText).empty() && dialog.m_strSitemap.empty()) return true;
    if (Trim(dialog.m_strSite).empty()) return true;
    dialog.m_bBeforeUpload = true;
    const bool upload = dialog.DoModal() == kIdOk;
    RememberImpactCheck(dialog);
    return upload;
}

void CVantorDlg::OnSiteHistory() {
    // A copy of m_site's history taken now, which the dialog reads.
    const CSiteHistory history = m_site->History();
    CSiteHistoryDlg dialog(history, m_document.Generate("\n"), m_site->LoggedOnSite(), this);
    if (dialog.DoModal() != kIdOk || dialog.m_choice == CSiteHistoryDlg::Choice::kNone) return;
    std::string bytes;
    // The version is read before either choice is carried out, so a version that cannot be read
    // changes neither the site nor the document.
    if (!CSiteHistory::Read(dialog.m_version, bytes)) {
        ShowMessageBox(this, "The version cannot be read from " + dialog.m_version.file + ".",
                       "Vantor", MbIcon::Exclamation, MbButtons::Ok);
        return;
    }
    if (dialog.m_choice == CSiteHistoryDlg::Choice::kRestore) {
        // Restore hands the bytes to m_site and leaves the document as it is.
        m_site->Restore(dialog.m_site, std::move(bytes));
        return;
    }
    // The unsaved-changes question comes only after the version was read, just before the document
    // is replaced.
    if (!QuerySaveChanges()) return;
    // Opened as a download is: from a copy in the temporary folder, named as the remote file,
    // and the next upload goes where the version was kept from.
    const std::string copy = m_app.Temp().CreateFile("bot");
    std::string error;
    // An empty name from CreateFile counts as failure too. The copy is readable and writable by
    // its owner only.
    if (copy.empty() || !WriteFileReplacing(copy, bytes, 0600, &error)) {
        ShowMessageBox(this, "The version cannot be copied to the temporary folder " +
                                 m_app.Temp().Path() + ". " + error,
                       "Vantor", MbIcon::Exclamation, MbButtons::Ok);
        // A copy that was created but not fully written is deleted.
        if (!copy.empty()) std::remove(copy.c_str());
        return;
    }
    LoadRobotsFile(copy);
    // The temporary copy is deleted once it has been loaded.
    std::remove(copy.c_str());
    m_document.SetOrigin(dialog.m_site.Origin());
    m_document.SetPath(document_file::kRemoteFileName);
    AppendStatusLine("Opened the " + std::string(CSiteHistory::KindText(dialog.m_version.kind)) +
                     " version of " + dialog.m_version.TimeText() + " of " +
                     dialog.m_site.Text() + ".");
}

void CVantorDlg::OfferLiveCheck() {
    // Runs once: with the button already shown it returns at once.
    if (!GetDlgItem(kIdCompareLive)->isHidden()) return;
    QWidget* status = GetDlgItem(kIdStatus);
    // The status area shrinks from 51 to 33 units, ending at 221 instead of 239 and freeing the
    // button's row at 225; the height is a difference of two converted positions, so it rounds
    // like the template's own placement.
    status->resize(status->width(), ToPixelsY(188 + 33) - ToPixelsY(188));
    ShowDlgItem(kIdCompareLive, true);
    auto* lines = Item<QPlainTextEdit>(kIdStatus);
    lines->verticalScrollBar()->setValue(lines->verticalScrollBar()->maximum());
}

void CVantorDlg::OnHomePage() {
    OpenPageOrReport(HomePageAddress(), {}, nullptr, this, "Vantor");
}

// ---- The FTP site

void CVantorDlg::OnLogon() {
    // The FTP buttons and the window's timers are passed to m_site unchanged.
    m_site->OnLogon();
}
void CVantorDlg::OnAddRemote() {
    m_site->OnAddRemotePath();
}
void CVantorDlg::OnUpload() {
    m_site->OnUploadRobots();
}
void CVantorDlg::OnDownload() {
    m_site->OnDownloadRobots();
}
void CVantorDlg::OnTimer(int id) {
    m_site->OnTimer(id);
}

// ---- Closing

void CVantorDlg::OnOK() {
    // OK, Cancel and Exit all go through CloseWindow, so none of them closes with unsaved changes
    // unanswered.
    CloseWindow(kIdOk);
}
void CVantorDlg::OnCancel() {
    CloseWindow(kIdCancel);
}
void CVantorDlg::OnExit() {
    CloseWindow(kIdOk);
}

void CVantorDlg::CloseWindow(int result) {
    if (QuerySaveChanges()) EndDialog(result);
}

bool CVantorDlg::QuerySaveChanges() {
    // Returns true when the caller may go on: nothing modified, No, or Yes with a save that
    // succeeded. Yes is the default button.
    if (!m_document.IsModified()) return true;
    switch (ShowMessageBox(this, document_file::kUnsavedChangesQuestion, "Vantor",
                           MbIcon::Exclamation, MbButtons::YesNoCancel, kIdYes)) {
        case kIdCancel:
            return false;
        // A save cancelled in its file dialog keeps the edits and the window.
        case kIdYes:
            return SaveDocument();
        default:
            return true;
    }
}

