#pragma once

#include <QUndoCommand>
#include <string>

#include "rules/session_file.h"

class CDocument;

// One step of the document's undo stack: the sections of the agents an edit touched, as they
// were before it and after it, and what the window shows when the step is undone or redone.
class CRuleEdit final : public QUndoCommand {
public:
    // One side of the step: the sections, and the path selected once they are back (empty for
    // none).
    struct Side {
        CSessionFile::Snapshot sections;
        std::string select;
    };

    // agent, database: the agent whose list was on show and the robot database that listed it.
    // The edit has been made already: the first redo (the push) changes nothing.
    CRuleEdit(CDocument& document, const std::string& text, std::string agent, int database,
              Side before, Side after);

    void undo() override;
    void redo() override;

private:
    void Show(const Side& side);

    CDocument& m_document;
    std::string m_agent;
    int m_database;
    Side m_before;
    Side m_after;
    bool m_pushed = false;
};
