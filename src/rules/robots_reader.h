#pragma once

#include <functional>
#include <string>
#include <vector>

class CSessionFile;

// Loads an existing robots.txt into the session file: one section per user agent with its
// Disallow paths and the other lines of its groups, and the lines outside every group. Agents are
// spelled as the robot databases spell them; an agent that none of them knows is offered for the
// user-defined database, through the question the caller asks.
class CRobotsReader final {
public:
    // Whether an unknown agent goes to the user-defined database (the "Unknown Robot Found"
    // question); an agent declined keeps its rules in the document all the same.
    using AskToAdd = std::function<bool(const std::string& agent)>;

    struct Outcome {
        bool readable = false;   // the file could be read (an unreadable one gives no rules)
        int robotsAdded = 0;     // records appended to userbots.rdb
        // Unknown agents that no record can hold (RobotRecord::CanCarry), each once: they were
        // not offered for the database, and their rules are kept.
        std::vector<std::string> refusedAgents;
        // Unknown agents that the user chose not to add, each once: their rules are kept.
        std::vector<std::string> declinedAgents;
        size_t documentLines = 0;  // lines kept outside every group (Sitemap, Host, ...)
    };

    // programDirectory: the folder of the robot databases, ending in "/".
    explicit CRobotsReader(std::string programDirectory);

    // Replaces the rules in session with those of the file at path.
    Outcome LoadRobotsFile(const std::string& path, CSessionFile& session,
                           const AskToAdd& askToAdd) const;

    static std::string UnknownAgentQuestion(const std::string& agent);
    static std::string AddedRobotDescription(const std::string& path);
    // Tells that an agent could not go to the user-defined database.
    static std::string RefusedAgentMessage(const std::string& agent);
    // The status line for an agent whose rules are kept without a record in any database.
    static std::string KeptWithoutRecordLine(const std::string& agent);
    // The status line for the lines kept outside every group.
    static std::string DocumentLinesLine(size_t count);

private:
    std::string m_programDirectory;
};
