/*
 * Shows the upload-location question with both directories and records the user's answer in
 * m_nChoice before the dialog closes. The caller fills m_strDocRoot and m_strCurrentDir before it
 * opens, and OnInitDialog builds the text from them. Both upload buttons end with kIdOk and Cancel
 * with kIdCancel, so after kIdOk the caller reads m_nChoice to tell the two uploads apart.
 */
#include "remote/upload_location_dlg.h"

#include "remote/robots_transfer.h"
#include "ui/icons.h"

using namespace ui;

namespace {

using D = CUploadLocationDlg;

const DialogTemplate kTemplate{
    D::kIdd,
    "Upload Location",
    261,
    109,
    kDlgCentered | kDlgNoCloseBox,
    {
        {D::kIdDocumentRoot, Ctl::DefPushButton, "Upload to &Document Root", 7, 86, 97, 16},
        {kIdCancel, Ctl::PushButton, "Cancel", 204, 86, 50, 16},
        {D::kIdCurrentDirectory, Ctl::PushButton, "Upload to &Current Directory", 109, 86, 91, 16},
        {kIdStatic, Ctl::Icon, "", 7, 7, 20, 20, kNone, kIconUploadLocation},
        {D::kIdText, Ctl::Label, "", 34, 7, 220, 76},
    },
    nullptr,
    kIconVantor,
};

}  // namespace

const CommandTable<CUploadLocationDlg> CUploadLocationDlg::kCommands = {
    {kIdDocumentRoot, Notify::Clicked, &D::OnDocumentRoot},
    {kIdCurrentDirectory, Notify::Clicked, &D::OnCurrentDirectory},
};

CUploadLocationDlg::CUploadLocationDlg(QWidget* parent) : CDialog(kTemplate, parent) {
    UseCommandTable(this, kCommands);
}

bool CUploadLocationDlg::OnInitDialog() {
    // Reset on each opening, so a dialog shown again after an answer starts out cancelled.
    m_nChoice = kCancelled;
    m_strText = std::string(CRobotsTransfer::kUploadLocationText) +
                "\n\nDocument Root: " + m_strDocRoot + "\nCurrent Directory: " + m_strCurrentDir;
    SetDlgItemText(kIdText, m_strText);
    return true;
}

void CUploadLocationDlg::OnDocumentRoot() {
    m_nChoice = kToDocumentRoot;
    EndDialog(kIdOk);
}

void CUploadLocationDlg::OnCurrentDirectory() {
    m_nChoice = kToCurrentDirectory;
    EndDialog(kIdOk);
}

void CUploadLocationDlg::OnCancel() {
    m_nChoice = kCancelled;
    EndDialog(kIdCancel);
}
