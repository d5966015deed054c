#include "setup/wait_dlg.h"

#include <utility>

#include "ui/icons.h"

using namespace ui;

namespace {

const DialogTemplate kTemplate{
    CWaitDlg::kIdd,
    "Setup",
    268,
    39,
    kDlgCentered | kDlgMinimizeBox,
    {
        {kIdStatic, Ctl::Icon, "", 7, 6, 20, 20, kNone, kIconSetup},
        {CWaitDlg::kIdText, Ctl::Label,
         "Setup has launched the Windows Installer to finish the installation.  If Windows "
         "Installer has finished, click Done.",
         38, 6, 164, 26},
        {CWaitDlg::kIdDone, Ctl::PushButton, "Done", 209, 12, 52, 14},
    },
    nullptr,
    kIconSetup,
};

}  // namespace

CWaitDlg::CWaitDlg(std::string title, QWidget* parent)
    : CDialog(kTemplate, parent), m_strTitle(std::move(title)) {}

bool CWaitDlg::OnInitDialog() {
    SetWindowText(m_strTitle);
    return true;
}

void CWaitDlg::OnCancel() {
    // Done is command 2 like Escape and the close box; the launcher's exit code says which way
    // the run ended, and all three mean the user is done.
    EndDialog(kResultDone);
}
