// Saves one kind of file over and over, for the crash tests: first the two versions it alternates
// between to PATH.a and PATH.b (written by the same code, so their bytes are the ones to expect),
// then PATH itself, A, B, A, B..., writing a line to standard output after each save, until it is
// killed.
//   save_loop robots|database|sitelist|ini|settings PATH
#include <QCoreApplication>
#include <QSettings>
#include <cstdio>
#include <functional>
#include <string>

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
    if (!save('a', path + ".a") || !save('b', path + ".b")) return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    for (long n = 0;; ++n) {
        if (!save(n % 2 == 0 ? 'a' : 'b', path)) return 4;
        std::printf("saved %ld\n", n);
        std::fflush(stdout);
    }
}
