#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "app/first_time_dlg.h"
#include "app/vantor_app.h"
#include "app/vantor_dlg.h"
#include "platform/program_directory.h"
#include "sandbox.h"
#include "scripted_modals.h"

// The suite installed as a desktop program: `cmake --install` into a fresh prefix, checked as the
// desktop's menus, software centres and a new user's first start see it.
namespace {

const char* const kPrograms[] = {"vantor", "quennet"};
const int kIconSizes[] = {16, 24, 32, 48, 64, 128};

struct ProgramRun {
    int exitCode = -1;
    QString output;
};

ProgramRun RunProgram(
    const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(120000))
        return {-1, program + " did not run: " + process.errorString()};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

// The desktop entry's keys, without the group line.
std::map<QString, QString> ReadDesktopEntry(const QString& path) {
    std::map<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0) keys[line.left(equals)] = line.mid(equals + 1);
    }
    return keys;
}

// Every file under folder, by its path relative to it.
QStringList FilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// One install for all the tests of this program: it copies the whole build.
class DesktopInstall : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new QTemporaryDir;
        s_prefix = s_dir->path() + "/prefix";
        s_install = RunProgram(QStringLiteral(VANTOR_CMAKE_COMMAND),
                               {"--install", VANTOR_BUILD_DIR, "--prefix", s_prefix});
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override { ASSERT_EQ(s_install.exitCode, 0) << s_install.output.toStdString(); }
    static QString Prefix(const QString& path) { return s_prefix + '/' + path; }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline QString s_prefix;
    static inline ProgramRun s_install;
};

TEST_F(DesktopInstall, ProgramsDataMenuEntriesIconsAndMetadataLieWhereTheDesktopLooks) {
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        const QString name = QString::fromLatin1(program);
        EXPECT_TRUE(QFileInfo(Prefix("bin/" + name)).isExecutable());

        const QString entryPath = Prefix("share/applications/example.halvex." + name + ".desktop");
        const ProgramRun entry = RunProgram("desktop-file-validate", {entryPath});
        EXPECT_EQ(entry.exitCode, 0) << entry.output.toStdString();
        EXPECT_TRUE(entry.output.trimmed().isEmpty()) << entry.output.toStdString();
        std::map<QString, QString> keys = ReadDesktopEntry(entryPath);
        // The menu starts the program that was installed, wherever the prefix is.
        EXPECT_EQ(keys["Exec"], Prefix("bin/" + name));
        EXPECT_EQ(keys["Icon"], name);

        for (const int size : kIconSizes) {
            const QString icon =
                Prefix(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(name));
            const QImage picture(icon);
            ASSERT_FALSE(picture.isNull()) << icon.toStdString();
            EXPECT_EQ(picture.size(), QSize(size, size));
            EXPECT_GT(qAlpha(picture.pixel(size / 2, size / 2)), 0) << "the picture is drawn";
        }

        const QString metainfo = Prefix("share/metainfo/example.halvex." + name + ".metainfo.xml");
        QProcessEnvironment quiet = QProcessEnvironment::systemEnvironment();
        quiet.insert("HOME", s_dir->path());
        const ProgramRun valid =
            RunProgram("appstreamcli", {"validate", "--no-net", metainfo}, quiet);
        EXPECT_EQ(valid.exitCode, 0) << valid.output.toStdString();
        QFile xml(metainfo);
        ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
        EXPECT_TRUE(xml.readAll().contains("<launchable type=\"desktop-id\">example.halvex." +
                                           name.toUtf8() + ".desktop</launchable>"));
    }
    const QStringList shipped = FilesUnder(Prefix("share/vantor"));
    for (const char* file :
         {"robots.rdb", "popularbots.rdb", "userbots.rdb", "vroots.dat", "ai-robots.json",
          "ai-robots.ini", "ai-robots.LICENSE", "help/help.htm", "help/quennet.htm"})
        EXPECT_TRUE(shipped.contains(QString::fromLatin1(file))) << file;
    // The licences of the lists the robot databases come from go with them.
    QFile licences(Prefix("share/doc/vantor/LICENSES.md"));
    ASSERT_TRUE(licences.open(QIODevice::ReadOnly));
    const QByteArray notes = licences.readAll();
    EXPECT_TRUE(notes.contains("Copyright (c) 2017 Martin Monperrus"));
    EXPECT_TRUE(notes.contains("Copyright (c) 2024 ai.robots.txt"));
}

// The menu's command on a new account: the per-user data folder is made and seeded with the
// shipped files, and the program waits in its first-time dialog for the user's name.
TEST_F(DesktopInstall, FirstStartFromTheMenuSeedsTheDataFolderOfAFreshHome) {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"VANTOR_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "TMPDIR"})
        environment.remove(QString::fromLatin1(name));
    environment.insert("HOME", home.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    const std::map<QString, QString> entry =
        ReadDesktopEntry(Prefix("share/applications/example.halvex.vantor.desktop"));
    ASSERT_EQ(entry.count("Exec"), 1u);

    QProcess vantor;
    vantor.setProcessEnvironment(environment);
    vantor.setWorkingDirectory(home.path());
    vantor.start(entry.at("Exec"), {});
    ASSERT_TRUE(vantor.waitForStarted());
    const QString data = home.path() + "/.local/share/vantor";
    const QStringList shipped = FilesUnder(Prefix("share/vantor"));
    QDeadlineTimer deadline(120000);
    while (FilesUnder(data) != shipped && vantor.state() == QProcess::Running &&
           !deadline.hasExpired())
        vantor.waitForFinished(20);
    EXPECT_EQ(FilesUnder(data), shipped);
    EXPECT_EQ(vantor.state(), QProcess::Running) << "it waits for the user, in a dialog";
    EXPECT_FALSE(QFileInfo::exists(data + "/vantor.ini")) << "no name given yet";
    vantor.kill();
    vantor.waitForFinished();
}

// What that dialog is: the installed layout found from the program's folder, as main() finds it,
// gives a fresh account the first-time dialog before anything else.
TEST_F(DesktopInstall, AFreshAccountIsAskedForItsNameFirst) {
    Sandbox sandbox;
    QTemporaryDir userData;
    const std::string folder = ResolveProgramDirectory("", Prefix("bin/").toStdString(),
                                                       (userData.path() + "/vantor").toStdString());
    EXPECT_EQ(folder, (userData.path() + "/vantor/").toStdString());
    EXPECT_TRUE(QFileInfo::exists(userData.path() + "/vantor/robots.rdb"));
    ScriptedModals modals;
    modals.Expect<CFirstTimeDlg>([](CFirstTimeDlg& d) {
        d.SetDlgItemText(CFirstTimeDlg::kIdName, "Ann Lee");
        d.ClickDlgItem(kIdOk);
    });
    // The main window lists the shipped robots from the seeded folder.
    modals.Expect<CVantorDlg>([](CVantorDlg& d) {
        EXPECT_GT(d.ListGetCount(CVantorDlg::kIdAgentList), 300);
        d.PressEscape();
    });
    CVantorApp app(folder, sandbox.Settings(), sandbox.Temp());
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(modals.Done());
    EXPECT_TRUE(QFileInfo::exists(userData.path() + "/vantor/vantor.ini")) << "the name is kept";
}

}  // namespace
