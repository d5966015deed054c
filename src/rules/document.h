#pragma once

#include <QUndoStack>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "rules/document_observer.h"
#include "rules/header_template.h"
#include "rules/remote_origin.h"
#include "rules/robots_reader.h"
#include "rules/rule_store.h"

// The open document as the File menu, the FTP side and the editing commands share it: its rules,
// its file, its modified state and, for a robots.txt downloaded from the server, where it came
// from. Generates its robots.txt text and reads and writes robots.txt files.
class CDocument final {
public:
    // programDirectory: the folder of the robot databases, ending in "/"; settingsFile: the
    // vantor.ini that holds the header template. observer may be null.
    CDocument(std::string programDirectory, std::string settingsFile,
              IDocumentObserver* observer);
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    CRuleStore& Rules() { return m_rules; }
    const CRuleStore& Rules() const { return m_rules; }
    const CHeaderTemplate& Header() const { return m_header; }
    IDocumentObserver* Observer() const { return m_observer; }

    // The edits of the rules, each one step that Undo takes back. New and Open clear it; Save
    // marks the state saved, and the modified flag follows it: undone back to that state, the
    // document is unmodified again.
    QUndoStack& UndoStack() { return m_undo; }
    // What the window selects in the working list once an edit is undone (before) or redone
    // (after); empty: nothing.
    struct EditSelection {
        std::string before;
        std::string after;
    };
    // Makes change, a change of the rules, one step of the undo stack named text ("Remove
    // /private/"). It may change the list on show and the rules of otherAgents; the step brings
    // the agent on show back. Nothing is recorded when the rules come out as they were.
    void Edit(const std::string& text, const std::function<void()>& change,
              EditSelection selection = {}, std::span<const std::string> otherAgents = {});

    // The document's file: empty while untitled.
    const std::string& Path() const { return m_strDocPath; }
    bool IsModified() const { return m_bModified; }
    // The document changed: the modified flag is set and the caption follows.
    void MarkModified();
    void SetModified(bool modified);
    // Names the document without touching its rules (a download, or a download made untitled).
    void SetPath(std::string path);

    // Where a downloaded robots.txt came from, or where the last upload went: the next upload
    // goes there.
    const RemoteOrigin& Origin() const { return m_origin; }
    void SetOrigin(RemoteOrigin origin) { m_origin = std::move(origin); }
    void ClearRemoteOrigin() { m_origin = {}; }
    // Counts the documents this object has held: New and Open start another. An answer from the
    // server that arrives later belongs to the document it was asked for only if this is
    // unchanged.
    unsigned long long Generation() const { return m_nGeneration; }

    // The robots.txt text of the document, the working list committed first; the header is
    // stamped with the moment of the call.
    std::string Generate(std::string_view separator);
    // Replaces the rules with those of the robots.txt at path; afterwards the document is that
    // file, unmodified. Unknown agents are offered through askToAdd; the status area names the
    // agents kept without a database record and counts the lines kept outside every group.
    CRobotsReader::Outcome Open(const std::string& path, const CRobotsReader::AskToAdd& askToAdd);
    // Writes the document with the comment block above it to path; afterwards the document is
    // that file, unmodified. A failure changes nothing and says why.
    Status Save(const std::string& path, const std::string& commentBlock);
    // An empty, untitled, unmodified document.
    void New();

private:
    void SetState(std::string path, bool modified);

    std::string m_programDirectory;
    CHeaderTemplate m_header;
    IDocumentObserver* m_observer;
    CRuleStore m_rules;
    std::string m_strDocPath;
    bool m_bModified = false;
    RemoteOrigin m_origin;
    unsigned long long m_nGeneration = 0;
    QUndoStack m_undo;
    // An edit is being recorded: its own change of the modified flag is the stack's.
    bool m_bEditing = false;
};
