#pragma once

#include <string>
#include <vector>

#include "platform/prompter.h"
#include "rules/document_observer.h"
#include "rules/robots_parser.h"
#include "rules/session_file.h"

// Helpers that several test programs share.

// A robot database line with the given name and user agent (and a purpose, an owner and a web
// site), ended by CR LF.
inline std::string RobotRecordLine(const std::string& name, const std::string& agent) {
    return name + "\xFF" + agent + "\xFF" + "Indexing\xFF\xFF" + "Owner\xFF" +
           "https://x.example\r\n";
}

// The lines of a status area's text, split at CR LF.
inline std::vector<std::string> SplitStatusText(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// A robots.txt text parsed, whose groups become loaded agents as a read file gives them to the
// session file.
class LoadedRobots final {
public:
    explicit LoadedRobots(std::string text)
        : m_text(std::move(text)), m_parsed(ParseRobotsTxt(m_text)) {
        for (const RobotsGroup& group : m_parsed.groups) m_groups.push_back(&group);
    }
    LoadedRobots(const LoadedRobots&) = delete;
    LoadedRobots& operator=(const LoadedRobots&) = delete;
    // The agent of group i under the section name given, written as the group's first agent.
    CSessionFile::LoadedAgent Agent(std::string_view name, size_t group) const {
        return {name, m_parsed.groups.at(group).agents.front().value,
                std::span(m_groups).subspan(group, 1)};
    }

private:
    std::string m_text;
    ParsedRobots m_parsed;
    std::vector<const RobotsGroup*> m_groups;
};

// The message that refuses a path already in the disallow list.
inline MessageRequest DuplicatePathMessage(const std::string& path) {
    return {nullptr,       path + " is already in the disallow list.",
            "Vantor",      MbIcon::Information,
            MbButtons::Ok, 0};
}

// Mirrors the working list as the main window's list box would, and keeps every status line and
// notice it is given.
class RecordingObserver final : public IDocumentObserver {
public:
    void PathInserted(int position, const std::string& path) override {
        shown.insert(shown.begin() + position, path);
    }
    void PathRemoved(int position) override { shown.erase(shown.begin() + position); }
    void PathChanged(int position, const std::string& path) override { shown[position] = path; }
    void ListCleared() override { shown.clear(); }
    void UpdateControls() override { ++updates; }
    void AppendStatusLine(const std::string& text) override { status.push_back(text); }
    void DocumentStateChanged() override { ++stateChanges; }
    void GrantAdmin() override { admin = true; }
    QObject* MessageOwner() override { return nullptr; }

    // The status lines that are not process report lines ("::...").
    std::vector<std::string> PlainStatus() const {
        std::vector<std::string> plain;
        for (const std::string& line : status)
            if (!line.starts_with("::")) plain.push_back(line);
        return plain;
    }

    std::vector<std::string> shown;
    std::vector<std::string> status;
    int updates = 0;
    int stateChanges = 0;
    bool admin = false;
};
