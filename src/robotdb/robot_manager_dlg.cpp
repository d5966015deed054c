/*
 * The Robot Manager window around CRobotManager. A command table routes control notifications to
 * the handlers. Choosing a database or filter refills the bot list from BuildBotList, and each
 * entry carries its record index as item data. ShowRecord turns the selected entry into that
 * index, selects the record and fills the pane from the field buffer. The editing handlers select
 * m_nCurrentRecord again before acting, then refill the list and show the record. OK and Cancel
 * both close through Close, which writes the changed databases first.
 */
#include "robotdb/robot_manager_dlg.h"

#include <QTextCursor>
#include <QTextEdit>
#include <optional>

#include "platform/shell.h"
#include "platform/text_encoding.h"
#include "robotdb/robot_info_dlg.h"
#include "robotdb/web_address.h"
#include "ui/help_launcher.h"
#include "ui/icons.h"

using namespace ui;

namespace {

using D = CRobotManagerDlg;

// Sizes are dialog units. kGroup starts the filter radio group, and kNotify lets the bot list
// report selection changes.
const DialogTemplate kTemplate{
    D::kIdd,
    "Robot Manager",
    380,
    193,
    kDlgCentered,
    {
        {kIdStatic, Ctl::Label, "Active Bot List:", 7, 7, 72, 8},
        {D::kIdActiveList, Ctl::ComboDropList, "", 7, 17, 148, 63, kVScroll},
        {kIdStatic, Ctl::Label, "Listed Bots:", 7, 32, 72, 8},
        {D::kIdBotList, Ctl::ListBox, "", 7, 42, 148, 105, kNotify | kVScroll | kBorder},
        {kIdStatic, Ctl::GroupBox, "Filters", 7, 149, 148, 21},
        {D::kIdListNames, Ctl::RadioButton, "List Robot Names", 10, 158, 69, 8, kGroup},
        {D::kIdListUserAgents, Ctl::RadioButton, "List User Agents", 82, 158, 69, 8},
        {kIdStatic, Ctl::Label, "Robot Information:", 162, 7, 72, 10},
        {D::kIdRecordId, Ctl::Label, "Record ID", 290, 7, 83, 10},
        {D::kIdInfoPane, Ctl::RichEdit, "", 161, 17, 212, 152,
         kMultiline | kReadOnly | kVScroll | kBorder},
        {D::kIdClear, Ctl::PushButton, "&Clear", 7, 172, 38, 14},
        {D::kIdRemove, Ctl::PushButton, "&Remove", 48, 172, 49, 14},
        {D::kIdNewBot, Ctl::PushButton, "&New Bot", 100, 172, 56, 14},
        {D::kIdModify, Ctl::PushButton, "&Modify", 163, 172, 46, 14},
        {D::kIdGoToWebSite, Ctl::PushButton, "&Go to Web Site", 215, 172, 61, 14},
        {kIdCancel, Ctl::PushButton, "&Close", 279, 172, 50, 14},
        {D::kIdHelp, Ctl::PushButton, "&Help", 334, 172, 39, 14},
    },
    nullptr,
    kIconVantor,
};

QColor ToColour(unsigned rgb) {
    // 0xRRGGBB is split into its three bytes; kLabelColour 0xFF8080 gives red 255, green 128, blue
    // 128.
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

// A selection change in the bot list goes straight to ShowRecord; both filter radios share
// OnFilter.
const CommandTable<CRobotManagerDlg> CRobotManagerDlg::kCommands = {
    {kIdActiveList, Notify::SelChange, &D::OnSelchangeActiveList},
    {kIdBotList, Notify::SelChange, &D::ShowRecord},
    {kIdListNames, Notify::Clicked, &D::OnFilter},
    {kIdListUserAgents, Notify::Clicked, &D::OnFilter},
    {kIdNewBot, Notify::Clicked, &D::OnNewBot},
    {kIdModify, Notify::Clicked, &D::OnModify},
    {kIdRemove, Notify::Clicked, &D::OnRemove},
    {kIdClear, Notify::Clicked, &D::OnClear},
    {kIdGoToWebSite, Notify::Clicked, &D::OnGoToWebSite},
    {kIdHelp, Notify::Clicked, &D::OnHelp},
};

CRobotManagerDlg::CRobotManagerDlg(std::string programDirectory, bool admin,
                                   std::string helpLocation, QWidget* parent)
    : CDialog(kTemplate, parent),
      m_manager(std::move(programDirectory), admin),
      m_helpLocation(std::move(helpLocation)) {
    // Registered in the constructor so the handlers are in place before the dialog is shown.
    UseCommandTable(this, kCommands);
}

bool CRobotManagerDlg::OnInitDialog() {
    // The labels carry no mnemonic, so they name nothing for a screen reader.
    GetDlgItem(kIdActiveList)->setAccessibleName(QStringLiteral("Active Bot List"));
    GetDlgItem(kIdBotList)->setAccessibleName(QStringLiteral("Listed Bots"));
    auto* pane = Item<QTextEdit>(kIdInfoPane);
    pane->setAccessibleName(QStringLiteral("Robot Information"));
    // Read-only, yet a keyboard user (and a screen reader's caret) can move through the text.
    pane->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Base, ToColour(kPaneBackground));
    pane->setPalette(palette);

    // The combo's item order must match kKnown, kPopular and kUser, because its selected index is
    // passed to SetActive unchanged.
    for (const char* database : {"Known Robots", "Popular Search Engines", "User Defined Robots"})
        ListAddString(kIdActiveList, database);

    m_nFilter = CRobotManager::kListNames;
    CheckDlgButton(kIdListNames, true);
    m_strRecordId.clear();
    SetDlgItemText(kIdRecordId, m_strRecordId);

    // The databases must be loaded before OnSelchangeActiveList below builds the list from them.
    m_manager.Load();
    ShowDlgItem(kIdGoToWebSite, false);

    ListSetCurSel(kIdActiveList, CRobotManager::kKnown);
    OnSelchangeActiveList();
    if (!m_manager.CanEdit()) ShowDlgItem(kIdModify, false);
    return true;
}

void CRobotManagerDlg::ShowEditingButtons(bool show) {
    for (int id : {kIdNewBot, kIdRemove, kIdClear, kIdModify}) ShowDlgItem(id, show);
}

void CRobotManagerDlg::OnSelchangeActiveList() {
    // The combo index is the database number; see SetActive for values out of range.
    m_manager.SetActive(ListGetCurSel(kIdActiveList));
    ShowEditingButtons(m_manager.CanEdit());
    FillBotList();
    // The first entry is selected so a record shows at once. An empty list keeps no selection, and
    // ShowRecord clears the pane.
    if (ListGetCount(kIdBotList) > 0) ListSetCurSel(kIdBotList, 0);
    ShowRecord();
}

void CRobotManagerDlg::FillBotList() {
    m_nFilter = IsDlgButtonChecked(kIdListUserAgents) ? CRobotManager::kListUserAgents
                                                      : CRobotManager::kListNames;
    ListResetContent(kIdBotList);
    const std::vector<CRobotManager::Entry> entries = m_manager.BuildBotList(m_nFilter);
    for (size_t i = 0; i < entries.size(); ++i) {
        // Inserting at i keeps database order. The item data keeps the record index, because
        // skipped records make list positions differ from it.
        const int position = ListInsertString(kIdBotList, static_cast<int>(i), entries[i].text);
        ListSetItemData(kIdBotList, position, entries[i].record);
    }
}

void CRobotManagerDlg::OnFilter() {
    FillBotList();
    // The list has no selection now: the pane follows instead of showing a record not selected.
    ShowRecord();
}

void CRobotManagerDlg::ShowRecord() {
    const int selected = ListGetCurSel(kIdBotList);
    const int record = selected >= 0 ? ListGetItemData(kIdBotList, selected) : -1;
    // No selection, or an index the database does not hold, empties the pane, the label and the
    // buttons that need a record.
    if (record < 0 || !m_manager.Select(record)) {
        m_nCurrentRecord = -1;
        m_strRecordId.clear();
        SetDlgItemText(kIdRecordId, m_strRecordId);
        Item<QTextEdit>(kIdInfoPane)->clear();
        EnableDlgItem(kIdModify, false);
        ShowDlgItem(kIdGoToWebSite, false);
        return;
    }
    m_nCurrentRecord = record;
    // The second number counts listed entries, not records in the database.
    m_strRecordId = CRobotManager::RecordIdText(m_nCurrentRecord, ListGetCount(kIdBotList));
    SetDlgItemText(kIdRecordId, m_strRecordId);
    EnableDlgItem(kIdModify, true);
    // Select just filled the field buffer, so Fields returns the record shown.
    const RobotRecord fields = m_manager.ActiveDatabase().Fields();
    FillPane(fields);
    ShowDlgItem(kIdGoToWebSite, !fields.WebSite.empty());
}

void CRobotManagerDlg::FillPane(const RobotRecord& fields) {
    auto* pane = Item<QTextEdit>(kIdInfoPane);
    pane->clear();
    QTextCharFormat label;
    label.setForeground(ToColour(kLabelColour));
    QTextCharFormat value;
    // The system's text colour, unless a dark theme makes it unreadable on the pale background.
    const QColor text = palette().color(QPalette::WindowText);
    // Text lighter than 128, such as white in a dark theme, is replaced by black so it stays
    // readable on the pale pane.
    value.setForeground(text.lightness() > 128 ? QColor(Qt::black) : text);
    QTextCursor cursor(pane->document());
    for (const CRobotManager::PaneText& part : CRobotManager::DescribeRecord(fields)) {
        cursor.movePosition(QTextCursor::End);
        // Stored CR LF becomes a single newline per break, so a label's "\r\n\r\n" prefix leaves
        // one blank line.
        cursor.insertText(
            ToDisplayText(part.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
            part.label ? label : value);
    }
    pane->moveCursor(QTextCursor::Start);
}

void CRobotManagerDlg::SelectRecordEntry(int record) {
    // Looks the entry up by item data. A record that is not listed, or -1 from a failed store,
    // matches nothing, and the refilled list then has no selection.
    for (int position = 0; position < ListGetCount(kIdBotList); ++position) {
        if (ListGetItemData(kIdBotList, position) != record) continue;
        ListSetCurSel(kIdBotList, position);
        ListEnsureVisible(kIdBotList, position);
        break;
    }
    ShowRecord();
}

void CRobotManagerDlg::OnNewBot() {
    // The buttons are hidden for a database that cannot be edited, and each editing handler checks
    // CanEdit again.
    if (!m_manager.CanEdit()) return;
    CRobotInfoDlg info(this);
    if (info.DoModal() != kIdOk) return;
    const int record = m_manager.AddRobot(info.Fields());
    FillBotList();
    // The new robot is shown, so the user sees what was added.
    SelectRecordEntry(record);
}

void CRobotManagerDlg::OnModify() {
    // Selecting again refills the field buffer from the shown record before the dialog is filled
    // from it.
    if (!m_manager.CanEdit() || m_nCurrentRecord < 0 || !m_manager.Select(m_nCurrentRecord)) return;
    // The replaced record keeps its index, so its entry is expected at the same position after the
    // refill.
    const int position = ListGetCurSel(kIdBotList);
    CRobotInfoDlg info(this);
    info.SetFields(m_manager.ActiveDatabase().Fields());
    if (info.DoModal() != kIdOk) return;
    m_manager.ReplaceRobot(m_nCurrentRecord, info.Fields());
    FillBotList();
    SetFocusTo(kIdBotList);
    ListSetCurSel(kIdBotList, position);
    ShowRecord();
}

void CRobotManagerDlg::OnRemove() {
    if (!m_manager.CanEdit() || m_nCurrentRecord < 0 || !m_manager.Select(m_nCurrentRecord)) return;
    // Name comes from the field buffer that Select just filled, and No is the default answer.
    if (ShowMessageBox(this, CRobotManager::RemoveQuestion(m_manager.ActiveDatabase().Name),
                       CRobotManager::kDeleteTitle, MbIcon::Question, MbButtons::YesNo,
                       kIdNo) != kIdYes)
        return;
    // Removal shifts the later indices; FillBotList rebuilds the item data, and the empty
    // selection clears the pane.
    m_manager.RemoveRobot(m_nCurrentRecord);
    FillBotList();
    ShowRecord();
}

void CRobotManagerDlg::OnClear() {
    if (!m_manager.CanEdit()) return;
    if (ShowMessageBox(this, CRobotManager::kClearQuestion, CRobotManager::kDeleteTitle,
                       MbIcon::Question, MbButtons::YesNo, kIdNo) != kIdYes)
        return;
    m_manager.RemoveAllRobots();
    FillBotList();
    ShowRecord();
}

void CRobotManagerDlg::OnGoToWebSite() {
    // WebSite is read from the field buffer after Select. WebAddressToOpen yields nothing for text
    // it does not take as a web address.
    if (m_nCurrentRecord < 0 || !m_manager.Select(m_nCurrentRecord)) return;
    const std::string& site = m_manager.ActiveDatabase().WebSite;
    const std::optional<std::string> address = WebAddressToOpen(site);
    if (!address) {
        ShowMessageBox(this, CRobotManager::NotAWebAddressMessage(site), "Vantor",
                       MbIcon::Exclamation, MbButtons::Ok);
        return;
    }
    // Without a web browser the user learns why nothing opened.
    OpenPageOrReport(*address, {}, nullptr, this, "Vantor");
}

void CRobotManagerDlg::OnHelp() {
    OpenHelpPage(this, m_helpLocation, "botmanager.htm");
}

void CRobotManagerDlg::OnOK() {
    // OK and Cancel share Close, so neither path skips writing the databases.
    Close(kIdOk);
}

void CRobotManagerDlg::OnCancel() {
    Close(kIdCancel);
}

void CRobotManagerDlg::Close(int result) {
    // Each changed database is tried once; the dialog closes at once when all writes succeed.
    const std::vector<CRobotManager::SaveFailure> failures = m_manager.SaveChanges();
    if (!failures.empty()) {
        // Closing now would lose the changes without a word: the user decides.
        if (ShowMessageBox(this, CRobotManager::SaveFailedQuestion(failures), "Vantor",
                           MbIcon::Exclamation, MbButtons::YesNo, kIdNo) != kIdYes)
            return;
        // A file that failed to write still counts as changed, and a changed CRecordFile writes
        // itself back when destroyed. Reloading clears that state, so the discarded changes are
        // not written later.
        m_manager.DiscardChanges();
    }
    EndDialog(result);
}
