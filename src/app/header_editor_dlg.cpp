/*
 * Edits the header template in a plain text box and keeps a modified state that only loading and
 * saving clear. A slot on the document's modificationChanged signal sets the flag again when undo
 * clears it, and m_bClearingModified lets the dialog's own clears through. The caption gains
 * "(Modified)" on the first change and goes back to plain after a save. Close asks to save first,
 * and a failed save keeps the dialog open.
 */
#include "app/header_editor_dlg.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include "platform/prompter.h"
#include "rules/robots_writer.h"
#include "ui/help_launcher.h"

using namespace ui;

namespace {

// The menu's Close shares kIdCancel with the Close button, so both take the same path and ask the
// same save question.
const MenuTemplate kMenu{
    CHeaderEditorDlg::kIdMenu,
    {
        Item(kIdCancel, "&Close"),
        Item(CHeaderEditorDlg::kIdSave, "&Save"),
        Spacer(CHeaderEditorDlg::kIdSpacer, "      "),
        Popup("&Insert", {Item(CHeaderEditorDlg::kIdInsertTimeStamp, "&Time Stamp")}),
    },
};

const DialogTemplate kTemplate{
    CHeaderEditorDlg::kIdd,
    CHeaderEditorDlg::kCaption,
    306,
    162,
    kDlgNone,
    {
        {kIdStatic, Ctl::Label,
         "Use this dialog to edit the header used when saving your robots.txt files.  This "
         "header will be placed at the top of all files you save.  (Note:  All lines should "
         "begin with # signs.)",
         7, 7, 292, 19, kSunken},
        {CHeaderEditorDlg::kIdHeader, Ctl::Edit, "", 7, 29, 292, 105,
         kMultiline | kWantReturn | kAutoHScroll},
        // Alt+S and Alt+C are the menu bar's Save and Close; a key claimed twice would do
        // neither job.
        {CHeaderEditorDlg::kIdSave, Ctl::PushButton, "Sa&ve", 145, 138, 50, 14},
        {kIdCancel, Ctl::PushButton, "C&lose", 201, 138, 50, 14},
        {CHeaderEditorDlg::kIdHelp, Ctl::PushButton, "&Help", 256, 137, 43, 15},
    },
    &kMenu,
};

}  // namespace

const CommandTable<CHeaderEditorDlg> CHeaderEditorDlg::kCommands = {
    {kIdSave, Notify::Clicked, &CHeaderEditorDlg::OnSave},
    {kIdInsertTimeStamp, Notify::Clicked, &CHeaderEditorDlg::OnInsertTimeStamp},
    {kIdHeader, Notify::Change, &CHeaderEditorDlg::OnChangeHeader},
    {kIdHelp, Notify::Clicked, &CHeaderEditorDlg::OnHelp},
};

CHeaderEditorDlg::CHeaderEditorDlg(const CHeaderTemplate& header, std::string helpLocation,
                                   QWidget* parent)
    : CDialog(kTemplate, parent), m_header(header), m_strHelpLocation(std::move(helpLocation)) {
    UseCommandTable(this, kCommands);
}

QPlainTextEdit* CHeaderEditorDlg::HeaderEdit() const {
    return Item<QPlainTextEdit>(kIdHeader);
}

bool CHeaderEditorDlg::IsHeaderModified() const {
    const QPlainTextEdit* edit = HeaderEdit();
    // False when the edit cannot be found, so a dialog without its box counts as unchanged.
    return edit && edit->document()->isModified();
}

bool CHeaderEditorDlg::OnInitDialog() {
    QPlainTextEdit* edit = HeaderEdit();
    // Undoing every edit brings the text back to what was loaded, yet the changes still count
    // as unsaved, as the caption keeps saying; only loading and saving clear the flag.
    connect(edit->document(), &QTextDocument::modificationChanged, this,
            &CHeaderEditorDlg::OnModificationChanged, Qt::UniqueConnection);
    // Once loaded, m_strHeader stays set, so a later initialisation shows the same text without
    // reading the template again.
    if (m_strHeader.empty()) m_strHeader = m_header.Load();
    // Raised around the load so that the clear two lines below is not turned back into "modified"
    // by OnModificationChanged.
    m_bClearingModified = true;
    SetDlgItemText(kIdHeader, m_strHeader);
    edit->document()->setModified(false);
    m_bClearingModified = false;
    SetWindowText(kCaption);
    return true;
}

void CHeaderEditorDlg::OnModificationChanged(bool modified) {
    // Undo back to the loaded text emits false, and setting the flag again emits true, which this
    // slot ignores, so there is no loop.
    if (!modified && !m_bClearingModified) HeaderEdit()->document()->setModified(true);
}

void CHeaderEditorDlg::OnChangeHeader() {
    // Only ever raises the caption; SaveHeader and OnInitDialog, the only places that clear the
    // flag, set the plain caption themselves.
    if (IsHeaderModified()) SetWindowText(kModifiedCaption);
}

void CHeaderEditorDlg::OnSave() { SaveHeader(); }

bool CHeaderEditorDlg::SaveHeader() {
    if (!m_header.Save(GetDlgItemText(kIdHeader))) {
        ShowMessageBox(this, SaveFailedMessage(m_header.SettingsFile()), "Vantor",
                       MbIcon::Exclamation, MbButtons::Ok);
        return false;
    }
    // Reached only on success; after a failure the caption and the flag stay, so Close still asks.
    SetWindowText(kCaption);
    m_bClearingModified = true;
    HeaderEdit()->document()->setModified(false);
    m_bClearingModified = false;
    return true;
}

std::string CHeaderEditorDlg::SaveFailedMessage(const std::string& settingsFile) {
    return "The header could not be saved to " + settingsFile + ".";
}

void CHeaderEditorDlg::OnInsertTimeStamp() {
    QPlainTextEdit* edit = HeaderEdit();
    // One undoable edit that replaces the selection, as typing would.
    QTextCursor cursor = edit->textCursor();
    // The placeholder is passed with its explicit size, so no terminating NUL is needed.
    cursor.insertText(QString::fromUtf8(CRobotsWriter::kTimestampPlaceholder.data(),
                                        CRobotsWriter::kTimestampPlaceholder.size()));
    // Handing the cursor back puts the caret after the inserted text, and focus returns to the box
    // after the menu click.
    edit->setTextCursor(cursor);
    edit->setFocus();
}

void CHeaderEditorDlg::OnHelp() {
    OpenHelpPage(this, m_strHelpLocation, "headeredit.htm");
}

// The dialog has no OK button: Enter outside the edit box must not drop unsaved changes.
void CHeaderEditorDlg::OnOK() {}

void CHeaderEditorDlg::OnCancel() {
    if (IsHeaderModified()) {
        switch (ShowMessageBox(this, kSaveQuestion, "Vantor", MbIcon::Question,
                               MbButtons::YesNoCancel, kIdYes)) {
            case kIdYes:
                // A header that could not be stored is not dropped by closing.
                if (!SaveHeader()) return;
                break;
            // No drops the edits; the template keeps its last saved text.
            case kIdNo:
                break;
            // Any other answer, Cancel among them, keeps the dialog open with its edits.
            default:
                return;
        }
    }
    EndDialog(kIdCancel);
}
