#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/remote_site_ctrl.h"
#include "app/vantor_app.h"
#include "app/vantor_dlg.h"
#include "ftp_server.h"
#include "ftp_server_test.h"
#include "ftp_site.h"
#include "manual_timers.h"
#include "recorders.h"
#include "remote/ftp_login_dlg.h"
#include "remote/remote_site.h"
#include "remote/remote_tree_ctrl.h"
#include "sandbox.h"
#include "scripted_modals.h"
#include "scripted_prompter.h"
#include "test_support.h"

// The main window run offscreen against a real FTP or SFTP server on 127.0.0.1 (those of
// FtpServerTest), with the site of ftp_site.h on disk (user u, password secret, login directory
// /home/u) and every message and dialog scripted.
class FtpMainWindowTest : public FtpServerTest {
protected:
    using D = CVantorDlg;
    using L = CFtpLoginDlg;
    using Lines = std::vector<std::string>;

    // How the login dialog is filled in.
    struct Login {
        std::string user;  // empty: anonymous (the login box unticked)
        std::string password;
        int rootOption = L::kIdServerDefault;
        std::string root;
        bool createNew = false;
    };

    FtpMainWindowTest() {
        sandbox.CopyShippedData();
        sandbox.WriteSettings();
    }

    bool StartPyftpdlib(FtpTestServer::Options options = {}) {
        server = StartSitePyftpdlib(site, std::move(options));
        return server != nullptr;
    }
    bool StartVsftpd() {
        std::string error;
        server = FtpTestServer::StartVsftpd(site.Root(), sandbox.Scratch() + "vsftpd", error);
        if (!server) ADD_FAILURE() << error;
        return server != nullptr;
    }
    // Runs the main window with the script acting in it; closes it afterwards without asking.
    void Run(const std::function<void(D&)>& script) {
        D dlg(app);
        modals.Expect<D>([&](D& d) {
            script(d);
            if (!d.IsEnded()) d.EndDialog(kIdCancel);
        });
        dlg.DoModal();
    }

    // Serves the UI thread until done() holds.
    static void WaitFor(const std::function<bool()>& done) {
        while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // Serves the UI thread until the site has carried out every command given.
    static void WaitIdle(D& d) {
        WaitFor([&d] { return d.RemoteSite().State().IsIdle(); });
    }
    // Clicks a button of the site and waits until what it asked for is done.
    static void Click(D& d, int id) {
        d.ClickDlgItem(id);
        WaitIdle(d);
    }
    // Expands or collapses an item and waits for its listing.
    static void Expand(D& d, QTreeWidgetItem* item) {
        Tree(d).expandItem(item);
        WaitIdle(d);
    }
    static void Collapse(D& d, QTreeWidgetItem* item) {
        Tree(d).collapseItem(item);
        WaitIdle(d);
    }

    // Clicks Logon and waits until the logon or logoff has ended. Logging on needs the login
    // dialog scripted first.
    static void ClickLogon(D& d) { Click(d, D::kIdLogon); }
    void LogOn(D& d, const Login& login) {
        modals.Expect<L>([login, host = Host()](L& l) {
            l.SetDlgItemText(L::kIdServer, host);
            if (l.IsDlgButtonChecked(L::kIdRequiresLogin) == login.user.empty())
                l.ClickDlgItem(L::kIdRequiresLogin);
            l.SetDlgItemText(L::kIdUser, login.user);
            l.SetDlgItemText(L::kIdPassword, login.password);
            l.ClickDlgItem(login.rootOption);
            l.SetDlgItemText(L::kIdRoot, login.root);
            if (login.createNew) l.CheckDlgButton(L::kIdCreateNew, true);
            l.ClickDlgItem(kIdOk);
        });
        ClickLogon(d);
    }

    // Every line of the status area.
    static Lines StatusLines(D& d) { return SplitStatusText(d.GetDlgItemText(D::kIdStatus)); }
    // The "Done." line of an upload that ended well, which the line naming the version the site
    // history kept follows.
    static std::string UploadDoneLine(D& d) {
        const Lines lines = StatusLines(d);
        if (lines.size() < 2) return {};
        EXPECT_TRUE(lines.back().starts_with("Kept in the site history: the uploaded version of "))
            << lines.back();
        return lines[lines.size() - 2];
    }
    // The status lines from the first one equal to first (all of them when it is not there).
    static Lines LinesFrom(D& d, const std::string& first, int occurrence = 1) {
        const Lines lines = StatusLines(d);
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == first && --occurrence == 0)
                return Lines(lines.begin() + i, lines.end());
        return lines;
    }

    // Calls act once, when a status line ending in text appears (while a transfer or a listing
    // waits for the server).
    static QMetaObject::Connection OnStatus(D& d, const std::string& text,
                                            std::function<void()> act) {
        auto* status = d.Item<QPlainTextEdit>(D::kIdStatus);
        auto done = std::make_shared<bool>(false);
        return QObject::connect(
            status, &QPlainTextEdit::textChanged, status, [status, text, act, done] {
                if (*done || !status->toPlainText().toStdString().ends_with(text)) return;
                *done = true;
                act();
            });
    }
    static CRemoteTreeCtrl& Tree(D& d) { return *d.RemoteSite().Tree(); }
    static const RemoteSiteState& State(D& d) { return d.RemoteSite().State(); }
    // The children of an item as "text picture".
    static Lines Children(const QTreeWidgetItem* item) {
        Lines children;
        for (int i = 0; item && i < item->childCount(); ++i)
            children.push_back(item->child(i)->text(0).toStdString() + " " +
                               std::to_string(CRemoteTreeCtrl::PictureOf(item->child(i))));
        return children;
    }
    static QTreeWidgetItem* Root(D& d) { return Tree(d).topLevelItem(0); }
    static QTreeWidgetItem* Child(QTreeWidgetItem* parent, const std::string& text) {
        for (int i = 0; parent && i < parent->childCount(); ++i)
            if (parent->child(i)->text(0).toStdString() == text) return parent->child(i);
        return nullptr;
    }
    static void Select(D& d, QTreeWidgetItem* item) {
        Tree(d).setCurrentItem(item);
        item->setSelected(true);
    }
    static Lines Shown(D& d) {
        Lines items;
        for (int i = 0; i < d.ListGetCount(D::kIdDisallowList); ++i)
            items.push_back(d.ListGetText(D::kIdDisallowList, i));
        return items;
    }

    ScriptedPrompter prompter;
    ScriptedModals modals;
    ManualTimers timers;
    RecordingShell shell;
    CVantorApp app{sandbox.Home(), sandbox.Settings(), sandbox.Temp()};
};
