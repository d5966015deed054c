#include "platform/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "sandbox.h"

namespace {

TEST(Shell, LocalTargetsReportWhatIsMissing) {
    Sandbox sandbox;
    WriteBytes(sandbox.Scratch() + "page.htm", "<p>");
    EXPECT_EQ(CheckLocalTarget(sandbox.Scratch() + "page.htm"), ShellResult::Ok);
    EXPECT_EQ(CheckLocalTarget(sandbox.Scratch() + "gone.htm"), ShellResult::FileNotFound);
    EXPECT_EQ(CheckLocalTarget(sandbox.Scratch() + "nodir/gone.htm"), ShellResult::PathNotFound);
    EXPECT_TRUE(IsAddressWithScheme("https://www.example.org/x"));
    EXPECT_TRUE(IsAddressWithScheme("mailto:a@b.example"));
    EXPECT_FALSE(IsAddressWithScheme("/home/user/help/a.htm"));
    EXPECT_FALSE(IsAddressWithScheme("C:\\Tools\\help\\a.htm"));
    DesktopShell desktop;
    EXPECT_EQ(desktop.Open(sandbox.Scratch() + "nodir/x.htm", {}, nullptr), ShellResult::PathNotFound);
}

// The desktop's default programs, made by the test: GIO reads them once per process, so every
// case below is set up before the first lookup. Nothing of the developer's desktop is used but
// its file type database (shared-mime-info).
class DesktopDefaults {
public:
    DesktopDefaults() {
        const std::string root = m_sandbox.Scratch();
        QDir().mkpath(QString::fromStdString(root + "data/applications"));
        QDir().mkpath(QString::fromStdString(root + "config"));
        QDir().mkpath(QString::fromStdString(root + "bin"));
        // Like vim: registered for HTML files, but a text editor.
        WriteBytes(root + "data/applications/vantortest-editor.desktop",
                   "[Desktop Entry]\nType=Application\nName=Editor\nExec=/bin/true %f\n"
                   "Categories=Utility;TextEditor;\nMimeType=text/html;\n");
        WriteBytes(root + "data/applications/vantortest-browser.desktop",
                   "[Desktop Entry]\nType=Application\nName=Browser\nExec=/bin/true %u\n"
                   "Categories=Network;WebBrowser;\n"
                   "MimeType=application/xhtml+xml;x-scheme-handler/https;\n");
        // A text-mode browser needs a terminal, and this desktop has none.
        WriteBytes(root + "data/applications/vantortest-textbrowser.desktop",
                   "[Desktop Entry]\nType=Application\nName=Text Browser\nExec=/bin/true %u\n"
                   "Terminal=true\nCategories=Network;WebBrowser;\n"
                   "MimeType=x-scheme-handler/http;\n");
        WriteBytes(root + "config/mimeapps.list",
                   "[Default Applications]\ntext/html=vantortest-editor.desktop\n"
                   "application/xhtml+xml=vantortest-browser.desktop\n"
                   "x-scheme-handler/https=vantortest-browser.desktop\n"
                   "x-scheme-handler/http=vantortest-textbrowser.desktop\n");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(root + "data"));
        qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(root + "data:/usr/share"));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(root + "config"));
        qputenv("XDG_CONFIG_DIRS", QByteArray::fromStdString(root + "config"));
        qputenv("PATH", QByteArray::fromStdString(root + "bin"));
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("BROWSER");
    }
    std::string Page(const std::string& name) const {
        WriteBytes(m_sandbox.Scratch() + name, "<html><body>help</body></html>");
        return m_sandbox.Scratch() + name;
    }

private:
    Sandbox m_sandbox;
};

// Every target is a web page: only a web browser that starts counts as a program to open it.
TEST(Shell, TheDesktopsDefaultProgramMustBeAWebBrowserThatStarts) {
    static DesktopDefaults desktop;
    struct Case {
        const char* name;
        std::string target;
        ShellResult expected;
    };
    const Case cases[] = {
        {"page whose program is a text editor", desktop.Page("page.htm"), ShellResult::NoProgram},
        {"page whose program is a browser", desktop.Page("page.xhtml"), ShellResult::Ok},
        {"web address with a browser", "https://www.example.org/help.htm", ShellResult::Ok},
        {"browser that cannot start", "http://www.example.org/help.htm", ShellResult::NoProgram},
        {"scheme that nothing takes", "vantortest-none:page", ShellResult::NoProgram},
    };
    DesktopShell shell;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shell.Open(c.target, {}, nullptr), c.expected);
    }
}

}  // namespace
