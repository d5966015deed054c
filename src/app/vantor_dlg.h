#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/remote_site_ctrl.h"
#include "app/remote_site_host.h"
#include "robotdb/agent_list.h"
#include "rules/document.h"
#include "rules/document_observer.h"
#include "rules/rule_commands.h"
#include "ui/dialog.h"

class CAppState;

// vantor's main window: the agent list and the disallow list of the chosen robot, the remote
// FTP site, the status area and the menus; the whole program runs inside it.
class CImpactCheckDlg;

class CVantorDlg final : public ui::CDialog, public IDocumentObserver, public IRemoteSiteHost {
    Q_OBJECT

public:
    static constexpr int kIdd = 102;

    // Controls.
    static constexpr int kIdDisallowList = 1001;
    static constexpr int kIdLogon = CRemoteSiteCtrl::kIdLogon;
    static constexpr int kIdAddRemote = CRemoteSiteCtrl::kIdAddRemote;
    static constexpr int kIdRemoteTree = CRemoteSiteCtrl::kIdRemoteTree;
    static constexpr int kIdAdd = 1008;
    static constexpr int kIdRemove = 1016;
    static constexpr int kIdAgentList = 1022;
    static constexpr int kIdClear = 1023;
    static constexpr int kIdStatus = 1030;
    static constexpr int kIdAgentPicker = 1050;
    static constexpr int kIdModify = 1052;
    static constexpr int kIdSiteGroup = CRemoteSiteCtrl::kIdSiteGroup;
    static constexpr int kIdUpload = CRemoteSiteCtrl::kIdUpload;
    static constexpr int kIdDownload = CRemoteSiteCtrl::kIdDownload;
    static constexpr int kIdSecurity = CRemoteSiteCtrl::kIdSecurity;
    // Below the status area, shown once an upload has ended well.
    static constexpr int kIdCompareLive = 1090;

    // Menu commands (menu 144) and the system menu's About entry.
    static constexpr int kCmdFileNew = 57600;
    static constexpr int kCmdFileOpen = 57601;
    static constexpr int kCmdFileSave = 57603;
    static constexpr int kCmdFileSaveAs = 32787;
    static constexpr int kCmdVerifySource = 32788;
    static constexpr int kCmdCompareLive = 32802;
    static constexpr int kCmdSiteHistory = 32803;
    static constexpr int kCmdCheckImpact = 32804;
    static constexpr int kCmdUndo = 57643;
    static constexpr int kCmdRedo = 57644;
    static constexpr int kCmdExit = 1002;
    static constexpr int kCmdRemoveItem = 32778;
    static constexpr int kCmdClearDisallowList = 32779;
    static constexpr int kCmdRobotManager = 32777;
    static constexpr int kCmdTestUrl = 32800;
    static constexpr int kCmdBlockAiCrawlers = 32801;
    static constexpr int kCmdEditHeader = 32789;
    static constexpr int kCmdOptions = 32797;
    static constexpr int kCmdHelpContents = 1017;
    static constexpr int kCmdAbout = 1018;
    static constexpr int kCmdHomePage = 32790;
    static constexpr int kSysCmdAbout = 16;

    // The agent picker (menu 153).
    static constexpr int kCmdKnownRobots = 32780;
    static constexpr int kCmdPopularEngines = 32781;
    static constexpr int kCmdUserDefined = 32782;
    static constexpr int kCmdEditRobotInfo = 32783;
    static constexpr int kCmdShowUsedOnly = 32791;

    // The status area's first two lines.
    static constexpr const char* kProductLine = "Vantor SE";
    static constexpr const char* kNoticeLine =
        "Robot exclusion file editor.  Copyright (c) Halvex.  All rights reserved.";

    explicit CVantorDlg(CAppState& app, QWidget* parent = nullptr);
    ~CVantorDlg() override;

    // Adds one line to the status area and keeps it in view; a line beginning "::" only while
    // process report mode is on. A line that contains "Done" refreshes the button states.
    void AppendStatusLine(const std::string& text) override;
    // The same for several lines at once, with one repaint.
    void AppendStatusLines(const std::vector<std::string>& lines) override;
    // The button states follow the working list, the document and the FTP connection.
    void UpdateControls() override;
    // The caption and the site group's caption follow the document and the logon.
    void UpdateTitle();
    // Refills the agent list from the database in use; selects no entry.
    void FillAgentList();

    CDocument& Document() override { return m_document; }
    CRuleStore& RuleStore() { return m_document.Rules(); }
    const CAgentList& AgentList() const { return m_agents; }
    const CRuleCommands& RuleCommands() const { return m_commands; }

    // The "Remote FTP Site" group: logon, remote tree, upload and download.
    CRemoteSiteCtrl& RemoteSite() { return *m_site; }

    // Replaces the document with the rules of a robots.txt file (Open, Download).
    void LoadRobotsFile(const std::string& path) override;
    // After an upload: the button below the status area runs "Compare with Live Site".
    void OfferLiveCheck() override;
    // Before an upload, when the preference is on and a sitemap is known (the document's Sitemap
    // lines, or the one the impact check read last): the impact check, which asks when pages
    // would be newly blocked.
    bool ConfirmUpload(const std::string& documentText) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSysCommand(int id) override;
    void OnTimer(int id) override;

    // IDocumentObserver: the list box 1001 mirrors the working list.
    void PathInserted(int position, const std::string& path) override;
    void PathRemoved(int position) override;
    void PathChanged(int position, const std::string& path) override;
    void ListCleared() override;
    void DocumentStateChanged() override;
    void GrantAdmin() override;
    void PathRefused(const std::string& path) override;
    void EditRestored(const std::string& agent, int database, const std::string& select) override;

private:
    // Rule editing.
    void OnAdd();
    void OnModify();
    void OnRemove();
    void OnClear();
    void OnClearDisallowList();
    void OnUndo();
    void OnRedo();
    // The Undo and Redo entries name the step they take and are enabled when there is one.
    void UpdateUndoMenu();

    // The agent list and its picker.
    void OnAgentChanged();
    // The user agent of the selected entry of the agent list; empty when none is selected.
    std::string SelectedUserAgent();
    // The entry of the agent list that holds agent (letter case aside), -1 when none does.
    int FindAgentEntry(const std::string& agent);
    // Selects entry 0 and makes its agent the current one, committing nothing.
    void SelectFirstAgent();
    void OnAgentPicker();
    void SwitchDatabase(int database);
    // Reads the database in use again and refills the list, selecting no entry.
    void ReloadAgentList();
    // Refills the list after the document's agents changed (the show-used filter follows) and
    // selects the current agent's entry again; without one, entry 0 becomes the current agent.
    void RefreshAgentList();

    // Menus.
    void OnExit();
    void OnHelpContents();
    // F1: the help contents.
    void OnHelp() override;
    void OnAbout();
    void OnRobotManager();
    void OnTestUrl();
    void OnBlockAiCrawlers();
    void OnEditHeader();
    void OnOptions();
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnVerifySource();
    void OnCompareLive();
    void OnCheckImpact();
    // The impact check's inputs from the document, the site and the settings, and what it
    // remembers afterwards.
    void PrepareImpactCheck(CImpactCheckDlg& dialog);
    void RememberImpactCheck(const CImpactCheckDlg& dialog);
    void OnSiteHistory();
    void OnHomePage();

    // The FTP site.
    void OnLogon();
    void OnAddRemote();
    void OnUpload();
    void OnDownload();

    // IRemoteSiteHost
    ui::CDialog& Window() override { return *this; }
    void ClearStatusArea() override;
    void NewDocument() override { OnFileNew(); }
    void RefreshControls() override;

    void RunAboutBox();
    // Closing, through the unsaved-changes question.
    void CloseWindow(int result);
    // The unsaved-changes question; false when the command must not go on.
    bool QuerySaveChanges();
    // Save: false when the user cancelled the save or the file could not be written.
    bool SaveDocument();
    // Writes the document with the comment block to path; tells the user when it cannot.
    bool WriteDocument(const std::string& path, const std::string& commentBlock);
    // After New or a load: the agent list shows every robot again, with entry 0 selected.
    void SwitchOffShowUsedFilter();

    CAppState& m_app;
    CDocument m_document;
    CAgentList m_agents;
    CRuleCommands m_commands;
    std::unique_ptr<CRemoteSiteCtrl> m_site;

    static const ui::CommandTable<CVantorDlg> kCommands;
};
