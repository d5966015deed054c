/*
 * Puts text on Qt's clipboard and picks the clipboard in use: one installed through
 * Seam<IClipboard>, or else a single desktop one.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/seam.h"

bool DesktopClipboard::SetText(const std::string& text) {
    // Without a QGuiApplication (no application at all, or a plain QCoreApplication), the cast
    // gives null and no clipboard is touched.
    QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::clipboard()
                                : nullptr;
    if (!clipboard) return false;
    clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return true;
}

IClipboard& GetClipboard() {
    static DesktopClipboard desktop;
    IClipboard* installed = Seam<IClipboard>::Get();
    return installed ? *installed : desktop;
}

IClipboard* InstallClipboard(IClipboard* clipboard) {
    return Seam<IClipboard>::Install(clipboard);
}
