#pragma once

#include <string>

// What the open document and its editing commands tell the window that shows them.
class IDocumentObserver {
public:
    virtual ~IDocumentObserver() = default;

    // The working list changed: the list box mirrors it.
    virtual void PathInserted(int position, const std::string& path) = 0;
    virtual void PathRemoved(int position) = 0;
    virtual void PathChanged(int position, const std::string& path) = 0;
    virtual void ListCleared() = 0;
    // The button states follow the working list and the document.
    virtual void UpdateControls() = 0;
    // A line for the status area; one beginning "::" is a process report line, shown only
    // while process report mode is on.
    virtual void AppendStatusLine(const std::string& text) = 0;
    // The document's file or modified state changed: the caption follows.
    virtual void DocumentStateChanged() = 0;
    // The admin flag of the application, which lets the Robot Manager edit every database.
    virtual void GrantAdmin() = 0;
    // A path was refused because exactly that text is already in the working list: the window
    // tells the user (CRuleStore::DuplicateMessage).
    virtual void PathRefused(const std::string& path) = 0;
    // An edit was undone or redone: the rules of agent are back as they were, its list is the
    // working list, and select (when not empty) is the path to select in it. database: the robot
    // database that listed the agent when the edit was made.
    virtual void EditRestored(const std::string& agent, int database, const std::string& select) {
        (void)agent, (void)database, (void)select;
    }
};
