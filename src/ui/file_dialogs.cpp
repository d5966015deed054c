/*
 * Runs open and save dialogs for the program. RunFileDialog picks a start folder, hands a
 * filled-in copy of the request to whichever IFileDialogs is installed through the seam, or else
 * to a built-in desktop implementation, and then stores the folder of any chosen path as the last
 * folder in the per-user settings. The desktop implementation turns the request into a QFileDialog
 * and uses ToQtFilter to convert the pipe-separated filter into Qt's ";;" form. ChooseStartFolder
 * only reads the file system. Paths move between std::string and QString only through
 * ToDisplayText and FromDisplayText.
 */
#include "ui/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <vector>

#include "platform/seam.h"
#include "platform/text_encoding.h"
#include "platform/ui_thread.h"
#include "settings/vantor_settings.h"

namespace ui {

namespace {

class DesktopFileDialogs final : public IFileDialogs {
public:
    std::optional<std::string> Run(const FileDialogRequest& request) override {
        const bool save = request.kind == FileDialogRequest::Save;
        // The owner becomes the parent only when it is a widget, because qobject_cast yields null
        // for any other object. An empty title falls back to "Save As" or "Open".
        QFileDialog dialog(qobject_cast<QWidget*>(request.owner),
                           request.title.empty() ? (save ? QStringLiteral("Save As")
                                                         : QStringLiteral("Open"))
                                                 : ToDisplayText(request.title));
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Save always accepts any name. Open accepts names of files that do not exist unless
        // fileMustExist is set.
        dialog.setFileMode(save ? QFileDialog::AnyFile
                                : (request.fileMustExist ? QFileDialog::ExistingFile
                                                         : QFileDialog::AnyFile));
        dialog.setNameFilter(QString::fromStdString(ToQtFilter(request.filter)));
        if (!request.defaultExtension.empty())
            dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
        // When overwritePrompt is false, Qt's own confirmation before replacing a file is turned
        // off.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
        dialog.setDirectory(ToDisplayText(request.startFolder));
        // The start folder is set first so that an absolute initialName can override it with its
        // own folder. A relative name is only selected inside the start folder. For example,
        // "/tmp/a.txt" opens in /tmp with a.txt selected.
        if (!request.initialName.empty()) {
            const QFileInfo initial(ToDisplayText(request.initialName));
            if (initial.isAbsolute()) dialog.setDirectory(initial.absolutePath());
            dialog.selectFile(initial.fileName());
        }
        // Cancelling, or accepting with nothing selected, gives nullopt. Otherwise only the first
        // selected file is returned.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return FromDisplayText(dialog.selectedFiles().first());
    }
};

}  // namespace

IFileDialogs* InstallFileDialogs(IFileDialogs* dialogs) {
    return Seam<IFileDialogs>::Install(dialogs);
}

std::optional<std::string> RunFileDialog(const FileDialogRequest& request) {
    RequireUiThread("a file dialog asked for");
    // The desktop dialogs live in a function-local static and are used whenever the seam has
    // nothing installed.
    static DesktopFileDialogs desktop;
    IFileDialogs* installed = Seam<IFileDialogs>::Get();
    VantorSettings settings;
    // The caller's request is copied, so the computed startFolder never touches the caller's
    // object. Any startFolder the request carried is overwritten.
    FileDialogRequest started = request;
    started.startFolder = ChooseStartFolder(request.documentPath, settings.LastFolder(),
                                            FromDisplayText(QDir::homePath()));
    std::optional<std::string> chosen = (installed ? installed : &desktop)->Run(started);
    // Only a chosen path updates LastFolder, and it stores that path's absolute folder. For
    // example, "/home/u/notes/a.txt" stores "/home/u/notes".
    if (chosen)
        settings.SetLastFolder(FromDisplayText(QFileInfo(ToDisplayText(*chosen)).absolutePath()));
    return chosen;
}

std::string ChooseStartFolder(const std::string& documentPath, const std::string& lastFolder,
                              const std::string& home) {
    // The document's folder wins only when the path is absolute and that folder exists. The
    // document file itself need not exist.
    if (!documentPath.empty()) {
        const QFileInfo document(ToDisplayText(documentPath));
        if (document.isAbsolute() && document.absoluteDir().exists())
            return FromDisplayText(document.absolutePath());
    }
    if (!lastFolder.empty()) {
        const QFileInfo last(ToDisplayText(lastFolder));
        // lastFolder must be an absolute, existing directory. Otherwise home is returned without
        // any check.
        if (last.isAbsolute() && last.isDir()) return FromDisplayText(last.absoluteFilePath());
    }
    return home;
}

// The string is split on '|' into alternating name and pattern parts. For example, "A|*.a||" gives
// the parts "A", "*.a" and "".
std::string ToQtFilter(const std::string& filter) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < filter.size()) {
        const size_t bar = filter.find('|', start);
        const size_t end = bar == std::string::npos ? filter.size() : bar;
        parts.push_back(filter.substr(start, end - start));
        start = end + 1;
    }
    std::string out;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        // An empty name ends the list, so the closing "||" and anything after it are ignored.
        if (parts[i].empty()) break;
        // "*.*" means every file; patterns are separated by blanks.
        std::string patterns;
        const std::string& source = parts[i + 1];
        for (size_t k = 0; k < source.size(); ++k) {
            // "*.*" becomes "*" and ';' becomes a blank, so "*.htm;*.html" becomes "*.htm *.html".
            if (source.compare(k, 3, "*.*") == 0) {
                patterns += '*';
                k += 2;
            } else {
                patterns += source[k] == ';' ? ' ' : source[k];
            }
        }
        std::string name = parts[i];
        // Any " (" suffix in the name is dropped and rebuilt from the converted patterns. The
        // shown patterns therefore always match the ones Qt filters on.
        const size_t paren = name.find(" (");
        if (paren != std::string::npos) name.erase(paren);
        if (!out.empty()) out += ";;";
        out += name + " (" + patterns + ")";
    }
    return out;
}

}  // namespace ui
