#include "rules/robots_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_set>

#include "platform/atomic_file.h"
#include "platform/strings.h"
#include "robotdb/agent_list.h"
#include "robotdb/record_file.h"
#include "robotdb/robot_record.h"
#include "rules/robots_parser.h"
#include "rules/session_file.h"

namespace {

// The name under which an agent is looked up. An agent longer than a section name can be is
// known by the section name it gets, which is all that a saved file keeps of it: so a file
// saved from such an agent finds the database's record again and is not asked about.
// storage holds the key when it is not the agent itself.
std::string_view LookupKey(std::string_view agent, std::string& storage) {
    if (agent.size() <= CSessionFile::kMaxAgentLength) return agent;
    storage = CSessionFile::SectionOf(agent);
    return storage;
}

// Finds a user agent as CRecordFile::FindByUserAgent does (ignoring case, stopping at the first
// malformed record), without going through the records for every User-agent line of the file.
// What it finds is the agent as the database spells it. The names are copied once into one
// buffer and the index is one flat table: an open looks up every agent of the file in three
// databases of hundreds of records.
class AgentIndex final {
public:
    struct Entry {
        std::string_view key;       // the lookup key
        std::string_view spelling;  // the agent as the database spells it
        // The number that the session file gave the agent's section in this load, or npos.
        size_t section = CSessionFile::Loader::npos;
    };

    // forEachRecord(take) calls take(record) for each record of the database in order; the
    // records must stay where they are until the index is built.
    template <class ForEachRecord>
    explicit AgentIndex(ForEachRecord&& forEachRecord) {
        std::vector<std::pair<std::string_view, std::string>> records;  // agent, long key
        size_t bytes = 0;
        forEachRecord([&](std::string_view record) {
            if (!m_complete) return;
            const std::optional<std::string_view> agent = RobotRecord::UserAgentOf(record);
            if (!agent) {
                m_complete = false;  // the search ends here: later records are never found
                return;
            }
            std::string storage;
            if (LookupKey(*agent, storage).data() != agent->data()) bytes += storage.size();
            bytes += agent->size();
            records.emplace_back(*agent, std::move(storage));
        });
        // Reserved first, so the views below never move.
        m_names.reserve(bytes);
        m_entries.reserve(records.size());
        Grow(records.size());
        for (const auto& [agent, longKey] : records) {
            const std::string_view spelling = Keep(agent);
            Insert(longKey.empty() ? spelling : Keep(longKey), spelling);
        }
    }
    // The agent's entry, or nullptr. Valid until an agent is appended.
    Entry* Find(std::string_view agent) {
        std::string storage;
        return Lookup(LookupKey(TrimView(agent), storage));
    }
    // The entry of an agent just added to the database, or nullptr when it cannot be found
    // there. Valid until the next agent is appended.
    Entry* Appended(const std::string& agent) {
        if (!m_complete) return nullptr;
        std::string storage;
        const std::string_view key = LookupKey(agent, storage);
        if (Entry* entry = Lookup(key)) return entry;
        const std::string_view spelling = m_appended.emplace_back(agent);
        const std::string_view kept =
            key.data() == agent.data() ? spelling : m_appended.emplace_back(key);
        Grow(m_entries.size() + 1);
        return Insert(kept, spelling);
    }

private:
    std::string_view Keep(std::string_view text) {
        const size_t at = m_names.size();
        m_names += text;
        return std::string_view(m_names).substr(at);
    }
    // The slot of a key: where it is, or the empty slot where it would go.
    size_t SlotOf(std::string_view key, uint32_t hash) const {
        const size_t mask = m_slots.size() - 1;
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const uint64_t s = m_slots[slot];
            if (s == 0) return slot;
            if (static_cast<uint32_t>(s >> 32) == hash &&
                EqualsNoCase(m_entries[(s & 0xFFFFFFFFu) - 1].key, key))
                return slot;
        }
    }
    Entry* Lookup(std::string_view key) {
        const uint64_t s = m_slots[SlotOf(key, Hash(key))];
        return s == 0 ? nullptr : &m_entries[(s & 0xFFFFFFFFu) - 1];
    }
    // The first record of a key wins.
    Entry* Insert(std::string_view key, std::string_view spelling) {
        const uint32_t hash = Hash(key);
        const size_t slot = SlotOf(key, hash);
        if (m_slots[slot] != 0) return &m_entries[(m_slots[slot] & 0xFFFFFFFFu) - 1];
        m_entries.push_back({key, spelling});
        m_slots[slot] = static_cast<uint64_t>(hash) << 32 | m_entries.size();
        return &m_entries.back();
    }
    // Room for count entries with at least half the slots empty.
    void Grow(size_t count) {
        size_t size = 16;
        while (size < 2 * count) size *= 2;
        if (size <= m_slots.size()) return;
        m_slots.assign(size, 0);
        for (size_t i = 0; i < m_entries.size(); ++i) {
            const uint32_t hash = Hash(m_entries[i].key);
            m_slots[SlotOf(m_entries[i].key, hash)] = static_cast<uint64_t>(hash) << 32 | (i + 1);
        }
    }
    static uint32_t Hash(std::string_view key) { return static_cast<uint32_t>(NoCaseHash{}(key)); }

    std::string m_names;
    std::deque<std::string> m_appended;  // agents added while reading; a deque never moves them
    std::vector<Entry> m_entries;
    // Open addressing: the key's hash in the high half, its entry's index + 1 in the low half,
    // 0 for an empty slot.
    std::vector<uint64_t> m_slots;
    bool m_complete = true;
};

// Reads a file into groups piece by piece through one buffer, used again and again: the bytes
// are parsed while they are in the cache, and a large file is never held whole. Only the text of
// the group being read is kept for the next piece (the buffer doubles for a group that fills
// half of it). False when the file cannot be opened or read to its end.
bool ReadGroups(const std::string& path, RobotsGroupReader& groups) {
    ReadableFile file(path);
    if (!file.IsOpen()) return false;
    constexpr size_t kPiece = 64 * 1024;
    size_t capacity = 4 * kPiece;
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    size_t filled = 0;
    for (;;) {
        if (capacity - filled < kPiece) {
            const char* needed = groups.Needed();
            if (!needed) needed = buffer.get();
            const auto keep = static_cast<size_t>(buffer.get() + filled - needed);
            std::unique_ptr<char[]> larger;
            if (keep > capacity / 2) {
                capacity *= 2;
                larger = std::make_unique_for_overwrite<char[]>(capacity);
            }
            char* const to = larger ? larger.get() : buffer.get();
            std::memmove(to, needed, keep);
            groups.Moved(needed, to);
            if (larger) buffer = std::move(larger);
            filled = keep;
        }
        const long n = file.Read(buffer.get() + filled, std::min(kPiece, capacity - filled));
        if (n < 0) return false;
        const bool whole = n == 0;
        filled += static_cast<size_t>(n);
        groups.Feed(std::string_view(buffer.get(), filled), whole);
        if (whole) return true;
    }
}

}  // namespace

CRobotsReader::CRobotsReader(std::string programDirectory)
    : m_programDirectory(std::move(programDirectory)) {}

std::string CRobotsReader::UnknownAgentQuestion(const std::string& agent) {
    return "The user agent " + agent +
           " which was found in the robots.txt file you are loading could not be found in any "
           "of your databases.  Would you like to add this user agent to the User Defined bot "
           "database?";
}

std::string CRobotsReader::RefusedAgentMessage(const std::string& agent) {
    return "The user agent " + agent +
           " cannot be added to the User Defined bot database: it holds characters that a "
           "robot database cannot store.  Its rules are kept in the document.";
}

std::string CRobotsReader::KeptWithoutRecordLine(const std::string& agent) {
    return "The rules of " + agent +
           " are kept in the document; it has no record in your robot databases.";
}

std::string CRobotsReader::DocumentLinesLine(size_t count) {
    return std::to_string(count) +
           (count == 1 ? " line outside the robots' records (Sitemap, Host, ...) is"
                       : " lines outside the robots' records (Sitemap, Host, ...) are") +
           " kept and saved with the document.";
}

std::string CRobotsReader::AddedRobotDescription(const std::string& path) {
    return "This bot was found in " + path + " and was added to this list by Vantor.";
}

CRobotsReader::Outcome CRobotsReader::LoadRobotsFile(const std::string& path, CSessionFile& session,
                                                     const AskToAdd& askToAdd) const {
    // The known robots and the popular engines are only looked up: their records are read in
    // their text, which outlives their indexes' construction. Agents may be added to the
    // user-defined database.
    const auto databaseText = [this](int database) {
        std::string text;
        ReadTextFile(CAgentList::DatabaseFile(m_programDirectory, database), text);
        return text;
    };
    const std::string knownText = databaseText(CAgentList::kKnownRobots);
    AgentIndex knownIndex(
        [&knownText](auto&& take) { CRecordFile::ForEachRecord(knownText, take); });
    const std::string popularText = databaseText(CAgentList::kPopularEngines);
    AgentIndex popularIndex(
        [&popularText](auto&& take) { CRecordFile::ForEachRecord(popularText, take); });
    CRecordFile user;
    user.Load(CAgentList::DatabaseFile(m_programDirectory, CAgentList::kUserDefined));
    AgentIndex userIndex([&user](auto&& take) {
        for (int i = 0; i <= user.GetUpperBound(); ++i) take(user.GetLineView(i));
    });

    Outcome outcome;
    std::unordered_set<std::string> refused;
    std::unordered_set<std::string, NoCaseHash, NoCaseEqual> declined;
    // The lines outside every group, copied: the text they stand in is read piece by piece.
    std::vector<std::string> outsideLines;
    // Each group goes to the session file as soon as it ends, while its lines are in the cache.
    CSessionFile::Loader loader(session);
    // Whether an agent that no database entry stands for alone has a section: an unknown agent,
    // or one whose section name is not its spelling. Until then, an entry's first agent has a
    // section of its own, since entries differ in more than letter case.
    bool shared = false;
    const auto readGroup = [&](const RobotsGroup& group) {
        for (const RobotsLine& agentLine : group.agents) {
            const std::string_view agent = agentLine.value;
            // The first database that knows the agent gives its spelling.
            AgentIndex::Entry* entry = knownIndex.Find(agent);
            if (!entry) entry = popularIndex.Find(agent);
            if (!entry) entry = userIndex.Find(agent);
            if (entry && entry->section != CSessionFile::Loader::npos) {
                loader.Add(entry->section, {}, agent, group);
                continue;
            }
            std::string unknown;
            if (!entry) {
                unknown.assign(agent);
                bool stored = false;
                const bool carried = RobotRecord::CanCarry(unknown);
                const bool accepted = carried && askToAdd && askToAdd(unknown);
                if (accepted) {
                    RobotRecord record;
                    record.Name = unknown;
                    record.UserAgent = unknown;
                    record.Description = AddedRobotDescription(path);
                    user.SetFields(std::move(record));
                    stored = user.StoreRecord(-1) >= 0;
                }
                if (stored) {
                    ++outcome.robotsAdded;
                    entry = userIndex.Appended(unknown);
                } else if (carried && !accepted) {
                    // Only the database is left as it was: the agent's rules are the file's.
                    if (declined.insert(unknown).second) outcome.declinedAgents.push_back(unknown);
                } else if (refused.insert(unknown).second) {
                    // No record can hold it; its rules stay in the document all the same.
                    outcome.refusedAgents.push_back(unknown);
                }
            }
            // Agents that share a section name (one named in several groups, or long ones that
            // agree up to the cut) keep one section with all their paths.
            std::string normalised;
            std::string_view section = entry ? entry->spelling : std::string_view(unknown);
            if (section.size() > CSessionFile::kMaxAgentLength ||
                TrimView(section).size() != section.size() || HasLineBreak(section)) {
                normalised = CSessionFile::SectionOf(section);
                section = normalised;
            }
            size_t number = CSessionFile::Loader::npos;
            if (!entry || !normalised.empty()) shared = true;
            if (shared) number = loader.Find(section);
            number = loader.Add(number, section, agent, group);
            if (entry) entry->section = number;
        }
    };
    RobotsGroupReader groups(readGroup, [&outsideLines](const RobotsLine& line) {
        outsideLines.emplace_back(line.value);
    });
    outcome.readable = ReadGroups(path, groups);
    if (!outcome.readable) outsideLines.clear();
    // An agent declined once and added at a later group has its record after all.
    std::erase_if(outcome.declinedAgents,
                  [&](const std::string& agent) { return userIndex.Find(agent) != nullptr; });
    // The lines outside every group in the order they are saved in: the rules before the first
    // group, then the lines that name the site (CRobotsWriter), each in file order.
    std::vector<std::string_view> outside;
    outside.reserve(outsideLines.size());
    for (const bool site : {false, true})
        for (const std::string& line : outsideLines)
            if (IsSiteField(RobotsFieldOfLine(line).value_or(RobotsField::Other)) == site)
                outside.push_back(line);
    outcome.documentLines = outside.size();
    loader.Finish(outside);
    // A file that could not be read to its end reads as an empty file, whatever came before the
    // failure.
    if (!outcome.readable) CSessionFile::Loader(session).Finish({});
    // The user-defined database writes itself back here if an agent was added.
    return outcome;
}
