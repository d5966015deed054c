#pragma once

#include <string>

class CDocument;
class IDocumentObserver;

// What the main window's rule editing commands do to the working list, the document and the
// status area once the user has answered their dialogs: the Add text with its hidden commands,
// several paths at once, Modify, Remove and Clear, and the joke sequence. Each edit is one step of
// the document's undo stack.
class CRuleCommands final {
public:
    // document: the open document; its observer shows the status lines and grants the
    // admin flag.
    explicit CRuleCommands(CDocument& document);
    CRuleCommands(const CRuleCommands&) = delete;
    CRuleCommands& operator=(const CRuleCommands&) = delete;

    // The text of the Add Path box: trimmed, a hidden command is carried out, anything else is
    // added as a path with "/" in front when it has none. Even a refused duplicate marks the
    // document modified.
    void Add(const std::string& typed);
    // Every line of text is added as a path ("/" in front when missing); a duplicate is refused
    // with its message and the other lines go on.
    void AddPathList(std::string text);
    // A path chosen in the remote tree ("<<<"), added as it is; a duplicate is refused.
    void AddPath(const std::string& path);
    // The first entry equal to text without regard to letter case; -1 when there is none.
    int FindNoCase(const std::string& text) const;
    // Modify: the entry at position becomes text, as typed, at the same position.
    void Replace(int position, const std::string& text);
    // Remove: the entry goes; an emptied list is forgotten, so that it does not come back from
    // the session file.
    void Remove(int position);
    // Clear and Clear Disallow List.
    void Clear();

    // The joke sequence: the system menu's About box closed, Help Contents opened; when the
    // "Zupfel" box is due, Remove without a selection shows it.
    void OnAboutClosed();
    void OnHelpContents();
    bool IsZupfelDue() const { return m_nEggStep == 4; }

    // Process report mode: lines beginning "::" reach the status area. Once on, it stays on.
    bool m_bProcessReport = false;
    int m_nEggStep = 0;

private:
    bool RunHiddenCommand(const std::string& text);

    void Tell(const std::string& line);

    CDocument& m_document;
};
