#include "rules/robots_matcher.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "platform/strings.h"
#include "rules/robots_directives.h"

namespace {

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// What a byte of a path is to its normalizing.
enum ByteClass : uint8_t {
    kPlain,    // stays as it is
    kPercent,  // "%", which may start an escape
    kEscaped,  // a control, a blank or a byte outside ASCII: percent-encoded
    kHash,     // "#", which ends the path of an address and is plain in a rule
};

constexpr auto kByteClasses = [] {
    std::array<ByteClass, 256> classes{};
    for (size_t c = 0; c < classes.size(); ++c)
        classes[c] = c <= 0x20 || c >= 0x7F ? kEscaped : kPlain;
    classes['%'] = kPercent;
    classes['#'] = kHash;
    return classes;
}();

ByteClass ClassOf(char c) {
    return kByteClasses[static_cast<unsigned char>(c)];
}

// Where the path, parameters and query of an address (trimmed) begin: at a "/", "?" or ";" past
// its scheme and host; the size of the address when it has none, or when a fragment comes first.
size_t PathStart(std::string_view address) {
    // By hand: the library's search tries each byte against the set in a call of its own.
    const auto pathFrom = [address](size_t from) {
        while (from < address.size() && address[from] != '/' && address[from] != '?' &&
               address[from] != ';' && address[from] != '#')
            ++from;
        return from < address.size() && address[from] == '#' ? address.size() : from;
    };
    // Past the scheme and the host: "https://host/x", "//host/x" and "host/x" all give "/x".
    if (address.starts_with("//")) return pathFrom(2);
    const size_t earlyPath = pathFrom(0);
    const size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos || earlyPath < schemeEnd) return earlyPath;
    return pathFrom(schemeEnd + 3);
}

// The path, parameters and query of an address as they stand in it, without its fragment; empty
// when it has none. It begins with "/", "?" or ";".
std::string_view PathPart(std::string_view address) {
    address = TrimView(address);
    address.remove_prefix(PathStart(address));
    return address.substr(0, address.find('#'));
}

// Appends path normalized; an address's path (addressPath) ends at a "#".
void AppendNormalized(std::string& out, std::string_view path, bool addressPath) {
    out.reserve(out.size() + path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        // A run of bytes that stay as they are goes in at once.
        size_t plain = i;
        ByteClass kind = kPlain;
        while (plain < path.size() && (kind = ClassOf(path[plain])) == kPlain) ++plain;
        if (plain != i) {
            out.append(path.substr(i, plain - i));
            i = plain;
            if (i == path.size()) break;
        }
        const auto c = static_cast<unsigned char>(path[i]);
        if (kind == kHash) {
            if (addressPath) break;
            out += '#';
        } else if (kind == kPercent) {
            const int high = i + 2 < path.size() ? HexValue(path[i + 1]) : -1;
            const int low = high >= 0 ? HexValue(path[i + 2]) : -1;
            if (low < 0) {
                // A "%" that starts no escape stands for itself.
                AppendEscaped(out, c);
                continue;
            }
            const auto decoded = static_cast<unsigned char>(high * 16 + low);
            if (IsUnreserved(decoded))
                out += static_cast<char>(decoded);
            else
                AppendEscaped(out, decoded);
            i += 2;
        } else {
            AppendEscaped(out, c);
        }
    }
}

// Where needle first occurs in text at or after from; npos when it does not. Paths are short, so a
// plain loop beats a call into the library.
size_t FindFrom(std::string_view text, std::string_view needle, size_t from) {
    if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
    if (text.size() < needle.size()) return std::string_view::npos;
    const char first = needle.front();
    for (size_t i = from, last = text.size() - needle.size(); i <= last; ++i) {
        if (text[i] != first) continue;
        size_t same = 1;
        while (same < needle.size() && text[i + same] == needle[same]) ++same;
        if (same == needle.size()) return i;
    }
    return std::string_view::npos;
}

// Whether the part of a pattern from its first "*" on (a final "$" removed: anchored) matches the
// path from pos on, the text before that "*" having matched up to pos. As PatternMatches.
bool RestMatches(std::string_view rest, bool anchored, std::string_view path, size_t pos) {
    rest.remove_prefix(1);
    // Rules hold few stars: looked for by hand, without a call.
    const auto nextStar = [](std::string_view text) {
        size_t at = 0;
        while (at < text.size() && text[at] != '*') ++at;
        return at < text.size() ? at : std::string_view::npos;
    };
    size_t star;
    while ((star = nextStar(rest)) != std::string_view::npos) {
        const std::string_view piece = rest.substr(0, star);
        const size_t at = FindFrom(path, piece, pos);
        if (at == std::string_view::npos) return false;
        pos = at + piece.size();
        rest.remove_prefix(star + 1);
    }
    if (!anchored) return FindFrom(path, rest, pos) != std::string_view::npos;
    return path.size() - pos >= rest.size() && path.ends_with(rest);
}

// A set of ASCII bytes; normalized paths and rules hold no others.
void AddByte(uint64_t (&set)[2], char c) {
    const auto byte = static_cast<unsigned char>(c) & 0x7F;
    set[byte >> 6] |= uint64_t{1} << (byte & 63);
}

}  // namespace

// The rules of one crawler's merged groups: a tree of the literal starts of their patterns, each
// node the text of the path walked to it, holding the rules whose literal start ends there.
struct CRobotsMatcher::CompiledRules {
    enum class Kind : uint8_t {
        Prefix,    // no "*" and no final "$": matches any path that begins with the literal
        Exact,     // a final "$" and no "*": matches the literal alone
        Wildcard,  // a "*": matches when PatternMatches says so
    };
    struct Entry {
        const Rule* rule = nullptr;
        std::string_view rest;  // of a Wildcard rule: from its first "*", without a final "$"
        uint32_t length = 0;    // of the normalized pattern, which counts for the longest match
        uint32_t order = 0;     // in the merged groups, which breaks the last ties
        uint32_t group = 0;     // into groups
        Kind kind = Kind::Prefix;
        bool allow = false;
        bool anchored = false;   // a final "$"
        uint64_t needs[2] = {};  // of a Wildcard rule: the bytes of its rest but "*", all ASCII
    };
    // A node is reached from its parent by the text of its label, of which no two siblings share
    // the first byte; a run of bytes without a rule and without a branch is one label. A node's
    // children are consecutive nodes, the first bytes of their labels consecutive in bytes; its
    // rules are consecutive in entries, those without "*" first, each kind the strongest first.
    struct Node {
        uint32_t childBegin = 0;
        uint32_t childCount = 0;
        uint32_t entryBegin = 0;
        uint32_t literalCount = 0;   // the rules without "*", then
        uint32_t wildcardCount = 0;  // those with "*"
        uint32_t labelBegin = 0;     // in labels
        uint32_t labelLength = 0;
    };

    // Whether a rule that matches takes the decision from b: the longer pattern, then Allow, then
    // the rule that comes first, as the plain scan decides.
    static bool Outranks(const Entry& a, const Entry& b) {
        if (a.length != b.length) return a.length > b.length;
        if (a.allow != b.allow) return a.allow;
        return a.order < b.order;
    }

    static std::unique_ptr<CompiledRules> Build(const CRobotsMatcher& matcher,
                                                std::string_view token,
                                                const std::vector<size_t>& groupIndexes);

    std::vector<RobotsVerdict::AgentLine> groups;  // the agent line of each merged group
    std::vector<Node> nodes;                       // the root first
    std::string bytes;                             // the first byte of each node's label
    std::string labels;
    std::vector<Entry> entries;
};

struct CRobotsMatcher::Cache {
    std::mutex mutex;
    std::unordered_map<std::string, std::unique_ptr<CompiledRules>> byToken;
};

CRobotsMatcher::CRobotsMatcher(std::string_view robotsText)
    : m_text(std::make_unique<const std::string>(robotsText)), m_cache(std::make_unique<Cache>()) {
    using Kind = RobotsDirective::Kind;
    // The patterns that normalizing changes, gathered before they get their place.
    struct Changed {
        size_t group;
        size_t rule;
        size_t begin;  // in patterns
        size_t size;
    };
    std::vector<Changed> changed;
    std::string patterns;
    std::string normalized;
    // Consecutive User-agent lines share one group; a rule line ends the run, so the next
    // User-agent line starts a new group. Rules before the first User-agent line belong to none.
    bool inAgentRun = false;
    for (const RobotsDirective& d : ReadRobotsDirectives(*m_text)) {
        if (d.kind == Kind::UserAgent) {
            if (!inAgentRun) m_groups.emplace_back();
            inAgentRun = true;
            Group& group = m_groups.back();
            group.agents.push_back({std::string(d.value), d.line});
            group.tokens.push_back(LowerAscii(ProductToken(d.value)));
            // A group that names the same crawler twice is listed under it once.
            std::vector<size_t>& listed = m_byToken[group.tokens.back()];
            if (listed.empty() || listed.back() != m_groups.size() - 1)
                listed.push_back(m_groups.size() - 1);
        } else if (d.kind == Kind::Allow || d.kind == Kind::Disallow) {
            inAgentRun = false;
            if (m_groups.empty()) continue;
            std::vector<Rule>& rules = m_groups.back().rules;
            rules.push_back({d.kind == Kind::Allow, d.value, d.value, d.line});
            normalized.clear();
            AppendNormalized(normalized, d.value, false);
            if (normalized != d.value) {
                changed.push_back(
                    {m_groups.size() - 1, rules.size() - 1, patterns.size(), normalized.size()});
                patterns += normalized;
            }
        }
    }
    m_patterns = std::make_unique<const std::string>(std::move(patterns));
    for (const Changed& c : changed)
        m_groups[c.group].rules[c.rule].pattern =
            std::string_view(*m_patterns).substr(c.begin, c.size);
    // A group without a product token names no crawler.
    m_byToken.erase(std::string());
}

std::unique_ptr<CRobotsMatcher::CompiledRules> CRobotsMatcher::CompiledRules::Build(
    const CRobotsMatcher& matcher, std::string_view token,
    const std::vector<size_t>& groupIndexes) {
    auto compiled = std::make_unique<CompiledRules>();
    struct Pending {
        Entry entry;
        std::string_view literal;
    };
    std::vector<Pending> pending;
    // A rule that repeats an earlier one of its kind can never decide: the earlier one matches
    // the same paths and comes first.
    std::unordered_set<std::string_view> seen[2];
    uint32_t order = 0;
    for (const size_t g : groupIndexes) {
        const Group& group = matcher.m_groups[g];
        compiled->groups.push_back(matcher.AgentLineOf(group, token));
        for (const Rule& rule : group.rules) {
            // An empty rule matches nothing: "Disallow:" alone allows everything.
            if (rule.pattern.empty() || !seen[rule.allow].insert(rule.pattern).second) continue;
            Entry entry;
            entry.rule = &rule;
            entry.length = static_cast<uint32_t>(rule.pattern.size());
            entry.order = order++;
            entry.group = static_cast<uint32_t>(compiled->groups.size() - 1);
            entry.allow = rule.allow;
            std::string_view literal = rule.pattern;
            if (literal.back() == '$') {
                literal.remove_suffix(1);
                entry.kind = Kind::Exact;
                entry.anchored = true;
            }
            if (const size_t star = literal.find('*'); star != std::string_view::npos) {
                entry.rest = literal.substr(star);
                literal = literal.substr(0, star);
                entry.kind = Kind::Wildcard;
                for (const char c : entry.rest)
                    if (c != '*') AddByte(entry.needs, c);
            }
            pending.push_back({entry, literal});
        }
    }

    // The tree as it grows, then laid out breadth first so that each node's children are
    // consecutive.
    struct Growing {
        std::vector<std::pair<char, uint32_t>> children;
        std::vector<uint32_t> entries;  // into pending
    };
    std::vector<Growing> growing(1);
    for (uint32_t i = 0; i < pending.size(); ++i) {
        uint32_t node = 0;
        for (const char c : pending[i].literal) {
            const auto& children = growing[node].children;
            const auto child = std::find_if(children.begin(), children.end(),
                                            [c](const auto& edge) { return edge.first == c; });
            if (child != children.end()) {
                node = child->second;
                continue;
            }
            const auto added = static_cast<uint32_t>(growing.size());
            growing[node].children.emplace_back(c, added);
            growing.emplace_back();
            node = added;
        }
        growing[node].entries.push_back(i);
    }
    // A grown node is laid out when it holds rules or branches (or is the root); the runs
    // between are the labels. Breadth first, so that each node's children are consecutive.
    compiled->entries.reserve(pending.size());
    std::vector<uint32_t> layout{0};  // the grown node laid out at each index
    compiled->nodes.emplace_back();
    compiled->bytes.push_back('\0');
    for (size_t n = 0; n < layout.size(); ++n) {
        Growing& grown = growing[layout[n]];
        compiled->nodes[n].childBegin = static_cast<uint32_t>(layout.size());
        compiled->nodes[n].childCount = static_cast<uint32_t>(grown.children.size());
        for (const auto& [c, first] : grown.children) {
            Node child;
            child.labelBegin = static_cast<uint32_t>(compiled->labels.size());
            compiled->labels += c;
            uint32_t end = first;
            while (growing[end].entries.empty() && growing[end].children.size() == 1) {
                compiled->labels += growing[end].children.front().first;
                end = growing[end].children.front().second;
            }
            child.labelLength = static_cast<uint32_t>(compiled->labels.size()) - child.labelBegin;
            compiled->nodes.push_back(child);
            compiled->bytes += c;
            layout.push_back(end);
        }
        std::sort(grown.entries.begin(), grown.entries.end(), [&](uint32_t a, uint32_t b) {
            const Entry& x = pending[a].entry;
            const Entry& y = pending[b].entry;
            const bool xWild = x.kind == Kind::Wildcard;
            const bool yWild = y.kind == Kind::Wildcard;
            return xWild != yWild ? yWild : Outranks(x, y);
        });
        Node& node = compiled->nodes[n];
        node.entryBegin = static_cast<uint32_t>(compiled->entries.size());
        for (const uint32_t i : grown.entries) {
            compiled->entries.push_back(pending[i].entry);
            ++(pending[i].entry.kind == Kind::Wildcard ? node.wildcardCount : node.literalCount);
        }
    }
    return compiled;
}

CRobotsMatcher::~CRobotsMatcher() = default;
CRobotsMatcher::CRobotsMatcher(CRobotsMatcher&&) noexcept = default;
CRobotsMatcher& CRobotsMatcher::operator=(CRobotsMatcher&&) noexcept = default;

const std::vector<size_t>* CRobotsMatcher::GroupsOf(std::string& token) const {
    auto found = m_byToken.find(token);
    // A crawler that no group names obeys the "*" groups.
    if (found == m_byToken.end()) {
        token.assign(1, '*');
        found = m_byToken.find(token);
    }
    return found == m_byToken.end() ? nullptr : &found->second;
}

const RobotsVerdict::AgentLine& CRobotsMatcher::AgentLineOf(const Group& group,
                                                            std::string_view token) const {
    for (size_t a = 0; a < group.agents.size(); ++a)
        if (group.tokens[a] == token) return group.agents[a];
    return group.agents.front();  // a group is listed under the tokens of its own agents only
}

CRobotsMatcher::Compiled CRobotsMatcher::ForAgent(std::string_view agent) const {
    std::string token = LowerAscii(ProductToken(agent));
    const std::vector<size_t>* groups = GroupsOf(token);
    if (!groups) return Compiled(nullptr);
    const std::lock_guard lock(m_cache->mutex);
    std::unique_ptr<CompiledRules>& compiled = m_cache->byToken[token];
    if (!compiled) compiled = CompiledRules::Build(*this, token, *groups);
    return Compiled(compiled.get());
}

RobotsVerdict CRobotsMatcher::Test(std::string_view agent, std::string_view address) const {
    return ForAgent(agent).Test(address);
}

RobotsVerdict CRobotsMatcher::Compiled::Test(std::string_view address) const {
    return Verdict(Decide(Path(address)));
}

void CRobotsMatcher::Path::Assign(std::string_view address) {
    NormalizeAddress(address, m_text);
    // Normalized, it holds ASCII alone.
    uint64_t low = 0, high = 0;
    for (const char c : m_text) {
        const uint64_t bit = uint64_t{1} << (c & 63);
        if (c & 64)
            high |= bit;
        else
            low |= bit;
    }
    m_bytes[0] = low;
    m_bytes[1] = high;
}

CRobotsMatcher::Decision CRobotsMatcher::Compiled::Decide(const Path& asked) const {
    const std::string_view path = asked.m_text;
    using Reason = RobotsVerdict::Reason;
    // The path without its query is "/robots.txt".
    constexpr std::string_view kRobotsTxt = "/robots.txt";
    if (path.starts_with(kRobotsTxt) &&
        (path.size() == kRobotsTxt.size() || path[kRobotsTxt.size()] == '?'))
        return {-1, Reason::RobotsTxt, true};
    if (!m_rules) return {-1, Reason::NoGroup, true};

    using Entry = CompiledRules::Entry;
    using Node = CompiledRules::Node;
    const CompiledRules& rules = *m_rules;
    const Entry* best = nullptr;
    // The first of a node's rules (strongest first) that matches is its best, and none after
    // one that cannot outrank the best so far can either.
    const auto tryRules = [&](const Entry* entry, uint32_t count, auto&& matches) {
        for (const Entry* end = entry + count; entry != end; ++entry) {
            if (best && !CompiledRules::Outranks(*entry, *best)) return;
            if (matches(*entry)) {
                best = entry;
                return;
            }
        }
    };
    // A node's wildcard rules, its depth the length of the text before their first "*".
    const auto tryWildcards = [&](const Node& node, size_t depth) {
        tryRules(rules.entries.data() + node.entryBegin + node.literalCount, node.wildcardCount,
                 [&](const Entry& entry) {
                     // Most paths lack a byte the rule needs, which settles it at once.
                     if (((entry.needs[0] & ~asked.m_bytes[0]) |
                          (entry.needs[1] & ~asked.m_bytes[1])) != 0)
                         return false;
                     return RestMatches(entry.rest, entry.anchored, path, depth);
                 });
    };
    // The nodes on the way with rules that hold "*": those are tried last, when the longest
    // literal rule that matches is known and most of them can no longer outrank it.
    constexpr size_t kHeld = 16;
    uint32_t heldNodes[kHeld];  // left uninitialized: filled before they are read
    uint32_t heldDepths[kHeld];
    size_t heldCount = 0;

    uint32_t n = 0;
    for (size_t depth = 0;;) {
        const Node& node = rules.nodes[n];
        tryRules(rules.entries.data() + node.entryBegin, node.literalCount,
                 [&](const Entry& entry) {
                     return entry.kind == CompiledRules::Kind::Prefix || depth == path.size();
                 });
        if (node.wildcardCount != 0) {
            if (heldCount < kHeld) {
                heldNodes[heldCount] = n;
                heldDepths[heldCount++] = static_cast<uint32_t>(depth);
            } else
                tryWildcards(node, depth);
        }
        if (depth == path.size() || node.childCount == 0) break;
        // The child whose label goes on with the path; most nodes have a few.
        const char* first = rules.bytes.data() + node.childBegin;
        const char c = path[depth];
        uint32_t k = 0;
        if (node.childCount <= 16) {
            while (k < node.childCount && first[k] != c) ++k;
        } else if (const void* found = std::memchr(first, c, node.childCount)) {
            k = static_cast<uint32_t>(static_cast<const char*>(found) - first);
        } else {
            k = node.childCount;
        }
        if (k == node.childCount) break;
        const Node& child = rules.nodes[node.childBegin + k];
        if (path.size() - depth < child.labelLength) break;
        const char* label = rules.labels.data() + child.labelBegin;
        uint32_t same = 1;
        while (same < child.labelLength && path[depth + same] == label[same]) ++same;
        if (same < child.labelLength) break;
        depth += child.labelLength;
        n = node.childBegin + k;
    }
    // The deepest first: their rules are the longest.
    while (heldCount != 0) {
        --heldCount;
        tryWildcards(rules.nodes[heldNodes[heldCount]], heldDepths[heldCount]);
    }
    if (!best) return {-1, Reason::NoRule, true};
    return {static_cast<int32_t>(best - rules.entries.data()), Reason::Rule, best->allow};
}

std::string CRobotsMatcher::Compiled::RuleText(const Decision& decision) const {
    RobotsVerdict verdict;
    verdict.reason = decision.reason;
    if (decision.reason != RobotsVerdict::Reason::Rule || !m_rules) return verdict.RuleText();
    const CompiledRules::Entry& entry = m_rules->entries.at(static_cast<size_t>(decision.rule));
    verdict.ruleAllows = entry.allow;
    verdict.rulePath = entry.rule->path;
    verdict.ruleLine = entry.rule->line;
    return verdict.RuleText();
}

bool CRobotsMatcher::Compiled::SameRules(const Compiled& other) const {
    if (!m_rules || !other.m_rules) return m_rules == other.m_rules;
    const CompiledRules& a = *m_rules;
    const CompiledRules& b = *other.m_rules;
    // The same rules in the same order grow the same tree.
    return a.groups.size() == b.groups.size() && a.labels == b.labels &&
           std::equal(a.entries.begin(), a.entries.end(), b.entries.begin(), b.entries.end(),
                      [](const CompiledRules::Entry& x, const CompiledRules::Entry& y) {
                          return x.allow == y.allow && x.order == y.order && x.group == y.group &&
                                 x.rule->pattern == y.rule->pattern;
                      });
}

RobotsVerdict CRobotsMatcher::Compiled::Verdict(const Decision& decision) const {
    RobotsVerdict verdict;
    if (m_rules) verdict.groups = m_rules->groups;
    verdict.reason = decision.reason;
    if (decision.reason != RobotsVerdict::Reason::Rule || !m_rules) return verdict;
    const CompiledRules::Entry& entry = m_rules->entries.at(static_cast<size_t>(decision.rule));
    verdict.allowed = entry.allow;
    verdict.ruleAllows = entry.allow;
    verdict.rulePath = entry.rule->path;
    verdict.ruleLine = entry.rule->line;
    verdict.ruleGroup = m_rules->groups[entry.group];
    return verdict;
}

RobotsVerdict CRobotsMatcher::TestByScan(std::string_view agent, std::string_view address) const {
    RobotsVerdict verdict;
    std::string token = LowerAscii(ProductToken(agent));
    auto found = m_byToken.find(token);
    // A crawler that no group names obeys the "*" groups.
    if (found == m_byToken.end()) {
        token.assign(1, '*');
        found = m_byToken.find(token);
    }
    if (found != m_byToken.end()) {
        for (const size_t g : found->second) {
            const Group& group = m_groups[g];
            for (size_t a = 0; a < group.agents.size(); ++a)
                if (group.tokens[a] == token) {
                    verdict.groups.push_back(group.agents[a]);
                    break;
                }
        }
    }

    const std::string path = NormalizePath(PathOfAddress(address));
    if (std::string_view(path).substr(0, path.find('?')) == "/robots.txt") {
        verdict.reason = RobotsVerdict::Reason::RobotsTxt;
        return verdict;
    }
    if (found == m_byToken.end()) return verdict;

    verdict.reason = RobotsVerdict::Reason::NoRule;
    const Rule* best = nullptr;
    size_t bestGroup = 0;
    for (const size_t g : found->second) {
        for (const Rule& rule : m_groups[g].rules) {
            // An empty rule matches nothing: "Disallow:" alone allows everything.
            if (rule.pattern.empty() || !PatternMatches(rule.pattern, path)) continue;
            if (!best || rule.pattern.size() > best->pattern.size() ||
                (rule.pattern.size() == best->pattern.size() && rule.allow && !best->allow)) {
                best = &rule;
                bestGroup = g;
            }
        }
    }
    if (!best) return verdict;
    verdict.reason = RobotsVerdict::Reason::Rule;
    verdict.allowed = best->allow;
    verdict.ruleAllows = best->allow;
    verdict.rulePath = best->path;
    verdict.ruleLine = best->line;
    const Group& group = m_groups[bestGroup];
    for (size_t a = 0; a < group.agents.size(); ++a)
        if (group.tokens[a] == token) {
            verdict.ruleGroup = group.agents[a];
            break;
        }
    return verdict;
}

std::string CRobotsMatcher::PathOfAddress(std::string_view address) {
    const std::string_view path = PathPart(address);
    std::string out;
    out.reserve(path.size() + 1);
    if (path.empty() || path.front() != '/') out += '/';
    out += path;
    return out;
}

std::string CRobotsMatcher::NormalizePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    AppendNormalized(out, path, false);
    return out;
}

void CRobotsMatcher::NormalizeAddress(std::string_view address, std::string& out) {
    address = TrimView(address);
    // The path runs to the fragment, which the normalizing stops at.
    const std::string_view path = address.substr(PathStart(address));
    out.clear();
    if (path.empty() || path.front() != '/') out += '/';
    AppendNormalized(out, path, true);
}

bool CRobotsMatcher::PatternMatches(std::string_view pattern, std::string_view path) {
    const bool anchored = !pattern.empty() && pattern.back() == '$';
    if (anchored) pattern.remove_suffix(1);
    size_t star = pattern.find('*');
    if (star == std::string_view::npos)
        return anchored ? path == pattern : path.starts_with(pattern);
    if (!path.starts_with(pattern.substr(0, star))) return false;
    size_t pos = star;
    pattern.remove_prefix(star + 1);
    // Each piece between stars is taken at its first place: that leaves the most room for the
    // pieces after it, so no other choice can match where this one fails.
    while ((star = pattern.find('*')) != std::string_view::npos) {
        const std::string_view piece = pattern.substr(0, star);
        const size_t at = path.find(piece, pos);
        if (at == std::string_view::npos) return false;
        pos = at + piece.size();
        pattern.remove_prefix(star + 1);
    }
    if (!anchored) return path.find(pattern, pos) != std::string_view::npos;
    return path.size() - pos >= pattern.size() && path.ends_with(pattern);
}
