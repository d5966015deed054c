#pragma once

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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

// A robots.txt text parsed, whose groups are loaded into a session file as a read file gives
// them.
class LoadedRobots final {
public:
    explicit LoadedRobots(std::string text)
        : m_text(std::move(text)), m_parsed(ParseRobotsTxt(m_text)) {}
    LoadedRobots(const LoadedRobots&) = delete;
    LoadedRobots& operator=(const LoadedRobots&) = delete;
    // Replaces the session with groups in the order given, each as the agent of the section name
    // given (one agent for a name given twice), written as the group's first agent; then the
    // lines outside every group.
    void LoadInto(CSessionFile& session,
                  std::initializer_list<std::pair<std::string_view, size_t>> groups,
                  std::span<const std::string_view> outside = {}) const {
        CSessionFile::Loader loader(session);
        for (const auto& [name, group] : groups) {
            const RobotsGroup& g = m_parsed.groups.at(group);
            loader.Add(loader.Find(name), name, g.agents.front().value, g);
        }
        loader.Finish(outside);
    }

private:
    std::string m_text;
    ParsedRobots m_parsed;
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
    void PathRefused(const std::string& path) override { refused.push_back(path); }
    void EditRestored(const std::string& agent, int, const std::string& select) override {
        restored.emplace_back(agent, select);
    }

    // The status lines that are not process report lines ("::...").
    std::vector<std::string> PlainStatus() const {
        std::vector<std::string> plain;
        for (const std::string& line : status)
            if (!line.starts_with("::")) plain.push_back(line);
        return plain;
    }

    std::vector<std::string> shown;
    std::vector<std::string> status;
    std::vector<std::string> refused;
    // Each edit undone or redone: the agent shown and the path to select.
    std::vector<std::pair<std::string, std::string>> restored;
    int updates = 0;
    int stateChanges = 0;
    bool admin = false;
};
