#pragma once

#include <optional>
#include <string>

class QObject;

namespace ui {

struct FileDialogRequest {
    enum Kind { Open, Save };
    Kind kind = Open;
    QObject* owner = nullptr;
    std::string title;             // empty: "Open" or "Save As"
    std::string initialName;       // file name or path shown at first
    std::string filter;            // "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||"
    std::string defaultExtension;  // added to a name typed without one ("txt")
    bool overwritePrompt = false;  // Save: ask before replacing a file
    bool fileMustExist = false;    // Open: only existing files
    std::string documentPath = {};  // the open document: the dialog starts in its folder
    // Where the dialog starts, set by RunFileDialog: the open document's folder, else the folder
    // chosen last, else the user's home; never the process's working directory.
    std::string startFolder = {};
};

// Open and save dialogs. The program uses the desktop's; tests install scripted ones.
class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> Run(const FileDialogRequest& request) = 0;
};

// Installs file dialogs (nullptr: the desktop's) and returns the ones replaced; the same as
// Seam<IFileDialogs>::Install.
IFileDialogs* InstallFileDialogs(IFileDialogs* dialogs);
// Runs the installed file dialogs, or the desktop's, starting where the user works; the folder of
// a chosen file is remembered in the per-user settings for the next dialog. Only the UI thread
// may ask.
std::optional<std::string> RunFileDialog(const FileDialogRequest& request);

// The folder a file dialog starts in: the folder of documentPath when it exists, else lastFolder
// when it exists, else home.
std::string ChooseStartFolder(const std::string& documentPath, const std::string& lastFolder,
                              const std::string& home);

// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||" as "Text Files (*.txt);;All Files (*)".
std::string ToQtFilter(const std::string& filter);

}  // namespace ui
