/*
 * Runs quennet's main window, where two check boxes choose the robot rules and every change
 * rebuilds the META tag shown in a read-only edit box. Copy builds the tag from the boxes again
 * instead of reading the edit box. Menu items and controls reach their handlers through a table in
 * which each listed id answers every notification code. Help looks for pages in the program folder
 * given at construction.
 */
#include "metatag/quennet_dlg.h"

#include "metatag/meta_tag.h"
#include "metatag/quennet_about_dlg.h"
#include "metatag/quennet_help.h"
#include "ui/icons.h"

#include <QAbstractButton>
#include <initializer_list>
#include <utility>

using namespace ui;

namespace {

// Each item's id is routed through kCommands below; Exit's id is 2.
const MenuTemplate kMenu{
    CQuennetDlg::kIdMenu,
    {
        Popup("&File",
              {
                  Item(CQuennetDlg::kIdCopy, "&Copy Meta Tag Code"),
                  Separator(),
                  Item(CQuennetDlg::kIdExit, "E&xit"),
              }),
        Popup("&Help",
              {
                  Item(CQuennetDlg::kIdUsingQuennet, "&Using Quennet"),
                  Separator(),
                  Item(CQuennetDlg::kIdAbout, "&About"),
                  Item(CQuennetDlg::kIdHomePage, "&Home Page"),
              }),
    },
};

const DialogTemplate kTemplate{
    CQuennetDlg::kIdd,
    "Quennet - Meta Tag Generator",
    218,
    90,
    kDlgCentered | kDlgMinimizeBox | kDlgAppWindow,
    {
        {kIdStatic, Ctl::GroupBox, "Robot Rules", 7, 7, 204, 43},
        {CQuennetDlg::kIdNoIndex, Ctl::CheckBox, "Do not index this page.", 13, 19, 164, 10},
        {CQuennetDlg::kIdNoFollow, Ctl::CheckBox, "Do not follow any links on this page.", 13, 32,
         164, 8},
        {CQuennetDlg::kIdMetaTag, Ctl::Edit, "", 7, 65, 179, 12, kReadOnly | kAutoHScroll},
        {CQuennetDlg::kIdCopy, Ctl::PushButton, "Copy", 187, 65, 24, 13},
        {kIdStatic, Ctl::Label, "Meta Tag Code to insert in your HTML file:", 7, 56, 196, 9},
    },
    &kMenu,
    kIconQuennet,
};

// The menu and the controls reach their handlers whatever notification they send.
CommandTable<CQuennetDlg> ForEveryNotification(
    std::initializer_list<std::pair<int, void (CQuennetDlg::*)()>> routes) {
    CommandTable<CQuennetDlg> table;
    // Each route yields four entries, one per notification code, so the seven routes below give 28
    // entries.
    for (const auto& [id, handler] : routes)
        for (Notify code : {Notify::Clicked, Notify::Change, Notify::SelChange, Notify::DblClk})
            table.push_back({id, code, handler});
    return table;
}

}  // namespace

// Both boxes share OnRobotRule because the tag always depends on both at once.
const CommandTable<CQuennetDlg> CQuennetDlg::kCommands = ForEveryNotification({
    {kIdNoIndex, &CQuennetDlg::OnRobotRule},
    {kIdNoFollow, &CQuennetDlg::OnRobotRule},
    {kIdCopy, &CQuennetDlg::OnCopy},
    {kIdExit, &CQuennetDlg::OnExit},
    {kIdUsingQuennet, &CQuennetDlg::OnUsingQuennet},
    {kIdAbout, &CQuennetDlg::OnAbout},
    {kIdHomePage, &CQuennetDlg::OnHomePage},
});

CQuennetDlg::CQuennetDlg(std::string programFolder, QWidget* parent)
    : CDialog(kTemplate, parent), m_strProgramFolder(std::move(programFolder)) {
    UseCommandTable(this, kCommands);
}

bool CQuennetDlg::OnInitDialog() {
    // A box ticked by the program changes the tag as well (the user's changes, clicks or an
    // assistive tool's toggle, come as commands): the edit box must never show another tag than
    // Copy would copy.
    for (const int id : {kIdNoIndex, kIdNoFollow})
        if (auto* box = Item<QAbstractButton>(id))
            connect(box, &QAbstractButton::toggled, this, &CQuennetDlg::OnRobotRule,
                    Qt::UniqueConnection);
    // Shows the tag for the boxes' initial state before any toggle arrives.
    UpdateMetaTag(false);
    return true;
}

void CQuennetDlg::OnOK() {}

void CQuennetDlg::UpdateMetaTag(bool copy) {
    // Always from the boxes: the edit box is only a view of them.
    const std::string tag =
        BuildMetaTag(IsDlgButtonChecked(kIdNoIndex), IsDlgButtonChecked(kIdNoFollow));
    // Copying leaves the edit box alone; it already shows the same tag, since every box change
    // refreshes it.
    if (copy)
        CopyTextToClipboard(tag, this);
    else
        SetDlgItemText(kIdMetaTag, tag);
}

void CQuennetDlg::OnRobotRule() {
    UpdateMetaTag(false);
}

void CQuennetDlg::OnCopy() {
    UpdateMetaTag(true);
}

void CQuennetDlg::OnExit() {
    // DoModal in main returns this value, which becomes the program's exit code.
    EndDialog(kIdOk);
}

void CQuennetDlg::OnUsingQuennet() {
    ShowHelpPage(kQuennetHelpPage, m_strProgramFolder);
}

void CQuennetDlg::OnHelp() {
    OnUsingQuennet();
}

void CQuennetDlg::OnAbout() {
    // This window is passed only as the owner for opening the home page; DoModal blocks until the
    // box closes.
    CQuennetAboutDlg about(this);
    about.DoModal();
}

void CQuennetDlg::OnHomePage() {
    OpenHomePage(this);
}
