#include "rules/rule_edit.h"

#include "rules/document.h"

CRuleEdit::CRuleEdit(CDocument& document, const std::string& text, std::string agent,
                     int database, Side before, Side after)
    : QUndoCommand(QString::fromStdString(text)),
      m_document(document),
      m_agent(std::move(agent)),
      m_database(database),
      m_before(std::move(before)),
      m_after(std::move(after)) {}

void CRuleEdit::undo() { Show(m_before); }

void CRuleEdit::redo() {
    // QUndoStack::push calls redo: the edit it records is already made.
    if (!m_pushed) {
        m_pushed = true;
        return;
    }
    Show(m_after);
}

void CRuleEdit::Show(const Side& side) {
    CRuleStore& rules = m_document.Rules();
    // The list on show keeps its rules if its agent is another one.
    rules.CommitAgentList();
    rules.Session().Restore(side.sections);
    rules.Session().Flush();
    // The agent whose list changed is shown again, its list read from the restored sections.
    rules.SetCurrentAgent(m_agent, rules.CurrentAgentIndex());
    if (IDocumentObserver* observer = m_document.Observer())
        observer->EditRestored(m_agent, m_database, side.select);
}
