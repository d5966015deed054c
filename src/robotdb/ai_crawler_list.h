#pragma once

#include <string>
#include <string_view>
#include <vector>

// The shipped list of AI crawlers (ai-robots.json, the public ai.robots.txt list as published,
// and its date in ai-robots.ini beside it): the user-agent tokens with their operators and what
// they do. The list is read each time it is needed, so that replacing the two files updates it.
class CAiCrawlerList final {
public:
    static constexpr std::string_view kListFile = "ai-robots.json";
    static constexpr std::string_view kDateFile = "ai-robots.ini";
    // Longer tokens are no user agent a crawler announces; they are skipped.
    static constexpr size_t kMaxTokenLength = 200;

    // What a crawler does, as the dialog groups the list.
    enum class Purpose { Training, Search, Assistant, Other };
    static constexpr Purpose kPurposes[] = {Purpose::Training, Purpose::Search, Purpose::Assistant,
                                            Purpose::Other};

    struct Crawler {
        std::string agent;         // the user-agent token as crawlers read it in robots.txt:
                                   // the list's name up to its first blank
        std::string operatorName;  // plain text, Markdown links reduced to their text
        std::string function;      // plain text
        std::string description;   // plain text; may be empty
        Purpose purpose = Purpose::Other;
    };

    struct Loaded {
        // Grouped by purpose in the order of kPurposes, each group sorted by token without
        // regard to case; tokens that differ only in case, or only after a blank, are one
        // crawler.
        std::vector<Crawler> crawlers;
        std::string date;    // YYYY-MM-DD; empty when the date file gives none
        std::string error;   // why the list could not be read; empty when it was
        size_t skipped = 0;  // entries left out: not an object, fields missing or not text,
                             // tokens that cannot stand on a User-agent line, case duplicates
    };

    CAiCrawlerList() = delete;

    // The list in the JSON text given; a text that is not a JSON object gives an error.
    static Loaded Parse(std::string_view json);
    // Reads both files from the program folder (ending in "/"). A missing or broken list gives
    // an error and no crawlers; the date is the Date of the date file's [List] section, none
    // when it is missing or not a valid YYYY-MM-DD.
    static Loaded Load(const std::string& programDirectory);

    // The rule that groups the free-text "function" field, on whole-word beginnings without
    // regard to case, first match wins: "train" -> training; "search" -> search; "assistant",
    // "agent", "prompt", "answer", "quer", "chat", "companion" -> assistant; "scrap", "data",
    // "llm", "model", "machine learning" -> training; anything else -> other. Training by name
    // comes first, and the data words last, so that "Collects data for AI search" is search and
    // "Retrieves data to answer user prompts" an assistant.
    static Purpose Classify(std::string_view function);
    // "Training", "Search", "Assistant", "Other".
    static const char* PurposeName(Purpose purpose);
    // Markdown links "[text](address)" reduced to their text, white space collapsed.
    static std::string PlainText(std::string_view markdown);
    // Whether a token can stand on a User-agent line as it is.
    static bool IsUsableToken(std::string_view token);
};
