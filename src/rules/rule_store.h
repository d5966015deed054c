#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/temp_folder.h"
#include "rules/document_observer.h"
#include "rules/session_file.h"

// The open document's rules: the working list of the current agent in memory, and the stored
// lists of all agents in the session file.
class CRuleStore final {
public:
    explicit CRuleStore(IDocumentObserver* observer = nullptr);
    // Deletes the session file, whatever the document's state.
    ~CRuleStore();
    CRuleStore(const CRuleStore&) = delete;
    CRuleStore& operator=(const CRuleStore&) = delete;

    // Creates the empty session file (prefix "vnt") in the temporary folder. False when the
    // folder gives none: the rules then live in memory only for this run.
    bool CreateSessionFile(const TempFolder& folder);
    const std::string& SessionFile() const { return m_session->Path(); }
    CSessionFile& Session() { return *m_session; }

    // Stores the working list under the current agent; an empty list stores nothing.
    void CommitAgentList();
    // Makes the stored list of agent the working list (nothing happens when it has none). The
    // status area tells how many kept lines the agent has besides its list.
    void LoadAgentList(const std::string& agent);
    // The status line that tells of an agent's kept lines.
    static std::string KeptLinesLine(const std::string& agent,
                                     const std::vector<std::string>& kept);
    // Removes the agent's stored list.
    void ForgetAgent(const std::string& agent);
    // The selection of the agent list changed: commit the shown list, then show the list of
    // selectedAgent (empty when no entry with a record is selected).
    void OnAgentChanged(const std::string& selectedAgent, int selectedIndex);
    // The agent list was refilled with an entry selected: the current agent follows the entry
    // and its stored list is shown, with nothing committed.
    void SetCurrentAgent(const std::string& agent, int index);

    // Adds path at position (-1 or outside the list: at the end) unless exactly the same text
    // is already there, which is refused and told to the observer. Returns whether it was added.
    bool AddPathUnique(const std::string& path, int position = -1);
    // What the user is told of a refused path.
    static std::string DuplicateMessage(const std::string& path);
    void RemovePath(int position);
    void SetPath(int position, const std::string& path);
    void ClearWorkingList();

    // A new document: the session file is deleted (the next commit creates it again under the
    // same name) and the working list emptied.
    void ResetDocument();

    const std::vector<std::string>& WorkingList() const { return m_workingList; }
    const std::string& CurrentAgent() const { return m_strCurAgent; }
    int CurrentAgentIndex() const { return m_nCurAgentIndex; }
    // The database that fills the agent list (0 none yet, 1 known, 2 popular, 3 user defined),
    // written with each commit.
    int Database() const { return m_nDatabase; }
    void SetDatabase(int database) { m_nDatabase = database; }

private:
    void Report(const std::string& line);
    void InsertPath(int position, const std::string& path);

    IDocumentObserver* m_observer;
    std::unique_ptr<CSessionFile> m_session;
    std::vector<std::string> m_workingList;
    std::unordered_map<std::string, int> m_present;  // entries of the working list, counted
    std::string m_strCurAgent;
    int m_nCurAgentIndex = 0;
    int m_nDatabase = 0;
};
