// Open -> save of real-world robots.txt files keeps every rule: the set of (agent, directive,
// value) triples that a crawler reads from the saved file is the one it reads from the original.
#include <gtest/gtest.h>

#include <QDir>
#include <set>
#include <tuple>

#include "rules/document.h"
#include "rules/robots_writer.h"
#include "sandbox.h"
#include "scripted_prompter.h"
#include "test_support.h"

namespace {

using Triple = std::tuple<std::string, std::string, std::string>;

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view Trimmed(std::string_view text) {
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// How a crawler reads a robots.txt (RFC 9309), written apart from the editor's own parser so that
// it checks it: a comment runs from "#" to the end of the line; consecutive User-agent lines
// share the rules that follow; a User-agent line after an Allow or Disallow line starts a new
// group; Sitemap and Host lines, and lines before the first User-agent line, belong to no agent
// (the empty agent here). Agents and directives are compared without regard to case.
std::set<Triple> CrawlerTriples(std::string text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    std::set<Triple> triples;
    std::vector<std::string> agents;
    bool rulesSeen = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        line = Trimmed(line.substr(0, line.find('#')));
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string field = Lower(Trimmed(line.substr(0, colon)));
        const std::string value(Trimmed(line.substr(colon + 1)));
        if (field == "user-agent") {
            if (rulesSeen) agents.clear();
            rulesSeen = false;
            agents.push_back(Lower(value));
        } else if (field == "sitemap" || field == "host" || agents.empty()) {
            triples.emplace("", field, value);
        } else {
            for (const std::string& agent : agents) triples.emplace(agent, field, value);
            if (field == "allow" || field == "disallow") rulesSeen = true;
        }
    }
    return triples;
}

class RobotsCorpusTest : public ::testing::Test {
protected:
    RobotsCorpusTest() {
        for (const char* db : {"robots.rdb", "popularbots.rdb"})
            sandbox.WriteFile(db, ReadBytes(ShippedDataDir() + db));
    }

    // Opens path (every unknown agent answered with answer), saves it, and gives the saved bytes.
    std::string OpenAndSave(const std::string& path, bool answer, int& asked) {
        CDocument document(sandbox.Home(), sandbox.Path("vantor.ini"), nullptr);
        EXPECT_TRUE(document.Rules().CreateSessionFile(sandbox.Temp()));
        const auto outcome = document.Open(path, [&](const std::string&) {
            ++asked;
            return answer;
        });
        EXPECT_TRUE(outcome.readable);
        const std::string saved = sandbox.Path("saved.txt");
        EXPECT_TRUE(document.Save(saved, CRobotsWriter::GetCreatedWithComment()));
        return ReadBytes(saved);
    }

    Sandbox sandbox;
    ScriptedPrompter prompter;
};

TEST_F(RobotsCorpusTest, OpenAndSaveKeepsEveryRule) {
    const QDir corpus(QString::fromStdString(FixturesDir() + "../rules/corpus"));
    const QStringList names = corpus.entryList({"*.txt"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty()) << corpus.path().toStdString();
    for (const QString& name : names) {
        const std::string path = corpus.filePath(name).toStdString();
        const std::set<Triple> original = CrawlerTriples(ReadBytes(path));
        for (const bool answer : {true, false}) {
            SCOPED_TRACE(name.toStdString() + (answer ? ", unknown agents added" : ", declined"));
            sandbox.WriteFile("userbots.rdb", "");
            int asked = 0;
            const std::string saved = OpenAndSave(path, answer, asked);
            EXPECT_EQ(CrawlerTriples(saved), original) << saved;
            // Saved again, the file stays as it is, and an agent added is not asked about again.
            sandbox.WriteFile("first.txt", saved);
            int askedAgain = 0;
            EXPECT_EQ(OpenAndSave(sandbox.Path("first.txt"), answer, askedAgain), saved);
            EXPECT_EQ(askedAgain, answer ? 0 : asked);
        }
    }
}

// The reader of the triples above must see what it is meant to see, or the corpus proves nothing.
TEST(CrawlerTriples, ReadAsACrawlerReads) {
    EXPECT_EQ(CrawlerTriples("\xEF\xBB\xBF"
                             "Sitemap: /s # map\r\nDisallow: /before\r\n"
                             "User-agent: A\rUSER-AGENT: b # c\nCrawl-delay: 3\nAllow: /x\n"
                             "User-agent: C\nDisallow:\nHost: h\n"),
              (std::set<Triple>{{"", "sitemap", "/s"},
                                {"", "disallow", "/before"},
                                {"a", "crawl-delay", "3"},
                                {"b", "crawl-delay", "3"},
                                {"a", "allow", "/x"},
                                {"b", "allow", "/x"},
                                {"c", "disallow", ""},
                                {"", "host", "h"}}));
}

}  // namespace
