#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/vantor_app.h"
#include "app/vantor_dlg.h"
#include "recorders.h"
#include "rules/add_path_dlg.h"
#include "sandbox.h"
#include "scripted_modals.h"
#include "scripted_prompter.h"
#include "test_support.h"
#include "ui/file_dialogs.h"

// The file dialog request of Open and Save As for a robots.txt.
inline ui::FileDialogRequest RobotsFileRequest(ui::FileDialogRequest::Kind kind) {
    ui::FileDialogRequest r;
    r.kind = kind;
    r.initialName = "robots.txt";
    r.filter = "Text Files (*.txt)|*.txt||";
    if (kind == ui::FileDialogRequest::Open)
        r.defaultExtension = "txt";
    else
        r.overwritePrompt = true;
    return r;
}

// The main window run offscreen in a sandbox, with every message, dialog and shell call scripted.
class MainWindowFixture : public ::testing::Test {
protected:
    using D = CVantorDlg;
    using Lines = std::vector<std::string>;

    // Runs the main window with the script acting in it; closes it afterwards without asking.
    void Run(const std::function<void(D&)>& script) {
        D dlg(app);
        modals.Expect<D>([&](D& d) {
            script(d);
            if (!d.IsEnded()) d.EndDialog(kIdCancel);
        });
        dlg.DoModal();
    }

    // Add, with text typed into the Add Path box.
    void Add(D& d, const std::string& text) {
        modals.Expect<CAddPathDlg>([text](CAddPathDlg& a) {
            a.SetDlgItemText(CAddPathDlg::kIdPath, text);
            a.ClickDlgItem(kIdOk);
        });
        d.ClickDlgItem(D::kIdAdd);
    }

    // The status area's lines after the two it starts with.
    static Lines StatusLines(D& d) {
        const Lines lines = SplitStatusText(d.GetDlgItemText(D::kIdStatus));
        return Lines(lines.begin() + 2, lines.end());
    }

    static Lines Items(D& d, int id) {
        Lines items;
        for (int i = 0; i < d.ListGetCount(id); ++i) items.push_back(d.ListGetText(id, i));
        return items;
    }
    // The disallow list as shown.
    static Lines Shown(D& d) { return Items(d, D::kIdDisallowList); }

    Sandbox sandbox;
    ScriptedPrompter prompter;
    ScriptedModals modals;
    RecordingShell shell;
    CVantorApp app{sandbox.Home(), sandbox.Settings(), sandbox.Temp()};
};
