// GIO first: its headers use names that Qt's keyword macros would take.
#include <gio/gdesktopappinfo.h>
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

// Whether the application is a web browser: its desktop entry is in the WebBrowser category, or
// it takes web addresses. A text editor or terminal program registered for HTML files is not one.
bool IsWebBrowser(GAppInfo* application) {
    if (G_IS_DESKTOP_APP_INFO(application)) {
        if (const char* categories =
                g_desktop_app_info_get_categories(G_DESKTOP_APP_INFO(application))) {
            for (const QString& category : QString::fromUtf8(categories).split(';'))
                if (category == QLatin1String("WebBrowser")) return true;
        }
    }
    if (const char* const* types = g_app_info_get_supported_types(application)) {
        for (; *types; ++types) {
            const QLatin1String type(*types);
            if (type == QLatin1String("x-scheme-handler/http") ||
                type == QLatin1String("x-scheme-handler/https"))
                return true;
        }
    }
    return false;
}

// The desktop's default application for the address's scheme or the file's type, when it is a web
// browser (every page the programs open is a web page); nullptr otherwise. The caller unrefs it.
GAppInfo* DefaultBrowser(const QUrl& url) {
    GAppInfo* application = nullptr;
    if (url.isLocalFile()) {
        const QByteArray path = QFile::encodeName(url.toLocalFile());
        GFile* file = g_file_new_for_path(path.constData());
        application = g_file_query_default_handler(file, nullptr, nullptr);
        g_object_unref(file);
    } else {
        const QByteArray scheme = url.scheme().toLatin1();
        application = g_app_info_get_default_for_uri_scheme(scheme.constData());
    }
    if (application && !IsWebBrowser(application)) {
        g_object_unref(application);
        application = nullptr;
    }
    return application;
}

bool IsWebAddress(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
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
    // A browser named in $BROWSER comes first for web addresses, as in Qt's own opening of them.
    // An opener that fails has started nothing: to the user that is no browser either.
    if (!qEnvironmentVariableIsEmpty("BROWSER") && IsWebAddress(url))
        return QDesktopServices::openUrl(url) ? ShellResult::Ok : ShellResult::NoProgram;
    GAppInfo* browser = DefaultBrowser(url);
    if (!browser) return ShellResult::NoProgram;
    // The browser found is the one started, not whatever a launcher helper would pick.
    const QByteArray uri = url.toEncoded();
    GList uris{const_cast<char*>(uri.constData()), nullptr, nullptr};
    GError* error = nullptr;
    const bool launched = g_app_info_launch_uris(browser, &uris, nullptr, &error);
    if (error) g_error_free(error);
    g_object_unref(browser);
    return launched ? ShellResult::Ok : ShellResult::NoProgram;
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
