/*
 * Builds quennet's About box from a fixed template of icon, labels and two buttons, and routes the
 * Home Page click through a command table to the shared home-page opener.
 */
#include "metatag/quennet_about_dlg.h"

#include "metatag/quennet_help.h"
#include "ui/icons.h"

using namespace ui;

namespace {

const DialogTemplate kTemplate{
    CQuennetAboutDlg::kIdd,
    "About Quennet",
    257,
    63,
    kDlgCentered,
    {
        {kIdOk, Ctl::DefPushButton, "OK", 200, 7, 50, 14},
        {CQuennetAboutDlg::kIdHomePage, Ctl::PushButton, "&Home Page", 200, 24, 50, 14},
        {kIdStatic, Ctl::Icon, "", 7, 7, 20, 20, kNone, kIconQuennet},
        {kIdStatic, Ctl::Label, "Quennet 1.1", 33, 7, 148, 9},
        {kIdStatic, Ctl::Label, "Copyright \xC2\xA9 1999 Halvex", 33, 28, 161, 10},
        {kIdStatic, Ctl::Label, "Release 9/6/1999; 17:15 EDT", 33, 43, 170, 12},
        {kIdStatic, Ctl::Label, "Vantor Meta Tag Generator", 33, 16, 105, 9},
    },
    nullptr,
    kIconQuennet,
};

}  // namespace

const CommandTable<CQuennetAboutDlg> CQuennetAboutDlg::kCommands = {
    {CQuennetAboutDlg::kIdHomePage, Notify::Clicked, &CQuennetAboutDlg::OnHomePage},
};

// The box gets no parent widget; mainWindow is kept only as the owner handed on when the home page
// is opened.
CQuennetAboutDlg::CQuennetAboutDlg(QObject* mainWindow)
    : CDialog(kTemplate, nullptr), m_pMainWindow(mainWindow) {
    // Registers the table so that the Home Page button's click reaches OnHomePage.
    UseCommandTable(this, kCommands);
}

void CQuennetAboutDlg::OnHomePage() {
    OpenHomePage(m_pMainWindow);
}
