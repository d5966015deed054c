#include "rules/robots_matcher.h"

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

}  // namespace

CRobotsMatcher::CRobotsMatcher(std::string_view robotsText) {
    using Kind = RobotsDirective::Kind;
    // Consecutive User-agent lines share one group; a rule line ends the run, so the next
    // User-agent line starts a new group. Rules before the first User-agent line belong to none.
    bool inAgentRun = false;
    for (const RobotsDirective& d : ReadRobotsDirectives(robotsText)) {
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
            m_groups.back().rules.push_back(
                {d.kind == Kind::Allow, NormalizePath(d.value), std::string(d.value), d.line});
        }
    }
    // A group without a product token names no crawler.
    m_byToken.erase(std::string());
}

RobotsVerdict CRobotsMatcher::Test(std::string_view agent, std::string_view address) const {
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
    address = TrimView(address);
    // Past the scheme and the host: "https://host/x", "//host/x" and "host/x" all give "/x".
    size_t searchStart = 0;
    if (address.starts_with("//")) {
        searchStart = 2;
    } else {
        const size_t earlyPath = address.find_first_of("/?;");
        size_t schemeEnd = address.find("://");
        if (earlyPath < schemeEnd) schemeEnd = std::string_view::npos;
        searchStart = schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3;
    }
    const size_t pathStart = address.find_first_of("/?;", searchStart);
    if (pathStart == std::string_view::npos) return "/";
    const size_t hash = address.find('#', searchStart);
    if (hash < pathStart) return "/";
    const std::string_view path =
        address.substr(pathStart, hash == std::string_view::npos ? hash : hash - pathStart);
    std::string out;
    out.reserve(path.size() + 1);
    if (path.front() != '/') out += '/';
    out += path;
    return out;
}

std::string CRobotsMatcher::NormalizePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (c == '%') {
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
        } else if (c <= 0x20 || c >= 0x7F) {
            AppendEscaped(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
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
