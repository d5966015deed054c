// Saves one kind of file over and over, for the crash tests: first the two versions it alternates
// between to PATH.a and PATH.b (written by the same code, so their bytes are the ones to expect),
// then B to PATH, "ready" and the microseconds a save took, then A, B, A, B... to PATH, writing a
// line to standard output after each save (and, for the session file, one before each write),
// until it is killed.
//   save_loop robots|database|sitelist|ini|session|settings PATH
#include <QCoreApplication>
#include <QSettings>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "robotdb/record_file.h"
#include "rules/document_file.h"

namespace {

// A robots.txt of some size, so that a kill often falls inside a write.
std::string RobotsText(char version) {
    std::string text = "User-agent: *\r\n";
    for (int i = 0; i < 20000; ++i)
        text += "Disallow: /" + std::string(1, version) + "/" + std::to_string(i) + "/\r\n";
    return text;
}

std::string RecordText(char version, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::string(1, version) + std::to_string(i);
        text += "Robot " + n + "|Bot" + n + "|https://bots.example/" + n + "|x|y|z\r\n";
    }
    return text;
}

// Tells the test that the file is about to be written, so that some kills land inside the write
// rather than in the work before it.
void AnnounceWrite() {
    std::printf("writing\n");
    std::fflush(stdout);
}

// The value of a key in a version: the versions differ in length, so that a file written in place
// would have to be cut as well as written.
std::string SessionValue(char version) {
    return std::string(version == 'a' ? 20 : 30, version);
}

// A session file of 2000 sections (more than half a megabyte, written in several pieces as it is
// built), of which the last 1000 hold the version.
void BuildSession(IniFile& file, char version) {
    const std::string value = SessionValue(version);
    const std::string fixed = "fixed";
    std::vector<std::string> keys;
    for (int j = 0; j < 10; ++j) keys.push_back("Key" + std::to_string(j));
    std::vector<IniFile::Line> lines;
    AnnounceWrite();
    IniFile::Builder builder(file);
    for (int i = 0; i < 2000; ++i) {
        lines.clear();
        for (const std::string& key : keys) lines.push_back({key, i < 1000 ? fixed : value});
        builder.Add("Section" + std::to_string(i), lines);
    }
}

// The same change made by edits: the file is written again from the first changed section.
bool EditSession(IniFile& file, char version) {
    const std::string value = SessionValue(version);
    for (int i = 1000; i < 2000; ++i)
        for (int j = 0; j < 10; ++j)
            file.WriteString("Section" + std::to_string(i), "Key" + std::to_string(j), value);
    AnnounceWrite();
    return file.Flush();
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 3) return 2;
    const std::string kind = argv[1];
    const std::string path = argv[2];
    std::function<bool(char, const std::string&)> save;
    if (kind == "robots") {
        save = [](char v, const std::string& to) {
            return static_cast<bool>(document_file::WriteBytes(to, RobotsText(v)));
        };
    } else if (kind == "database" || kind == "sitelist") {
        save = [kind](char v, const std::string& to) {
            const std::string source = to + ".src";
            if (!WriteFileReplacing(source, RecordText(v, v == 'a' ? 3000 : 1500))) return false;
            CRecordFile file;
            file.SetPrivate(kind == "sitelist");
            file.Load(source);
            return static_cast<bool>(file.Save(to));
        };
    } else if (kind == "ini") {
        save = [](char v, const std::string& to) {
            IniFile ini(to);
            for (int i = 0; i < 2000; ++i)
                ini.WriteString("Section" + std::to_string(i % 50), "Key" + std::to_string(i),
                                std::string(20, v));
            return ini.Flush();
        };
    } else if (kind == "session") {
        // One session file lives as long as its document: built now and then, as an open does,
        // and edited in between.
        auto live = std::make_shared<IniFile>(path, IniFile::FlushMode::RewriteTail);
        auto saves = std::make_shared<long>(0);
        save = [live, saves, path](char v, const std::string& to) {
            if (to != path) {
                IniFile file(to, IniFile::FlushMode::RewriteTail);
                BuildSession(file, v);
                return file.Flush();
            }
            if ((*saves)++ % 4 != 0) return EditSession(*live, v);
            BuildSession(*live, v);
            return live->Flush();
        };
    } else if (kind == "settings") {
        save = [](char v, const std::string& to) {
            QSettings settings(QString::fromStdString(to), QSettings::IniFormat);
            for (int i = 0; i < 2000; ++i)
                settings.setValue(QString("Group%1/Key%2").arg(i % 50).arg(i),
                                  QString(20, QChar(v)));
            settings.sync();
            return settings.status() == QSettings::NoError;
        };
    } else {
        return 2;
    }
    // The time these saves took tells the test over how long a time to spread its kills.
    const auto start = std::chrono::steady_clock::now();
    if (!save('a', path + ".a") || !save('b', path + ".b")) return 3;
    // The file starts as B, so that a kill in the first save leaves the old file too.
    if (!save('b', path)) return 3;
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    std::printf("ready %lld\n", static_cast<long long>(took.count() / 3));
    std::fflush(stdout);
    for (long n = 0;; ++n) {
        if (!save(n % 2 == 0 ? 'a' : 'b', path)) return 4;
        std::printf("saved %ld\n", n);
        std::fflush(stdout);
    }
}
