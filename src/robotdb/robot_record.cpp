/*
 * Converts a robot record between its six fields and one stored line with kSeparator between them.
 * Format writes the six fields in order and encodes only the Description through the multi-line
 * codec, and Parse reverses this. UserAgentOf reads the second field without splitting the whole
 * line. CanCarry and Storable check whether a text or a record fits the format.
 */
#include "robotdb/robot_record.h"

#include "platform/multiline_codec.h"
#include "platform/strings.h"

RobotRecord RobotRecord::Parse(std::string_view line) {
    RobotRecord record;
    std::string* const fields[] = {&record.Name,        &record.UserAgent, &record.Purpose,
                                   &record.Description, &record.Owner,     &record.WebSite};
    int taken = 0;
    // Each pass moves the text before the next separator into the next field. With fewer than five
    // separators the loop stops early and the later fields stay empty, so the text after the last
    // separator is kept only when exactly five separators came before it.
    while (taken < 6) {
        const size_t separator = line.find(kSeparator);
        if (separator == std::string_view::npos) break;
        fields[taken++]->assign(line.substr(0, separator));
        line.remove_prefix(separator + 1);
    }
    // The last field runs to the end of the line.
    if (taken == 5) record.WebSite = Trim(line);
    // Only Description goes through the codec, matching Format, which encodes that field and no
    // other.
    if (!record.Description.empty()) record.Description = DecodeMultiline(record.Description);
    return record;
}

std::string RobotRecord::Format() const {
    const std::string description = EncodeMultiline(Description);
    std::string line;
    // The 5 is room for the five separators between the six fields.
    line.reserve(Name.size() + UserAgent.size() + Purpose.size() + description.size() +
                 Owner.size() + WebSite.size() + 5);
    // Each of the first five fields ends with a separator, and WebSite ends the line with none, so
    // a formatted line has exactly five separators: the taken == 5 case of Parse.
    for (const std::string* field : {&Name, &UserAgent, &Purpose, &description, &Owner}) {
        line += *field;
        line += kSeparator;
    }
    line += WebSite;
    return line;
}

std::optional<std::string_view> RobotRecord::UserAgentOf(std::string_view line) {
    const size_t first = line.find(kSeparator);
    if (first == std::string_view::npos) return std::nullopt;
    const size_t second = line.find(kSeparator, first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    // For "n\xFFua\xFFrest", first is 1 and second is 4, so substr(2, 2) gives "ua".
    return line.substr(first + 1, second - first - 1);
}

bool RobotRecord::CanCarry(std::string_view text) {
    // This is stricter than Storable: CR and the 0xFE mark are refused here as well.
    return text.find_first_of("\xFF\xFE\r\n") == std::string_view::npos;
}

bool RobotRecord::Storable() const {
    for (const std::string* field : {&Name, &UserAgent, &Purpose, &Owner, &WebSite})
        if (field->find_first_of("\xFF\n") != std::string::npos) return false;
    // Description is checked only for the separator, since the codec carries its line breaks.
    return Description.find(kSeparator) == std::string::npos;
}
