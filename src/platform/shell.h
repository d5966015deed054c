#pragma once

#include <string>

class QObject;

// What opening a document or web address gave. "Not found" and "nothing to open it with" are
// different answers: the file is there in the second case, but no program (no web browser) is.
enum class ShellResult { Ok, FileNotFound, PathNotFound, NoProgram, Failed };

// Opens a file or web address the way the desktop does (the shell's "open").
class IShell {
public:
    virtual ~IShell() = default;
    // target: a local path or an address with a scheme (http:, https:, mailto:, ...).
    virtual ShellResult Open(const std::string& target, const std::string& workingDirectory,
                             QObject* owner) = 0;
};

// The desktop's own handler (the browser for web addresses, the associated program for files).
// Every target is a web page, so the handler must be a web browser: a target with no handler, a
// handler that is not a browser (a text editor registered for HTML files) and a browser that
// could not be started give NoProgram, instead of a silent failure in a helper that started and
// found nothing to run.
class DesktopShell final : public IShell {
public:
    ShellResult Open(const std::string& target, const std::string& workingDirectory,
                     QObject* owner) override;
};

// True when the target is a web address (or another address with a scheme), not a local path.
bool IsAddressWithScheme(const std::string& target);
// What opening a local path would give, without opening it: Ok when the file exists,
// FileNotFound when its folder exists, PathNotFound otherwise.
ShellResult CheckLocalTarget(const std::string& path);

// The shell in use; the desktop's unless a test installed another (Seam<IShell>). Installing
// returns the one it replaces (nullptr restores the desktop's).
IShell& GetShell();
IShell* InstallShell(IShell* shell);

// Opens target through the shell in use.
ShellResult ShellOpen(const std::string& target, const std::string& workingDirectory = {},
                      QObject* owner = nullptr);
