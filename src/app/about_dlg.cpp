/*
 * Builds the about box from a fixed dialog template. The constructor registers a command table
 * that routes clicks on the two link buttons to handlers; each handler opens a page, the home page
 * or the upgrade page, and reports failures against this dialog.
 */
#include "app/about_dlg.h"

#include "platform/site.h"
#include "ui/help_launcher.h"
#include "ui/icons.h"

using namespace ui;

namespace {

// Controls that no handler needs share kIdStatic. Only the OK and the two link buttons carry ids
// of their own, and the link ids must match the command table below or their clicks reach no
// handler.
const DialogTemplate kTemplate{
    CAboutDlg::kIdd,
    "About Vantor",
    235,
    76,
    kDlgNone,
    {
        {kIdStatic, Ctl::Icon, "", 11, 12, 20, 20, kNone, kIconVantor},
        {kIdStatic, Ctl::Label, "Vantor Standard Edition", 39, 11, 119, 8},
        {kIdStatic, Ctl::Label, "Version 1.51", 39, 22, 137, 9},
        {kIdStatic, Ctl::Label, "Release: 28-Jan-2000", 39, 35, 131, 9},
        {kIdStatic, Ctl::Label, "Copyright (c) Halvex", 39, 49, 119, 8},
        {kIdStatic, Ctl::Label, "All rights reserved.", 39, 59, 119, 8},
        {kIdOk, Ctl::DefPushButton, "OK", 177, 7, 51, 15},
        {CAboutDlg::kIdHomePage, Ctl::PushButton, "&Home Page", 177, 24, 51, 15},
        {CAboutDlg::kIdUpgradeInfo, Ctl::PushButton, "&Upgrade Info", 177, 42, 51, 15},
    },
};

}  // namespace

const CommandTable<CAboutDlg> CAboutDlg::kCommands = {
    {kIdHomePage, Notify::Clicked, &CAboutDlg::OnHomePage},
    {kIdUpgradeInfo, Notify::Clicked, &CAboutDlg::OnUpgradeInfo},
};

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(kTemplate, parent) {
    UseCommandTable(this, kCommands);
}

// A browser reports its own failures; only a missing browser is ours to tell. The box stays
// open either way.
void CAboutDlg::OnHomePage() {
    OpenPageOrReport(HomePageAddress(), {}, nullptr, this, "Vantor");
}

// Same path as the home page, differing only in the address opened.
void CAboutDlg::OnUpgradeInfo() {
    OpenPageOrReport(UpgradePageAddress(), {}, nullptr, this, "Vantor");
}
