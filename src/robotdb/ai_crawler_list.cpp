#include "robotdb/ai_crawler_list.h"

#include <QDate>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>
#include <map>
#include <optional>

#include "platform/ini_file.h"
#include "platform/strings.h"

namespace {

bool IsLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Whether a word of lower (already lower case) begins with word: "scrap" is found in "scrapes"
// and "data scraper", never inside "research" as "search" would be.
bool HasWordStarting(std::string_view lower, std::string_view word) {
    for (size_t at = lower.find(word); at != std::string_view::npos;
         at = lower.find(word, at + 1)) {
        if (at == 0 || !IsLetterOrDigit(lower[at - 1])) return true;
    }
    return false;
}

bool HasAnyWordStarting(std::string_view lower, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [lower](std::string_view word) { return HasWordStarting(lower, word); });
}

// An operator that the list does not know says nothing; a case duplicate with a known one wins.
bool KnowsOperator(std::string_view operatorName) {
    const std::string lower = AsciiLower(operatorName);
    return !lower.empty() && !lower.starts_with("unclear") && !lower.starts_with("unknown");
}

// The text of a field that must be a string; nothing when it is missing or of another type.
std::optional<std::string> TextField(const QJsonObject& entry, const char* name) {
    const QJsonValue value = entry.value(QLatin1String(name));
    if (!value.isString()) return std::nullopt;
    return CAiCrawlerList::PlainText(value.toString().toStdString());
}

}  // namespace

std::string CAiCrawlerList::PlainText(std::string_view markdown) {
    std::string out;
    out.reserve(markdown.size());
    bool blank = false;
    const auto put = [&](char c) {
        // Line breaks and other control characters inside a field read as one blank.
        const bool space = static_cast<unsigned char>(c) < 0x20 || c == ' ' || c == 0x7f;
        if (space) {
            blank = !out.empty();
            return;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    };
    for (size_t i = 0; i < markdown.size(); ++i) {
        if (markdown[i] == '[') {
            const size_t close = markdown.find(']', i + 1);
            if (close != std::string_view::npos && close + 1 < markdown.size() &&
                markdown[close + 1] == '(') {
                const size_t end = markdown.find(')', close + 2);
                if (end != std::string_view::npos) {
                    for (size_t j = i + 1; j < close; ++j) put(markdown[j]);
                    i = end;
                    continue;
                }
            }
        }
        put(markdown[i]);
    }
    return out;
}

bool CAiCrawlerList::IsUsableToken(std::string_view token) {
    if (token.empty() || token.size() > kMaxTokenLength || TrimView(token).size() != token.size())
        return false;
    // A "#" would start a comment, a control character end the line or hide in it.
    return std::none_of(token.begin(), token.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f || c == '#';
    });
}

CAiCrawlerList::Purpose CAiCrawlerList::Classify(std::string_view function) {
    const std::string lower = AsciiLower(PlainText(function));
    if (HasWordStarting(lower, "train")) return Purpose::Training;
    if (HasWordStarting(lower, "search")) return Purpose::Search;
    if (HasAnyWordStarting(lower,
                           {"assistant", "agent", "prompt", "answer", "quer", "chat", "companion"}))
        return Purpose::Assistant;
    if (HasAnyWordStarting(lower, {"scrap", "data", "llm", "model", "machine learning"}))
        return Purpose::Training;
    return Purpose::Other;
}

const char* CAiCrawlerList::PurposeName(Purpose purpose) {
    switch (purpose) {
        case Purpose::Training:
            return "Training";
        case Purpose::Search:
            return "Search";
        case Purpose::Assistant:
            return "Assistant";
        case Purpose::Other:
            break;
    }
    return "Other";
}

CAiCrawlerList::Loaded CAiCrawlerList::Parse(std::string_view json) {
    Loaded loaded;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(json.data(), static_cast<qsizetype>(json.size())), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        loaded.error = parseError.errorString().toStdString() + " at byte " +
                       std::to_string(parseError.offset);
        return loaded;
    }
    if (!document.isObject()) {
        loaded.error = "it is not a JSON object of user agents";
        return loaded;
    }
    // Tokens that differ only in case are one user agent to a crawler: the best documented
    // entry of each stays, so the choice does not depend on the order of the file.
    std::map<std::string, Crawler> byFoldedToken;
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        std::string token = it.key().toStdString();
        // Crawlers match a User-agent line by its product token, the part before a blank
        // ("ChatGPT Agent" names ChatGPT): that is the token written, and entries whose tokens
        // then coincide are one crawler.
        if (const size_t blank = token.find_first_of(" \t");
            blank != std::string::npos && blank > 0)
            token.resize(blank);
        if (!IsUsableToken(token) || !it.value().isObject()) {
            ++loaded.skipped;
            continue;
        }
        const QJsonObject entry = it.value().toObject();
        std::optional<std::string> operatorName = TextField(entry, "operator");
        std::optional<std::string> function = TextField(entry, "function");
        if (!operatorName || !function) {
            ++loaded.skipped;
            continue;
        }
        Crawler crawler{token, std::move(*operatorName), std::move(*function),
                        TextField(entry, "description").value_or(std::string()), Purpose::Other};
        crawler.purpose = Classify(crawler.function);
        const auto [at, added] = byFoldedToken.try_emplace(FoldName(token), crawler);
        if (!added) {
            ++loaded.skipped;
            Crawler& kept = at->second;
            const bool better =
                KnowsOperator(crawler.operatorName) != KnowsOperator(kept.operatorName)
                    ? KnowsOperator(crawler.operatorName)
                    : crawler.agent < kept.agent;
            if (better) kept = std::move(crawler);
        }
    }
    loaded.crawlers.reserve(byFoldedToken.size());
    for (const Purpose purpose : kPurposes)
        for (auto& [folded, crawler] : byFoldedToken)
            if (crawler.purpose == purpose) loaded.crawlers.push_back(std::move(crawler));
    if (loaded.crawlers.empty()) loaded.error = "it lists no user agent that can be used";
    return loaded;
}

CAiCrawlerList::Loaded CAiCrawlerList::Load(const std::string& programDirectory) {
    // Appended, not concatenated: GCC 12 warns wrongly (-Wrestrict) on string + string&&.
    std::string path = programDirectory;
    path += kListFile;
    QFile file(QString::fromStdString(path));
    Loaded loaded;
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.error = "The list of AI crawlers could not be read from " + path + ": " +
                       file.errorString().toStdString() + ".";
    } else {
        const QByteArray bytes = file.readAll();
        loaded = Parse(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        if (!loaded.error.empty())
            loaded.error =
                "The list of AI crawlers in " + path + " cannot be used: " + loaded.error + ".";
    }
    std::string datePath = programDirectory;
    datePath += kDateFile;
    IniFile dates(std::move(datePath));
    const std::string date = dates.GetString("List", "Date");
    if (QDate::fromString(QString::fromStdString(date), Qt::ISODate).isValid() && date.size() == 10)
        loaded.date = date;
    return loaded;
}
