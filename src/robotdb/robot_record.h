#pragma once

#include <optional>
#include <string>
#include <string_view>

// One record of a robot database (the saved FTP sites use the same six fields): stored as one
// line with the byte 0xFF between the fields, the description's line breaks kept by the
// multi-line codec.
struct RobotRecord final {
    static constexpr char kSeparator = '\xFF';

    std::string Name;
    std::string UserAgent;
    std::string Purpose;
    std::string Description;  // line breaks as CR LF
    std::string Owner;
    std::string WebSite;

    // The fields of a stored line; fields that a short line lacks are empty.
    static RobotRecord Parse(std::string_view line);
    // The stored line of the fields (no line end).
    std::string Format() const;
    // Whether a text can be a field of a record and read back as itself: it holds no separator
    // 0xFF, no line mark 0xFE and no line break. Texts that fail are never offered for a record.
    static bool CanCarry(std::string_view text);
    // Whether the fields can be stored without breaking the line: no field holds 0xFF, and none
    // but Description (whose line breaks the multi-line codec keeps) an LF. A CR inside a field
    // stays, as it does in files read from older installs.
    bool Storable() const;
    // The second field of a stored line, without splitting the rest; nothing for a line with
    // fewer than two separators (a malformed record).
    static std::optional<std::string_view> UserAgentOf(std::string_view line);
};
