#pragma once

#include <string>
#include <string_view>
#include <vector>

class IniFile;
class QObject;

// Reads an existing robots.txt into the session file: one section per user agent with its
// Disallow paths. Only User-agent and Disallow lines count; an agent that none of the three
// robot databases knows is offered for the user-defined database.
class CRobotsReader final {
public:
    // One group of the file: the user agents of consecutive User-agent lines and the Disallow
    // paths that follow them, in file order. Paths are the text after the first ":", as written.
    struct Group {
        std::vector<std::string> agents;
        std::vector<std::string> paths;
    };

    // programDirectory: the folder of the robot databases, ending in "/".
    explicit CRobotsReader(std::string programDirectory);
    CRobotsReader();

    // Replaces the rules in session with those of the file at path (a file that cannot be read
    // gives no rules). Unknown agents are asked about in message boxes owned by owner; those
    // accepted are appended to userbots.rdb. Returns false when the file could not be read.
    bool LoadRobotsFile(const std::string& path, IniFile& session, QObject* owner) const;

    // The groups of a robots.txt text. Consecutive User-agent lines form one group; an Allow or
    // Disallow line ends the run of agents, so the next User-agent line starts a new group.
    static std::vector<Group> ParseGroups(std::string_view text);

    static std::string UnknownAgentQuestion(const std::string& agent);
    static std::string AddedRobotDescription(const std::string& path);

private:
    std::string m_programDirectory;
};
