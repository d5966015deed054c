#include "rules/document.h"

#include "platform/memory_policy.h"
#include "rules/document_file.h"
#include "rules/robots_writer.h"
#include "rules/rule_edit.h"

namespace {

// More steps than anyone takes back; each holds only the sections its edit touched.
constexpr int kUndoLimit = 1000;

}  // namespace

CDocument::CDocument(std::string programDirectory, std::string settingsFile,
                     IDocumentObserver* observer)
    : m_programDirectory(std::move(programDirectory)),
      m_header(std::move(settingsFile)),
      m_observer(observer),
      m_rules(observer) {
    m_undo.setUndoLimit(kUndoLimit);
    QObject::connect(&m_undo, &QUndoStack::cleanChanged, [this](bool clean) {
        if (m_bModified == clean) SetModified(!clean);
    });
}

void CDocument::SetState(std::string path, bool modified) {
    m_strDocPath = std::move(path);
    m_bModified = modified;
    if (m_observer) m_observer->DocumentStateChanged();
}

void CDocument::MarkModified() {
    SetModified(true);
    // A change the stack does not hold: no state of the stack is the saved one any more.
    if (!m_bEditing) m_undo.resetClean();
}

void CDocument::Edit(const std::string& text, const std::function<void()>& change,
                     EditSelection selection, std::span<const std::string> otherAgents) {
    // The list on show goes to the session file first, which then holds every agent's rules.
    m_rules.CommitAgentList();
    const std::string agent = m_rules.CurrentAgent();
    std::vector<std::string> agents{agent};
    agents.insert(agents.end(), otherAgents.begin(), otherAgents.end());
    CSessionFile& session = m_rules.Session();
    CRuleEdit::Side before{session.Save(agents), std::move(selection.before)};
    const bool wasModified = m_bModified;
    m_bEditing = true;
    change();
    m_bEditing = false;
    m_rules.CommitAgentList();
    CRuleEdit::Side after{session.Save(agents), std::move(selection.after)};
    if (after.sections == before.sections) {
        // Marked modified all the same (a refused duplicate is): no state of the stack is saved.
        if (m_bModified && !wasModified) m_undo.resetClean();
        return;
    }
    m_undo.push(new CRuleEdit(*this, text, agent, m_rules.Database(), std::move(before),
                              std::move(after)));
}

void CDocument::SetModified(bool modified) { SetState(m_strDocPath, modified); }

void CDocument::SetPath(std::string path) {
    SetState(std::move(path), m_bModified);
}

std::string CDocument::Generate(std::string_view separator) {
    m_rules.CommitAgentList();
    return CRobotsWriter::BuildRobotsText(CRobotsWriter::StampHeader(m_header.Load()),
                                          m_rules.Session(), separator);
}

CRobotsReader::Outcome CDocument::Open(const std::string& path,
                                       const CRobotsReader::AskToAdd& askToAdd) {
    const CRobotsReader::Outcome outcome =
        CRobotsReader(m_programDirectory).LoadRobotsFile(path, m_rules.Session(), askToAdd);
    ++m_nGeneration;
    // The buffers of the reading are gone: their pages go back to the system.
    ReleaseFreedMemory();
    if (m_observer) {
        for (const auto* agents : {&outcome.declinedAgents, &outcome.refusedAgents})
            for (const std::string& agent : *agents)
                m_observer->AppendStatusLine(CRobotsReader::KeptWithoutRecordLine(agent));
        if (outcome.documentLines > 0)
            m_observer->AppendStatusLine(CRobotsReader::DocumentLinesLine(outcome.documentLines));
    }
    SetState(path, false);
    m_undo.clear();
    return outcome;
}

Status CDocument::Save(const std::string& path, const std::string& commentBlock) {
    m_rules.CommitAgentList();
    Status written = document_file::WriteBytes(
        path, CRobotsWriter::BuildFileText(
                  commentBlock, CRobotsWriter::StampHeader(m_header.Load()), m_rules.Session()));
    // When nothing was written the document keeps its name and its unsaved state.
    if (written) {
        SetState(path, false);
        m_undo.setClean();
    }
    return written;
}

void CDocument::New() {
    m_rules.ResetDocument();
    ClearRemoteOrigin();
    ++m_nGeneration;
    SetState({}, false);
    m_undo.clear();
}
