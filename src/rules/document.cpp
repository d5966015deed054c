#include "rules/document.h"

#include "rules/document_file.h"
#include "rules/robots_writer.h"

CDocument::CDocument(std::string programDirectory, std::string settingsFile,
                     IDocumentObserver* observer)
    : m_programDirectory(std::move(programDirectory)),
      m_header(std::move(settingsFile)),
      m_observer(observer),
      m_rules(observer) {}

void CDocument::SetState(std::string path, bool modified) {
    m_strDocPath = std::move(path);
    m_bModified = modified;
    if (m_observer) m_observer->DocumentStateChanged();
}

void CDocument::MarkModified() { SetModified(true); }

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
    if (m_observer) {
        for (const auto* agents : {&outcome.declinedAgents, &outcome.refusedAgents})
            for (const std::string& agent : *agents)
                m_observer->AppendStatusLine(CRobotsReader::KeptWithoutRecordLine(agent));
        if (outcome.documentLines > 0)
            m_observer->AppendStatusLine(CRobotsReader::DocumentLinesLine(outcome.documentLines));
    }
    SetState(path, false);
    return outcome;
}

Status CDocument::Save(const std::string& path, const std::string& commentBlock) {
    m_rules.CommitAgentList();
    Status written = document_file::WriteBytes(
        path, CRobotsWriter::BuildFileText(
                  commentBlock, CRobotsWriter::StampHeader(m_header.Load()), m_rules.Session()));
    // When nothing was written the document keeps its name and its unsaved state.
    if (written) SetState(path, false);
    return written;
}

void CDocument::New() {
    m_rules.ResetDocument();
    ClearRemoteOrigin();
    ++m_nGeneration;
    SetState({}, false);
}
