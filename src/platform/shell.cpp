// GIO first: its headers use names that Qt's keyword macros would take.
#include <gio/gio.h>

#include "platform/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cctype>

#include "platform/seam.h"

bool IsAddressWithScheme(const std::string& target) {
    // A scheme is letters, digits, '+', '-' or '.', starting with a letter, then ':'. A single
    // letter before ':' is a drive, not a scheme.
    const size_t colon = target.find(':');
    if (colon == std::string::npos || colon < 2) return false;
    if (!std::isalpha(static_cast<unsigned char>(target[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(target[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

ShellResult CheckLocalTarget(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    if (info.exists()) return ShellResult::Ok;
    return info.absoluteDir().exists() ? ShellResult::FileNotFound : ShellResult::PathNotFound;
}

namespace {

// Whether the desktop knows a program for the address's scheme or the file's type. A browser
// named in $BROWSER counts, as Qt's own opening of addresses tries it first.
bool HasHandler(const QUrl& url) {
    bool found = false;
    if (url.isLocalFile()) {
        const QByteArray path = QFile::encodeName(url.toLocalFile());
        GFile* file = g_file_new_for_path(path.constData());
        if (GAppInfo* application = g_file_query_default_handler(file, nullptr, nullptr)) {
            found = true;
            g_object_unref(application);
        }
        g_object_unref(file);
        return found;
    }
    if (!qEnvironmentVariableIsEmpty("BROWSER") &&
        (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        return true;
    const QByteArray scheme = url.scheme().toLatin1();
    if (GAppInfo* application = g_app_info_get_default_for_uri_scheme(scheme.constData())) {
        found = true;
        g_object_unref(application);
    }
    return found;
}

}  // namespace

ShellResult DesktopShell::Open(const std::string& target, const std::string& /*workingDirectory*/,
                               QObject* /*owner*/) {
    QUrl url;
    if (IsAddressWithScheme(target)) {
        url = QUrl(QString::fromStdString(target), QUrl::TolerantMode);
        if (!url.isValid()) return ShellResult::Failed;
    } else {
        const ShellResult found = CheckLocalTarget(target);
        if (found != ShellResult::Ok) return found;
        url = QUrl::fromLocalFile(QString::fromStdString(target));
    }
    if (!HasHandler(url)) return ShellResult::NoProgram;
    return QDesktopServices::openUrl(url) ? ShellResult::Ok : ShellResult::Failed;
}

IShell& GetShell() {
    static DesktopShell desktop;
    IShell* installed = Seam<IShell>::Get();
    return installed ? *installed : desktop;
}

IShell* InstallShell(IShell* shell) {
    return Seam<IShell>::Install(shell);
}

ShellResult ShellOpen(const std::string& target, const std::string& workingDirectory,
                      QObject* owner) {
    return GetShell().Open(target, workingDirectory, owner);
}
