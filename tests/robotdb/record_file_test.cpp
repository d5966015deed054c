/*
 * Tests the record file, a line-based database in which each record is one line of six fields
 * split by a 0xFF byte. Load reads the file into a list of lines, and Save writes the lines back
 * with CRLF. Public field members are filled by SelectRecord and written by StoreRecord at an
 * index, appended or over the current record, and DeleteRecord removes records by similar index
 * codes. Load drops comments, blank lines, outer blanks and a leading byte-order mark. Writing
 * adds a blank before lines that would otherwise read back as comments. A changed file that was
 * loaded from a path is written back when the object is destroyed.
 */
#include "robotdb/record_file.h"

#include <gtest/gtest.h>

#include "sandbox.h"

namespace {

// Joins fields with the 0xFF separator and adds no line end, so n fields give n-1 separators and
// callers append CRLF.
std::string Record(std::initializer_list<std::string> fields) {
    std::string line;
    bool first = true;
    for (const std::string& f : fields) {
        if (!first) line += '\xFF';
        first = false;
        line += f;
    }
    return line;
}

// Fills the field buffer, as a caller does before storing.
void SetFields(CRecordFile& db, const std::string& name, const std::string& agent,
               const std::string& purpose, const std::string& description,
               const std::string& owner, const std::string& site) {
    db.Name = name;
    db.UserAgent = agent;
    db.Purpose = purpose;
    db.Description = description;
    db.Owner = owner;
    db.WebSite = site;
}

class RecordFileTest : public ::testing::Test {
protected:
    std::string Path(const char* name) { return sandbox.Scratch() + name; }
    // n well-formed records named Bot0 ... Bot<n-1>.
    std::string Records(int n) {
        std::string text;
        for (int i = 0; i < n; ++i) {
            const std::string id = std::to_string(i);
            // Six fields and so five separators per line, each line ending in CRLF.
            text += Record({"Bot" + id, "bot" + id, "p", "d", "o", "https://bot" + id + ".example"}) +
                    "\r\n";
        }
        return text;
    }
    Sandbox sandbox;
};

TEST_F(RecordFileTest, MissingFileIsEmptyAndTheFirstWriteBackCreatesIt) {
    const std::string path = Path("userbots.rdb");
    {
        CRecordFile db;
        // Loading an absent file gives 0 records and upper bound -1 but keeps the path. The append
        // at -1 then returns index 0, and leaving the scope writes the file.
        EXPECT_EQ(db.Load(path), 0);
        EXPECT_EQ(db.GetUpperBound(), -1);
        EXPECT_EQ(db.GetPath(), path);
        SetFields(db, "N", "U", "P", "D", "O", "W");
        EXPECT_EQ(db.StoreRecord(-1), 0);
    }
    // The literal is split before D so that D is not read as a further hex digit of the \xFF
    // escape.
    EXPECT_EQ(ReadBytes(path), "N\xFFU\xFFP\xFF" "D\xFFO\xFFW\r\n");
}

TEST_F(RecordFileTest, CommentsBlankLinesAndOuterBlanksAreDropped) {
    const std::string path = Path("db.rdb");
    // Three lines survive. The first is the indented record with its trailing blank field trimmed,
    // the second is an indented // line, which counts as data, and the third is record B with the
    // trailing blanks removed.
    WriteBytes(path, "// a comment\r\n\r\n   \t\r\n   " + Record({"A", "a", "", "", "", " "}) +
                         "\n  // not a comment\r\n" + Record({"B", "b", "", "", "", ""}) + "  ");
    CRecordFile db;
    EXPECT_EQ(db.Load(path), 3);
    EXPECT_EQ(db.GetLine(0), Record({"A", "a", "", "", "", ""})) << "the trailing blank is trimmed";
    EXPECT_EQ(db.GetLine(1), "// not a comment") << "only a line that starts with // is one";
    // Save writes the // line with one leading blank.
    db.Save(path);
    EXPECT_EQ(ReadBytes(path), db.GetLine(0) + "\r\n // not a comment\r\n" + db.GetLine(2) + "\r\n")
        << "a record that begins with // is written so that it is not read back as a comment";
    ASSERT_EQ(db.SelectRecord(2), 2);
    EXPECT_EQ(db.Name, "B");
    EXPECT_EQ(db.WebSite, "") << "an empty last field keeps its separator";
}

TEST_F(RecordFileTest, DescriptionsKeepTheirLineBreaks) {
    CRecordFile db;
    db.Load(Path("db.rdb"));
    // On store, CRLF in the description becomes a 0xFE byte and a lone LF is dropped. On select,
    // 0xFE turns back into CRLF, so second and third come back joined.
    SetFields(db, "N", "U", "", "first\r\nsecond\nthird", "", "");
    db.StoreRecord(-1);
    EXPECT_EQ(db.GetLine(0), Record({"N", "U", "", "first\xFEsecondthird", "", ""}));
    db.Description.clear();
    db.SelectRecord(0);
    EXPECT_EQ(db.Description, "first\r\nsecondthird") << "a lone LF is lost";
}

TEST_F(RecordFileTest, SelectRecordTrimsOnlyTheWebSiteAndClearsMissingFields) {
    const std::string path = Path("db.rdb");
    // Record 0 has blanks around every field, record 1 has eight fields, and record 2 has only
    // two.
    WriteBytes(path, Record({" N ", " U ", " P ", " D ", " O ", " W x"}) + "\r\n" +
                         Record({"More", "m", "p", "d", "o", "w ", "extra", "more"}) + "\r\n" +
                         Record({"Short", "s"}) + "\r\n");
    CRecordFile db;
    db.Load(path);
    ASSERT_EQ(db.SelectRecord(0), 0);
    EXPECT_EQ(db.Name, "N ");  // the line's own leading blank went on load
    EXPECT_EQ(db.UserAgent, " U ");
    EXPECT_EQ(db.Owner, " O ");
    // Only WebSite loses its outer blanks, so " W x" becomes "W x". The other fields keep theirs.
    EXPECT_EQ(db.WebSite, "W x");
    db.SelectRecord(1);
    EXPECT_EQ(db.WebSite, "w ") << "with more than five separators the sixth field is not trimmed";
    db.SelectRecord(2);
    EXPECT_EQ(db.Name, "Short");
    EXPECT_EQ(db.UserAgent, "") << "the text after the last separator is not taken";
    EXPECT_EQ(db.Purpose, "");
    EXPECT_EQ(db.WebSite, "") << "no field keeps the previous record's value";
    // Index 3 is past the last record, so -1 comes back.
    EXPECT_EQ(db.SelectRecord(3), -1);
    EXPECT_EQ(db.Name, "Short") << "a failed selection changes nothing";
    std::string name, agent;
    // Past the end, both out-parameters receive a single blank.
    db.GetNameAndAgent(7, name, agent);
    EXPECT_EQ(name, " ");
    EXPECT_EQ(agent, " ");
    db.GetNameAndAgent(1, name, agent);
    EXPECT_EQ(name, "More");
    EXPECT_EQ(agent, "m");
    // A line past the end reads as empty.
    EXPECT_EQ(db.GetLine(9), "");
}

TEST_F(RecordFileTest, FindByUserAgentIgnoresCaseAndStopsAtAMalformedRecord) {
    const std::string path = Path("db.rdb");
    // Records 0 to 2, then a record whose agent begins with a blank, then ExampleBot at index 4.
    WriteBytes(path, Records(3) + Record({"Lead", " Spaced", "", "", "", ""}) + "\r\n" +
                         Record({"Ex", "ExampleBot", "", "", "", ""}) + "\r\n");
    CRecordFile db;
    db.Load(path);
    db.SelectRecord(1);
    // The query is trimmed and compared without regard to case, so "  examplebot " finds index 4.
    EXPECT_EQ(db.FindByUserAgent("  examplebot "), 4);
    EXPECT_EQ(db.FindByUserAgent("Spaced"), -1) << "the stored blank is part of the agent";
    EXPECT_EQ(db.FindByUserAgent("nobody"), -1);
    EXPECT_EQ(db.Name, "Bot1") << "the field buffer is untouched";

    // A line with no separator at index 3 stops the search. Target, stored after it, is not found,
    // while bot2, stored before it, still is.
    WriteBytes(path, Records(3) + "no separator at all\r\n" + Records(2) +
                         Record({"Ex", "Target", "", "", "", ""}) + "\r\n");
    db.Load(path);
    EXPECT_EQ(db.FindByUserAgent("Target"), -1);
    EXPECT_EQ(db.FindByUserAgent("bot2"), 2);
}

TEST_F(RecordFileTest, StoreAndDeleteByIndexAndTheirFlags) {
    const std::string path = Path("db.rdb");
    WriteBytes(path, Records(10));
    CRecordFile db;
    db.Load(path);
    EXPECT_FALSE(db.HasChanged());
    // -2 means the current record, and no record is current after Load, so -1 comes back and the
    // flag stays clear.
    EXPECT_EQ(db.StoreRecord(-2), -1) << "no record selected: nothing to store over";
    EXPECT_FALSE(db.HasChanged());
    db.SelectRecord(0);
    // Appending returns the new index 10. Record 0 stays current.
    EXPECT_EQ(db.StoreRecord(-1), 10);
    EXPECT_TRUE(db.HasChanged());
    EXPECT_EQ(db.GetCurrentRecord(), 0) << "an appended record does not become current";
    db.Name = "Changed";
    // Now -2 stores over current record 0 and returns -2 itself rather than an index.
    EXPECT_EQ(db.StoreRecord(-2), -2);
    EXPECT_TRUE(db.GetLine(0).starts_with("Changed\xFF"));
    // Index 3 is stored over. Index 11 is past upper bound 10 and -3 is no known code, so both
    // give -1.
    EXPECT_EQ(db.StoreRecord(3), 3);
    EXPECT_EQ(db.StoreRecord(11), -1);
    EXPECT_EQ(db.StoreRecord(-3), -1);
    EXPECT_EQ(db.GetUpperBound(), 10);

    const std::string third = db.GetLine(3);
    db.SelectRecord(2);
    // -2 deletes current record 2.
    db.DeleteRecord(-2);
    EXPECT_EQ(db.GetUpperBound(), 9);
    EXPECT_EQ(db.GetLine(2), third) << "the records behind move up";
    // Out-of-range indices are ignored.
    db.DeleteRecord(42);
    db.DeleteRecord(-7);
    EXPECT_EQ(db.GetUpperBound(), 9);
    db.DeleteRecord(0);
    EXPECT_EQ(db.GetUpperBound(), 8);

    // Save leaves the changed flag set. Only Reload clears it, reading back the nine records.
    db.Save(path);
    EXPECT_TRUE(db.HasChanged()) << "written";
    db.Reload();
    EXPECT_FALSE(db.HasChanged());
    EXPECT_EQ(db.GetUpperBound(), 8);

    CRecordFile empty;
    empty.Load(Path("none.rdb"));
    // -1 deletes every record, and it sets the flag even on an empty file.
    empty.DeleteRecord(-1);
    EXPECT_TRUE(empty.HasChanged()) << "deleting all marks the file changed even when empty";
}

TEST_F(RecordFileTest, WriteBackOnlyWhenModifiedAndLoaded) {
    const std::string path = Path("db.rdb");
    WriteBytes(path, "// kept unless the file is written\r\n" + Records(2));
    { CRecordFile db; db.Load(path); db.SelectRecord(0); }
    EXPECT_TRUE(ReadBytes(path).starts_with("//")) << "unchanged: nothing written";
    { CRecordFile db; db.Load(path); db.DeleteRecord(1); }
    EXPECT_EQ(ReadBytes(path), Records(1));
    { CRecordFile never; never.Name = "x"; never.StoreRecord(-1); }  // no path: never writes
}

TEST_F(RecordFileTest, LongLinesAreReadWhole) {
    const std::string path = Path("db.rdb");
    // A 5000-byte field. Its line is read whole, and the next record is still found at index 1.
    const std::string longDescription(5000, 'd');
    WriteBytes(path, Record({"Long", "long", "", longDescription, "", "site"}) + "\r\n" + Records(1));
    CRecordFile db;
    EXPECT_EQ(db.Load(path), 2);
    db.SelectRecord(0);
    EXPECT_EQ(db.Description, longDescription);
    EXPECT_EQ(db.WebSite, "site");
    EXPECT_EQ(db.FindByUserAgent("bot0"), 1);
}

TEST_F(RecordFileTest, ShippedDatabasesAreWellFormedAndStartWithAllRobots) {
    for (const char* name : {"robots.rdb", "popularbots.rdb"}) {
        CRecordFile db;
        // Each shipped database must hold more than one record, with * as the first agent.
        ASSERT_GT(db.Load(ShippedDataDir() + name), 1) << name;
        db.SelectRecord(0);
        EXPECT_EQ(db.UserAgent, "*") << name;
        for (int i = 0; i <= db.GetUpperBound(); ++i) {
            const std::string line = db.GetLine(i);
            // Exactly five separators and under 2000 bytes per line. FindByUserAgent returns the
            // first match, so a hit at any earlier index means the agent appears twice.
            EXPECT_EQ(std::count(line.begin(), line.end(), '\xFF'), 5) << name << " " << line;
            EXPECT_LT(line.size(), 2000u) << name << " " << i;
            db.SelectRecord(i);
            EXPECT_EQ(db.FindByUserAgent(db.UserAgent), i) << name << ": duplicate " << db.UserAgent;
        }
    }
}

// A record whose line begins with "//" (a comment) or with the bytes of a byte-order mark
// (skipped at the start of a file) is written so that it reads back as itself.
TEST_F(RecordFileTest, ARecordThatLooksLikeACommentReadsBackAsItself) {
    const std::string path = Path("userbots.rdb");
    const std::string bom = "\xEF\xBB\xBF";
    // Starts with a byte-order mark, then an indented record named //Loaded, then a real comment.
    WriteBytes(path, bom + "  //Loaded\xFFl\xFF\xFF\xFF\xFF\r\n// a comment\r\n");
    {
        CRecordFile db;
        EXPECT_EQ(db.Load(path), 1) << "the byte-order mark is skipped";
        // Appends two names: one beginning with //, and one beginning with the byte-order mark
        // bytes.
        for (const std::string& name : {std::string("//Stored"), bom + "Marked"}) {
            SetFields(db, name, "s", "", "", "", "");
            db.StoreRecord(-1);
        }
    }
    // Each such record is written with one leading blank, which Load strips again, so all three
    // names read back unchanged.
    EXPECT_EQ(ReadBytes(path),
              " //Loaded\xFFl\xFF\xFF\xFF\xFF\r\n //Stored\xFFs\xFF\xFF\xFF\xFF\r\n " + bom +
                  "Marked\xFFs\xFF\xFF\xFF\xFF\r\n");
    CRecordFile reread;
    ASSERT_EQ(reread.Load(path), 3);
    const std::string names[] = {"//Loaded", "//Stored", bom + "Marked"};
    for (int i = 0; i < 3; ++i) {
        std::string name;
        std::string agent;
        reread.GetNameAndAgent(i, name, agent);
        EXPECT_EQ(name, names[i]);
    }
    // Saved alone, the marked record is the first line of the file.
    reread.DeleteRecord(0);
    // With the first two records gone, the marked record becomes the first line. Its leading blank
    // keeps Load from taking its bytes as the file's byte-order mark.
    reread.DeleteRecord(0);
    reread.Save(path);
    EXPECT_EQ(reread.Load(path), 1);
    ASSERT_EQ(reread.SelectRecord(0), 0);
    EXPECT_EQ(reread.Name, bom + "Marked");
}

// A field that would split the line is refused: nothing is stored and the file stays whole.
TEST_F(RecordFileTest, FieldsThatWouldBreakTheLineAreNotStored) {
    struct Case {
        const char* what;
        RobotRecord fields;
        bool stored;
    };
    // A 0xFF in any field, or an LF outside the description, is refused, so StoreRecord returns -1
    // and the flag stays clear. Line breaks in the description and a lone CR in a name are stored.
    const Case cases[] = {
        {"separator in the user agent",
         {"n",
          "a\xFF"
          "b",
          "", "", "", ""},
         false},
        {"separator in the description", {"n", "a", "", "d\xFF", "", ""}, false},
        {"line feed in the name", {"n\nx", "a", "", "", "", ""}, false},
        {"line feed in the web site", {"n", "a", "", "", "", "w\n"}, false},
        {"line breaks in the description", {"n", "a", "", "one\r\ntwo", "", ""}, true},
        {"a CR inside a field, as older files have it", {"n\rx", "a", "", "", "", ""}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordFile db;
        db.SetFields(c.fields);
        EXPECT_EQ(db.StoreRecord(-1), c.stored ? 0 : -1);
        EXPECT_EQ(db.HasChanged(), c.stored);
    }
    // CanCarry rejects 0xFF, 0xFE, CR and LF in a text. That is stricter than StoreRecord, which
    // above accepts a CR in a name and CRLF in a description.
    EXPECT_TRUE(RobotRecord::CanCarry("Bot/1.0 (+https://x.example)"));
    for (const char* text : {"a\xFF", "a\xFE", "a\rb", "a\nb"})
        EXPECT_FALSE(RobotRecord::CanCarry(text));
}

}  // namespace
