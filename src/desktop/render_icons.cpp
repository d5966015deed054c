#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>

#include "ui/icons.h"

// Draws the programs' icons into an icon theme folder (<folder>/<N>x<N>/apps/<program>.png), so
// that the desktop's menus show the pictures that the programs draw for their own windows. Runs
// on the offscreen platform: no display is needed to build or install.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ICON-THEME-FOLDER\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const struct {
        const char* program;
        int icon;
    } icons[] = {{"vantor", ui::kIconVantor}, {"quennet", ui::kIconQuennet}};
    for (const auto& entry : icons) {
        const QIcon icon = ui::LoadIcon(entry.icon);
        for (const int size : {16, 24, 32, 48, 64, 128}) {
            const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
            const QPixmap picture = icon.pixmap(QSize(size, size));
            const QString path = apps + '/' + QLatin1String(entry.program) + ".png";
            if (!QDir().mkpath(apps) || picture.size() != QSize(size, size) ||
                !picture.save(path, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
