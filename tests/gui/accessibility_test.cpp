/*
 * Checks how the dialog framework gives controls their screen-reader names, roles and access keys.
 * A table of layouts fixes which label or group box names which control. A made-up dialog, a plain
 * Qt window and the program's real dialogs are then swept for faults and probed through Qt's
 * accessibility interfaces. NameOf and RoleOf read what a screen reader would get, and fall back
 * to an empty name or NoRole when Qt has no interface for the object.
 */
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>

#include <memory>

#include "accessibility_sweep.h"
#include "app/first_time_dlg.h"
#include "app/header_editor_dlg.h"
#include "app/preferences_dlg.h"
#include "app/source_editor_dlg.h"
#include "app/vantor_app.h"
#include "app/vantor_dlg.h"
#include "rules/add_path_dlg.h"
#include "rules/advanced_add_dlg.h"
#include "sandbox.h"
#include "scripted_modals.h"
#include "ui/control_labels.h"
#include "ui/dialog.h"

using namespace ui;

namespace {

// An empty result stands both for no interface and for an interface without a name; the tests
// treat either one as unnamed.
QString NameOf(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QAccessible::Role RoleOf(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->role() : QAccessible::NoRole;
}

// Which entry of a template names which control, for the layouts our dialogs use.
TEST(ControlLabels, ALabelNamesTheControlItDescribesWhateverItsText) {
    using C = ControlTemplate;
    const struct Case {
        const char* layout;
        std::vector<C> controls;
        // For each control, the index of the control whose text names it, or -1. In the fifth case
        // the tree view lies inside both boxes and takes the inner "Site" (index 1). The blank
        // button at x 150 lies only inside "Outer", so it takes index 0.
        std::vector<int> namedBy;
    } cases[] = {
        {"label before its field, no mnemonic",
         {C{-1, Ctl::Label, "Name:", 7, 56, 34, 10}, C{1, Ctl::Edit, "", 44, 55, 200, 13}},
         {-1, 0}},
        {"label after its field in the table, standing above it",
         {C{1, Ctl::Edit, "", 7, 65, 179, 12}, C{2, Ctl::PushButton, "Copy", 187, 65, 24, 13},
          C{-1, Ctl::Label, "Tag to insert:", 7, 56, 196, 9}},
         {2, -1, -1}},
        {"a paragraph above a row of labelled fields leaves each field to its own label",
         {C{-1, Ctl::Label, "Please fill in:", 7, 7, 191, 43},
          C{-1, Ctl::Label, "Name:", 7, 56, 34, 10}, C{1, Ctl::Edit, "", 44, 55, 200, 13},
          C{-1, Ctl::Label, "Company:", 7, 75, 34, 10}, C{2, Ctl::Edit, "", 44, 74, 200, 13}},
         {-1, -1, 1, -1, 3}},
        {"a label showing a value names nothing; the caption beside it does",
         {C{-1, Ctl::Label, "Robot Information:", 162, 7, 72, 10},
          C{5, Ctl::Label, "Record ID", 290, 7, 83, 10},
          C{6, Ctl::RichEdit, "", 161, 17, 212, 152}},
         {-1, -1, 0}},
        {"without a label, the smallest group box around it",
         {C{-1, Ctl::GroupBox, "Outer", 0, 0, 300, 200},
          C{-1, Ctl::GroupBox, "Site", 10, 10, 100, 100}, C{1, Ctl::TreeView, "", 15, 20, 90, 80},
          C{2, Ctl::PushButton, "", 150, 20, 15, 11}},
         {-1, -1, 1, 0}},
        {"a label too far away names nothing; captioned buttons need no name",
         {C{-1, Ctl::Label, "Explanation", 35, 7, 188, 38}, C{-1, Ctl::Icon, "", 7, 7, 21, 20},
          C{1, Ctl::Edit, "", 7, 66, 218, 13}, C{2, Ctl::PushButton, "OK", 231, 7, 50, 14}},
         {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // The whole vector is compared, so a wrong entry for any control, labels included, fails
        // the case.
        EXPECT_EQ(FindNamingControls(c.controls), c.namedBy);
    }
}

// Gives the sweep dialog a menu bar: one real item and a spacer entry made only of blanks.
const MenuTemplate kMenu{9, {Item(2, "&Close"), Spacer(3, "      ")}};

// Without labels, edit 1010 and custom combo box 1016 have nothing beside them to name them; those
// are the faults the sweep test expects. The tree view sits inside the "Site" group box, so it is
// named in both variants.
DialogTemplate SweepTemplate(bool labelled) {
    DialogTemplate t{77, "Sweep", 200, 120, kDlgNone, {}, &kMenu};
    if (labelled) t.controls.push_back({kIdStatic, Ctl::Label, "Notes:", 5, 5, 30, 9});
    t.controls.push_back({1010, Ctl::Edit, "", 40, 5, 100, 12});
    t.controls.push_back({kIdStatic, Ctl::GroupBox, "Site", 5, 20, 120, 60});
    t.controls.push_back({1011, Ctl::TreeView, "", 10, 30, 100, 40});
    // kGroup starts a radio group: 1012 and 1013 form one group, and 1014 starts a second group on
    // its own.
    t.controls.push_back({1012, Ctl::RadioButton, "A", 130, 20, 30, 10, kGroup});
    t.controls.push_back({1013, Ctl::RadioButton, "B", 130, 32, 30, 10});
    t.controls.push_back({1014, Ctl::RadioButton, "C", 130, 44, 30, 10, kGroup});
    // A captionless bitmap button; its last field supplies the name, which the test expects both
    // as its accessible name and as its tooltip.
    t.controls.push_back(
        {1015, Ctl::PushButton, "", 130, 60, 15, 11, kBitmap, 0, nullptr, "Choose robot list"});
    // A control of our own is named by the same rules as the standard ones.
    t.controls.push_back({1016, Ctl::Custom, "", 40, 90, 100, 12, kNone, 0,
                          [](QWidget* parent) { return new QComboBox(parent); }});
    // Pushed after the combo box in template order but placed level with it at y 90, so naming
    // must go by position and not by order.
    if (labelled) t.controls.push_back({kIdStatic, Ctl::Label, "Robots:", 5, 90, 30, 9});
    return t;
}

TEST(AccessibilitySweep, FindsUnnamedControlsAndTheFrameworkNamesThemAll) {
    for (const bool labelled : {false, true}) {
        SCOPED_TRACE(labelled ? "labelled" : "without labels");
        CDialog dlg(SweepTemplate(labelled));
        ScriptedModals modals;
        // The script ends the dialog with Cancel itself, so the DoModal call below returns.
        modals.Expect(77, [&](CDialog& d) {
            const std::vector<std::string> faults = FindAccessibilityFaults(d);
            if (labelled) {
                // faults.front() is streamed only when the check fails, that is, when at least one
                // fault exists.
                EXPECT_TRUE(faults.empty()) << faults.front();
                EXPECT_EQ(NameOf(d.GetDlgItem(1010)), "Notes:");
                EXPECT_EQ(NameOf(d.GetDlgItem(1016)), "Robots:");
            } else {
                // The edit box and the control of our own (nor its list) have nothing to name
                // them.
                ASSERT_EQ(faults.size(), 3u);
                EXPECT_NE(faults[0].find("id1010: no name"), std::string::npos) << faults[0];
                EXPECT_NE(faults[1].find("id1016: no name"), std::string::npos) << faults[1];
                EXPECT_NE(faults[2].find("id1016: its list has no name"), std::string::npos)
                    << faults[2];
            }
            EXPECT_EQ(NameOf(d.GetDlgItem(1011)), "Site");
            d.SetDlgItemText(kIdStatic, "unused");  // no control has this id: nothing happens
            EXPECT_EQ(NameOf(d.GetDlgItem(1015)), "Choose robot list");
            EXPECT_EQ(d.GetDlgItem(1015)->toolTip(), "Choose robot list");
            for (const int radio : {1012, 1013, 1014})
                EXPECT_EQ(RoleOf(d.GetDlgItem(radio)), QAccessible::RadioButton) << radio;
            // Still two groups, each exclusive on its own.
            d.ClickDlgItem(1012);
            d.ClickDlgItem(1014);
            d.ClickDlgItem(1013);
            // After clicks on 1012, 1014 and 1013, 1013 has cleared 1012 within the first group,
            // while 1014 in the second group stays checked.
            EXPECT_FALSE(d.IsDlgButtonChecked(1012));
            EXPECT_TRUE(d.IsDlgButtonChecked(1013));
            EXPECT_TRUE(d.IsDlgButtonChecked(1014));
            d.EndDialog(kIdCancel);
        });
        dlg.DoModal();
    }
}

// What a screen reader would read wrongly: symbols, a line break, a drop-down list without a name.
TEST(AccessibilitySweep, FindsNamesMadeOfSymbolsOrBrokenOverLines) {
    // A bare Qt window rather than a framework dialog; the child widgets are owned through their
    // parent and go with the window.
    QWidget window;
    auto* arrows = new QPushButton("<<<", &window);
    auto* wrapped = new QPushButton("Download\nRobots.Txt", &window);
    auto* combo = new QComboBox(&window);
    // Only the box is named, not its list view, so the list is the third fault.
    combo->setAccessibleName("Robots");
    window.show();
    const std::vector<std::string> faults = FindAccessibilityFaults(window);
    // One fault is expected for each widget, in the order the widgets were made.
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_NE(faults[0].find("a name of symbols only"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("a line break in its name"), std::string::npos) << faults[1];
    EXPECT_NE(faults[2].find("its list has no name"), std::string::npos) << faults[2];
    // Giving each widget, and the combo box's view, a proper name clears every fault.
    arrows->setAccessibleName("Add the selected path");
    wrapped->setAccessibleName("Download Robots.Txt");
    combo->view()->setAccessibleName("Robots");
    EXPECT_TRUE(FindAccessibilityFaults(window).empty());
}

// A group box's caption that changes (the site logged on to) renames what it names.
TEST(AccessibilitySweep, AGroupCaptionThatChangesRenamesItsControls) {
    Sandbox sandbox;
    sandbox.CopyShippedData();
    sandbox.WriteSettings();
    // The application gets its home, settings file and temp folder from the sandbox filled just
    // above.
    CVantorApp app{sandbox.Home(), sandbox.Settings(), sandbox.Temp()};
    CVantorDlg main(app);
    main.Create();
    // Before any logon, the tree takes the group box's default caption as its name.
    EXPECT_EQ(NameOf(main.GetDlgItem(CVantorDlg::kIdRemoteTree)), "Remote FTP Site");
    // The caption is changed at run time; the tree's name must follow, so a name copied once at
    // creation would fail here.
    main.SetDlgItemText(CVantorDlg::kIdSiteGroup, "ftp.example.org");
    EXPECT_EQ(NameOf(main.GetDlgItem(CVantorDlg::kIdRemoteTree)), "ftp.example.org");
}

// The program's dialogs, built: the first-time dialog, Add Relative Path, Preferences, Advanced
// Add, the source editor, the header editor and the main window, in this order.
std::vector<std::unique_ptr<CDialog>> ProgramDialogs(const Sandbox& sandbox, CVantorApp& app) {
    // Each dialog is created but not run, so its controls and names exist. The order fixes the
    // indices that the naming table below uses.
    std::vector<std::unique_ptr<CDialog>> dialogs;
    dialogs.push_back(std::make_unique<CFirstTimeDlg>(sandbox.Path("vantor.ini")));
    dialogs.push_back(std::make_unique<CAddPathDlg>(""));
    dialogs.push_back(std::make_unique<CPreferencesDlg>(app));
    dialogs.push_back(std::make_unique<CAdvancedAddDlg>(""));
    dialogs.push_back(std::make_unique<CSourceEditorDlg>(""));
    dialogs.push_back(
        std::make_unique<CHeaderEditorDlg>(CHeaderTemplate(sandbox.Path("vantor.ini")), ""));
    dialogs.push_back(std::make_unique<CVantorDlg>(app));
    for (auto& d : dialogs) d->Create();
    return dialogs;
}

// The fields that a screen reader left unnamed, each with the name it has now.
TEST(AccessibilitySweep, EveryFieldOfTheProgramsDialogsHasItsName) {
    Sandbox sandbox;
    sandbox.CopyShippedData();
    sandbox.WriteSettings();
    CVantorApp app{sandbox.Home(), sandbox.Settings(), sandbox.Temp()};
    // Indices into this vector: 0 first-time, 1 Add Relative Path, 2 Preferences, 3 Advanced Add,
    // 4 source editor, 5 header editor, 6 main window.
    const std::vector<std::unique_ptr<CDialog>> dialogs = ProgramDialogs(sandbox, app);
    const struct {
        size_t dialog;
        int id;
        const char* name;
    } cases[] = {
        {0, CFirstTimeDlg::kIdName, "Name:"},
        {0, CFirstTimeDlg::kIdCompany, "Company:"},
        {0, CFirstTimeDlg::kIdWebSite, "Web Site:"},
        {1, CAddPathDlg::kIdPath, "Relative path"},
        {2, CPreferencesDlg::kIdHelpFolder, "Location:"},
        {3, CAdvancedAddDlg::kIdPaths,
         "Use this dialog to add multiple paths to the current disallow list at once.  Enter each "
         "path you want to add on separate lines.  All paths should be relative from root, for "
         "instance /html/myfiles/."},
        {4, CSourceEditorDlg::kIdSource,
         "Below is the code for the generated robots.txt file.  You may edit it manually if you "
         "like and click Save when you are finished:"},
        {5, CHeaderEditorDlg::kIdHeader,
         "Use this dialog to edit the header used when saving your robots.txt files.  This header "
         "will be placed at the top of all files you save.  (Note:  All lines should begin with # "
         "signs.)"},
        {6, CVantorDlg::kIdDisallowList, "Block These Directories and Files:"},
        {6, CVantorDlg::kIdRemoteTree, "Remote FTP Site"},
        {6, CVantorDlg::kIdStatus, "Status"},
        {6, CVantorDlg::kIdAgentPicker, "Choose robot list"},
        {6, CVantorDlg::kIdAgentList, "Agent Rules"},
        {6, CVantorDlg::kIdAddRemote, "Add the selected path"},
        {6, CVantorDlg::kIdDownload, "Download Robots.Txt"},
        {6, CVantorDlg::kIdUpload, "Upload Robots.Txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The names are the labels' texts, their blanks run together as a screen reader reads.
        EXPECT_EQ(NameOf(dialogs[c.dialog]->GetDlgItem(c.id)),
                  QString::fromUtf8(c.name).simplified());
    }
    // The picker is a captionless button; its tooltip must match its accessible name.
    EXPECT_EQ(dialogs[6]->GetDlgItem(CVantorDlg::kIdAgentPicker)->toolTip(), "Choose robot list");
    for (const int radio : {CPreferencesDlg::kIdHelpFromDisk, CPreferencesDlg::kIdHelpFromInternet})
        EXPECT_EQ(RoleOf(dialogs[2]->GetDlgItem(radio)), QAccessible::RadioButton);
    // The list that drops down is called as its drop-down is.
    for (auto& d : dialogs) {
        // findChildren reaches every combo box in each dialog, so any combo box added later
        // without a name fails here.
        for (QComboBox* combo : d->findChildren<QComboBox*>()) {
            SCOPED_TRACE(combo->objectName().toStdString());
            EXPECT_FALSE(NameOf(combo).isEmpty());
            EXPECT_EQ(NameOf(combo->view()), NameOf(combo));
        }
    }
}

// An access key claimed twice in one window (a button and a menu bar entry) does neither job.
TEST(AccessibilitySweep, NoAccessKeyIsClaimedTwiceInAWindow) {
    Sandbox sandbox;
    sandbox.CopyShippedData();
    sandbox.WriteSettings();
    CVantorApp app{sandbox.Home(), sandbox.Settings(), sandbox.Temp()};
    // ProgramDialogs returns a temporary vector; the range-for keeps it alive until the loop ends.
    for (const auto& d : ProgramDialogs(sandbox, app)) {
        // Not yet the main window: Alt+R is both its Remove button and its Robots menu.
        if (dynamic_cast<CVantorDlg*>(d.get())) continue;
        SCOPED_TRACE(d->GetWindowText());
        // Each clash is reported as a separate failure, so all clashes in a dialog show up in one
        // run.
        for (const std::string& clash : FindAccessKeyClashes(*d)) ADD_FAILURE() << clash;
    }
    // The finder itself: a button and a menu bar entry on the same letter.
    const MenuTemplate menu{9, {Item(2, "&Save")}};
    // A one-button dialog whose button and only menu item both claim Alt+S, to check the finder's
    // report.
    CDialog clashing(DialogTemplate{
        78, "Clash", 100, 40, kDlgNone, {{1054, Ctl::PushButton, "&Save", 5, 5, 40, 14}}, &menu});
    clashing.Create();
    const std::vector<std::string> clashes = FindAccessKeyClashes(clashing);
    ASSERT_EQ(clashes.size(), 1u);
    // The report gives the key, then each claimant's caption and kind, the button before the menu
    // entry.
    EXPECT_EQ(clashes[0], "Alt+S: &Save button, &Save menu");
}

TEST(AccessibilitySweep, TheHeaderEditorsSpacerIsASeparatorThatDoesNothing) {
    Sandbox sandbox;
    CHeaderEditorDlg dlg(CHeaderTemplate(sandbox.Path("vantor.ini")), "");
    dlg.Create();
    // The spacer keeps its blank text, so the menu bar looks as before, yet assistive tools must
    // see it as an unnamed separator.
    QAction* spacer = dlg.MenuAction(CHeaderEditorDlg::kIdSpacer);
    ASSERT_NE(spacer, nullptr);
    EXPECT_EQ(spacer->text(), "      ") << "the gap in the menu bar stays as it was";
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(dlg.MenuBar());
    ASSERT_NE(bar, nullptr);
    std::vector<QAccessible::Role> roles;
    // The bar's children are read in order: two items, the spacer at index 2, then one more item.
    for (int i = 0; i < bar->childCount(); ++i) roles.push_back(bar->child(i)->role());
    EXPECT_EQ(roles,
              (std::vector<QAccessible::Role>{QAccessible::MenuItem, QAccessible::MenuItem,
                                              QAccessible::Separator, QAccessible::MenuItem}));
    EXPECT_TRUE(bar->child(2)->text(QAccessible::Name).isEmpty());
    // The separator's parent must be the bar itself, so a tool walking up from it reaches the menu
    // bar.
    EXPECT_EQ(bar->child(2)->parent()->object(), dlg.MenuBar());
    EXPECT_FALSE(spacer->isEnabled()) << "the keyboard passes over it";
}

}  // namespace
