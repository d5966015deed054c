#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {
IClipboard* g_installedClipboard = nullptr;
}

bool DesktopClipboard::SetText(const std::string& text) {
    QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::clipboard()
                                : nullptr;
    if (!clipboard) return false;
    clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return true;
}

IClipboard& GetClipboard() {
    static DesktopClipboard desktop;
    return g_installedClipboard ? *g_installedClipboard : desktop;
}

IClipboard* InstallClipboard(IClipboard* clipboard) {
    IClipboard* previous = g_installedClipboard;
    g_installedClipboard = clipboard;
    return previous;
}
