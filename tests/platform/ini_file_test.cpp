#include "platform/ini_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <QDir>

#include "sandbox.h"

namespace {

class IniFileTest : public ::testing::Test {
protected:
    Sandbox sandbox;
    std::string path = sandbox.Scratch() + "test.ini";
};

TEST_F(IniFileTest, MissingFileSectionOrKeyReadsAsDefault) {
    IniFile ini(path);
    EXPECT_EQ(ini.GetString("User", "Name", "dflt"), "dflt");
    EXPECT_EQ(ini.GetInt("Agent", "ListCount", -1), -1);
    WriteBytes(path, "[User]\r\nName=Ann\r\nEmpty=\r\n");
    IniFile existing(path);
    EXPECT_EQ(existing.GetString("Other", "Name", "x"), "x");
    EXPECT_EQ(existing.GetString("User", "Company", "y"), "y");
    EXPECT_EQ(existing.GetInt("User", "Missing", 7), 7);
    EXPECT_EQ(existing.GetInt("User", "Empty", 5), 5);
    EXPECT_EQ(existing.GetInt("User", "Name", 5), 0) << "a value without digits reads as 0";
}

TEST_F(IniFileTest, NamesMatchWithoutCaseAndValuesAreTrimmed) {
    WriteBytes(path, "[ExampleBot]\r\nListCount = 1 \r\n0=  /cgi-bin/  \r\n1=\t/a b/\t\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.GetInt("examplebot", "LISTCOUNT", -1), 1);
    EXPECT_EQ(ini.GetString("EXAMPLEBOT", "0"), "/cgi-bin/");
    EXPECT_EQ(ini.GetString("ExampleBot", "1"), "/a b/") << "inner blanks stay";
    ini.WriteString("EXAMPLEBOT", "listcount", "4");
    ini.Flush();
    EXPECT_EQ(ReadBytes(path), "[ExampleBot]\r\nListCount=4\r\n0=  /cgi-bin/  \r\n1=\t/a b/\t\r\n")
        << "an update keeps the section's and the key's first spelling and place";
}

TEST_F(IniFileTest, BufferSizeLimitsTheValue) {
    IniFile ini(path);
    ini.WriteString("S", "K", std::string(700, 'x'));
    EXPECT_EQ(ini.GetString("S", "K", {}, 600).size(), 599u);
    EXPECT_EQ(ini.GetString("S", "K", {}, 0).size(), 700u);
    ini.WriteString("S", "U", "ab\xC3\xA9");  // "abé": the é takes two bytes
    EXPECT_EQ(ini.GetString("S", "U", {}, 4), "ab") << "a character is never split";
}

TEST_F(IniFileTest, SectionsAndKeysKeepTheOrderOfFirstWrite) {
    {
        IniFile ini(path);
        ini.WriteString("B", "x", "1");
        ini.WriteString("A", "y", "2");
        ini.WriteString("b", "z", "3");
        ini.WriteString("C", "k", "4");
        ini.WriteString("B", "x", "5");
        EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"B", "A", "C"}));
        ini.DeleteSection("a");
        EXPECT_FALSE(ini.HasSection("A"));
        ini.Flush();
    }
    EXPECT_EQ(ReadBytes(path), "[B]\r\nx=5\r\nz=3\r\n[C]\r\nk=4\r\n");
    IniFile reread(path);
    EXPECT_EQ(reread.SectionNames(), (std::vector<std::string>{"B", "C"}));
}

TEST_F(IniFileTest, OddLinesSurviveAndValuesStayOnTheirLine) {
    WriteBytes(path, "; top comment\n[S]\n; keep me\nk=v\n[a]b]\nq=1\n");
    IniFile ini(path);
    EXPECT_EQ(ini.GetString("a]b", "q"), "1") << "a name may hold a bracket";
    ini.WriteString("S", "multi", "one\r\ntwo");
    ini.Flush();
    EXPECT_EQ(ReadBytes(path),
              "; top comment\r\n[S]\r\n; keep me\r\nk=v\r\nmulti=one  two\r\n[a]b]\r\nq=1\r\n");
}

TEST_F(IniFileTest, ChangesOnDiskAreSeenWithoutReparsingForEachRead) {
    IniFile ini(path);
    EXPECT_EQ(ini.GetString("S", "k"), "");
    {
        IniFile other(path);
        other.WriteString("S", "k", "from another writer");
        other.Flush();
    }
    EXPECT_EQ(ini.GetString("S", "k"), "from another writer");
}

TEST_F(IniFileTest, ReplaceKeepsPermissionsAndLeavesNoTemporaryFiles) {
    WriteBytes(path, "[S]\r\nk=1\r\n");
    ::chmod(path.c_str(), 0640);
    IniFile ini(path);
    ini.WriteString("S", "k", "2");
    ini.Flush();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(QString::fromStdString(sandbox.Scratch())).entryList(QDir::Files).size(), 1);
}

TEST_F(IniFileTest, RewriteTailGivesTheSameFileAsReplace) {
    const std::string tailPath = sandbox.Scratch() + "tail.ini";
    IniFile tail(tailPath, IniFile::FlushMode::RewriteTail);
    IniFile whole(path);
    // Appends, an update in the middle that makes a section shorter, and a deletion.
    const auto step = [&](auto fn) {
        fn(tail);
        fn(whole);
        tail.Flush();
        whole.Flush();
        EXPECT_EQ(ReadBytes(tailPath), ReadBytes(path));
    };
    step([](IniFile& f) {
        f.WriteString("A", "0", "/one/");
        f.WriteString("A", "1", "/two/");
    });
    step([](IniFile& f) { f.WriteString("B", "0", "/b/"); });
    step([](IniFile& f) { f.WriteString("C", "0", "/c/"); });
    step([](IniFile& f) { f.WriteString("A", "1", "/"); });
    step([](IniFile& f) { f.DeleteSection("B"); });
    step([](IniFile& f) { f.WriteString("D", "0", "/d/"); });
    step([](IniFile& f) {
        f.RemoveFile();
        f.WriteString("E", "0", "/e/");
    });
    struct stat st {};
    ASSERT_EQ(::stat(tailPath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a scratch file is private";
}

// A file built in one go (as an opened document's session is) reads and changes as the same file
// written key by key: with a key to trim, a value with a line break, a large indexed section,
// more sections than one block of shared storage holds and one larger than a block; and with
// names put again, whose lines then replace those they had: an earlier section, the last one
// while its text is still to be written, and the last one once it is on the disk.
TEST_F(IniFileTest, ABuiltFileReadsAndChangesAsAWrittenOne) {
    struct Written {
        std::string key, value;
    };
    // Each run gives lines of one section; a name given again adds its lines to those it had
    // (the section's lines, read back, and the run's replace them).
    using Runs = std::vector<std::pair<std::string, std::vector<Written>>>;
    // Builds the runs and writes the same lines key by key into a file of its own.
    const auto build = [](IniFile& built, IniFile& written, const Runs& runs) {
        IniFile::Builder builder(built);
        std::vector<IniFile::Line> lines;
        for (const auto& [section, run] : runs) {
            const size_t position = builder.Find(section);
            lines.clear();
            if (position != IniFile::Builder::npos) builder.Lines(position, lines);
            for (const Written& line : run) {
                lines.push_back({line.key, line.value});
                written.WriteString(section, line.key, line.value);
            }
            if (position == IniFile::Builder::npos)
                builder.Add(section, lines);
            else
                builder.Replace(position, lines);
        }
    };
    Runs runs{{"Twice", {{" k ", "first"}}}, {"Break", {{"v", "a\r\nb"}}}, {"Large", {}}};
    for (int i = 0; i < 40; ++i) runs.back().second.push_back({std::to_string(i), "/large/"});
    runs.push_back({"Large", {{"40", "/again/"}}});
    for (int s = 0; s < 2000; ++s)
        runs.push_back({"S" + std::to_string(s), {{"0", std::string(200, 'a' + s % 26)}}});
    runs.push_back({"Huge", {{"0", std::string(300 * 1024, 'h')}}});
    runs.push_back({"Huge", {{"1", "more"}}});

    const std::string builtPath = sandbox.Scratch() + "built.ini";
    IniFile built(builtPath, IniFile::FlushMode::RewriteTail);
    {
        // An earlier section put again: the file is written again from there.
        IniFile written(sandbox.Scratch() + "twice.ini");
        Runs twice = runs;
        twice.push_back({"Twice", {{"k2", "second"}}});
        build(built, written, twice);
        ASSERT_TRUE(written.Flush());
        EXPECT_EQ(ReadBytes(builtPath), ReadBytes(written.Path()));
        EXPECT_EQ(built.GetString("Twice", "k2"), "second");
    }
    // The last section put again, in the text still to write and once it is on the disk: the
    // file is written once, as it is built.
    IniFile written(path);
    build(built, written, runs);
    ASSERT_TRUE(written.Flush());
    EXPECT_EQ(ReadBytes(builtPath), ReadBytes(path));
    EXPECT_EQ(built.GetString("twice", "K"), "first");
    EXPECT_EQ(built.GetString("Break", "v"), "a  b");
    EXPECT_EQ(built.GetString("Large", "39"), "/large/");
    EXPECT_EQ(built.GetString("Large", "40"), "/again/");
    EXPECT_EQ(built.GetString("Huge", "1"), "more");
    EXPECT_EQ(built.GetString("S1999", "0"), std::string(200, 'a' + 1999 % 26));
    EXPECT_EQ(built.GetString("Huge", "0").size(), 300u * 1024);

    // Changes to built sections: a longer value, a new key, a key of the indexed section, a
    // deletion; the others keep their lines.
    const auto change = [](IniFile& f) {
        f.WriteString("S5", "0", std::string(300, 'x'));
        f.WriteString("S6", "1", "new");
        f.WriteString("Large", "20", "/changed/");
        f.DeleteSection("S7");
    };
    change(built);
    change(written);
    ASSERT_TRUE(built.Flush());
    ASSERT_TRUE(written.Flush());
    EXPECT_EQ(ReadBytes(builtPath), ReadBytes(path));
    EXPECT_EQ(built.GetString("Large", "20"), "/changed/");
    EXPECT_EQ(built.GetString("S6", "0"), std::string(200, 'a' + 6));
    EXPECT_EQ(IniFile(builtPath).GetString("S5", "0"), std::string(300, 'x'));
}

TEST_F(IniFileTest, ByteOrderMarkIsSkipped) {
    WriteBytes(path, "\xEF\xBB\xBF[User]\r\nName=Ann\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.GetString("User", "Name"), "Ann");
    EXPECT_EQ(ini.SectionNames(), std::vector<std::string>{"User"});
}

// A name with a line break is written on one line, with blanks for the breaks; looking it up
// by the name as given finds it.
TEST_F(IniFileTest, NamesWithLineBreaksAreFoundAgain) {
    IniFile ini(path);
    ini.WriteString("a\rb", "k\nx", "1");
    ini.WriteString("a\rb", "k\nx", "2");
    EXPECT_EQ(ini.GetString("a\rb", "k\nx"), "2");
    EXPECT_TRUE(ini.HasSection("a\nb"));
    ini.Flush();
    EXPECT_EQ(ReadBytes(path), "[a b]\r\nk x=2\r\n");
    ini.DeleteSection("a\rb");
    EXPECT_TRUE(ini.SectionNames().empty());
}

TEST_F(IniFileTest, ALongValueIsCutThenTrimmed) {
    IniFile ini(path);
    ini.WriteString("S", "K", "/a" + std::string(600, ' ') + "b");
    EXPECT_EQ(ini.GetString("S", "K", {}, 600), "/a");
}

}  // namespace
