#include "ui/icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <iterator>

namespace ui {

namespace {

const QColor kRed(0xd9, 0x2b, 0x2b);
const QColor kGreen(0x2e, 0x9d, 0x4f);
const QColor kBlue(0x2f, 0x6f, 0xc8);
const QColor kNavy(0x1a, 0x3f, 0x7a);

// A square picture drawn on a grid of 64 units, whatever its size in pixels.
class Canvas final {
public:
    explicit Canvas(int size, double units = 64) : m_pixmap(size, size) {
        m_pixmap.fill(Qt::transparent);
        m_painter.begin(&m_pixmap);
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.scale(size / units, size / units);
    }
    QPainter& Painter() { return m_painter; }
    QPixmap Take() {
        m_painter.end();
        return m_pixmap;
    }

private:
    QPixmap m_pixmap;
    QPainter m_painter;
};

// The rounded tile behind a program's icon.
void DrawTile(QPainter& p, const QColor& top, const QColor& bottom) {
    QLinearGradient tile(0, 0, 0, 64);
    tile.setColorAt(0, top);
    tile.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
}

// A round badge with a white bar: "keep out", or with a second bar a plus ("add").
void DrawBadge(QPainter& p, QPointF centre, double radius, const QColor& fill, bool plus) {
    p.setPen(QPen(Qt::white, 2.5));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
    const double arm = radius / 2;
    p.setPen(QPen(Qt::white, radius / 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
    if (plus) p.drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));
}

// vantor: a robot's head on a blue tile, with a red "keep out" badge.
QPixmap DrawVantor(int size) {
    Canvas canvas(size);
    QPainter& p = canvas.Painter();
    DrawTile(p, kBlue, kNavy);
    // Antenna.
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(26, 10), QPointF(26, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd2, 0x4a));
    p.drawEllipse(QPointF(26, 9), 3.5, 3.5);
    // Head with eyes and mouth.
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(10, 18, 32, 26), 6, 6);
    p.setBrush(kNavy);
    p.drawEllipse(QPointF(19, 29), 4, 4);
    p.drawEllipse(QPointF(33, 29), 4, 4);
    p.drawRoundedRect(QRectF(18, 37, 16, 3), 1.5, 1.5);
    DrawBadge(p, QPointF(46, 46), 12, kRed, false);
    return canvas.Take();
}

// quennet: a green tile with an HTML tag.
QPixmap DrawQuennet(int size) {
    Canvas canvas(size);
    QPainter& p = canvas.Painter();
    DrawTile(p, QColor(0x3a, 0xa6, 0x5c), QColor(0x1f, 0x6b, 0x3a));
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(22, 18), QPointF(10, 32), QPointF(22, 46)}));
    p.drawPolyline(QPolygonF({QPointF(42, 18), QPointF(54, 32), QPointF(42, 46)}));
    p.drawLine(QPointF(36, 16), QPointF(28, 48));
    return canvas.Take();
}

// The setup launcher: a package on an orange tile with an arrow going into it.
QPixmap DrawSetup(int size) {
    Canvas canvas(size);
    QPainter& p = canvas.Painter();
    DrawTile(p, QColor(0xf0, 0x9a, 0x3e), QColor(0xb8, 0x5c, 0x12));
    p.setPen(QPen(QColor(0x6b, 0x3a, 0x0c), 2));
    p.setBrush(QColor(0xf6, 0xdc, 0xa8));
    p.drawRect(QRectF(14, 30, 36, 24));
    p.drawLine(QPointF(14, 38), QPointF(50, 38));
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(32, 8), QPointF(32, 26));
    p.drawPolyline(QPolygonF({QPointF(24, 19), QPointF(32, 27), QPointF(40, 19)}));
    return canvas.Take();
}

// The robot (the agent picker's button, and robots.txt in the remote tree): a small head with an
// antenna.
QPixmap DrawRobot() {
    Canvas canvas(16, 16);
    QPainter& p = canvas.Painter();
    p.setPen(QPen(kNavy, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 1.5), QPointF(8, 4));
    p.setBrush(QColor(0xc8, 0xd2, 0xdc));
    p.drawRoundedRect(QRectF(2.5, 4, 11, 9), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(5.8, 7.8), 1.3, 1.3);
    p.drawEllipse(QPointF(10.2, 7.8), 1.3, 1.3);
    p.setBrush(kNavy);
    p.drawRect(QRectF(5.5, 10.5, 5, 1));
    return canvas.Take();
}

// A folder of the remote tree.
QPixmap DrawFolder() {
    Canvas canvas(16, 16);
    QPainter& p = canvas.Painter();
    p.setPen(QPen(QColor(0x9a, 0x6b, 0x12), 0.8));
    p.setBrush(QColor(0xf2, 0xc2, 0x4b));
    QPainterPath folder;
    folder.moveTo(1, 3.5);
    folder.lineTo(6, 3.5);
    folder.lineTo(7.5, 5);
    folder.lineTo(15, 5);
    folder.lineTo(15, 13.5);
    folder.lineTo(1, 13.5);
    folder.closeSubpath();
    p.drawPath(folder);
    return canvas.Take();
}

// A sheet with lines; mark adds a coloured band with a few letters (HTM, EX) or tints it.
QPixmap DrawDocument(const QColor& tint, const char* mark) {
    Canvas canvas(16, 16);
    QPainter& p = canvas.Painter();
    p.setPen(QPen(QColor(0x50, 0x60, 0x70), 0.8));
    p.setBrush(tint);
    p.drawRect(QRectF(2.5, 1, 11, 14));
    p.setPen(QPen(QColor(0x70, 0x80, 0x90), 0.8));
    for (double y : {4.0, 6.5, 9.0, 11.5}) p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
    if (mark && *mark) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(1, 8, 14, 6));
        QFont font;
        font.setPixelSize(5);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(1, 8, 14, 6), Qt::AlignCenter, QString::fromLatin1(mark));
    }
    return canvas.Take();
}

// A notepad: a yellow pad with a spiral at the top.
QPixmap DrawNotepad() {
    Canvas canvas(16, 16);
    QPainter& p = canvas.Painter();
    p.setPen(QPen(QColor(0x80, 0x70, 0x20), 0.8));
    p.setBrush(QColor(0xff, 0xf3, 0x9a));
    p.drawRect(QRectF(2.5, 2.5, 11, 12.5));
    p.setPen(QPen(kNavy, 1));
    for (double x : {4.5, 7.0, 9.5, 12.0}) p.drawLine(QPointF(x, 1), QPointF(x, 4));
    p.setPen(QPen(QColor(0x9a, 0x9a, 0x9a), 0.7));
    for (double y : {7.0, 9.5, 12.0}) p.drawLine(QPointF(4, y), QPointF(12, y));
    return canvas.Take();
}

// A word-processor document: a sheet with a blue "W" band.
QPixmap DrawWord() {
    return DrawDocument(Qt::white, "W");
}

// A program window: a title bar and the letters EX.
QPixmap DrawProgram() {
    Canvas canvas(16, 16);
    QPainter& p = canvas.Painter();
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1, 2, 14, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(kNavy);
    p.drawRect(QRectF(1, 2, 14, 3));
    QFont font;
    font.setPixelSize(6);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kNavy);
    p.drawText(QRectF(1, 6, 14, 8), Qt::AlignCenter, QStringLiteral("EX"));
    return canvas.Take();
}

// Add Relative Path: a folder with a red "no entry" badge and a green plus.
QPixmap DrawAddPath(int size) {
    Canvas canvas(size);
    QPainter& p = canvas.Painter();
    p.setPen(QPen(QColor(0x9a, 0x6b, 0x12), 2));
    p.setBrush(QColor(0xf2, 0xc2, 0x4b));
    QPainterPath folder;
    folder.moveTo(6, 16);
    folder.lineTo(24, 16);
    folder.lineTo(29, 22);
    folder.lineTo(54, 22);
    folder.lineTo(54, 50);
    folder.lineTo(6, 50);
    folder.closeSubpath();
    p.drawPath(folder);
    DrawBadge(p, QPointF(22, 37), 10, kRed, false);
    DrawBadge(p, QPointF(48, 48), 12, kGreen, true);
    return canvas.Take();
}

// Advanced Add: a sheet with several path lines and a green plus.
QPixmap DrawAdvancedAdd(int size) {
    Canvas canvas(size);
    QPainter& p = canvas.Painter();
    p.setPen(QPen(QColor(0x50, 0x60, 0x70), 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(8, 4, 38, 52), 3, 3);
    p.setPen(QPen(kBlue, 3, Qt::SolidLine, Qt::RoundCap));
    for (int y : {14, 22, 30, 38}) {
        p.drawLine(QPointF(14, y), QPointF(16, y));
        p.drawLine(QPointF(20, y), QPointF(y % 16 == 14 ? 40 : 34, y));
    }
    DrawBadge(p, QPointF(48, 48), 12, kGreen, true);
    return canvas.Take();
}

// No connection: a red exclamation mark.
QPixmap DrawNoConnection() {
    Canvas canvas(16, 16);
    QPainter& p = canvas.Painter();
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(6.75, 3, 2.5, 7), 1, 1);
    p.drawEllipse(QPointF(8, 12.3), 1.4, 1.4);
    return canvas.Take();
}

// The document root: a globe on a folder, where the web server's files start.
QPixmap DrawDocumentRoot(int size) {
    Canvas canvas(size);
    QPainter& p = canvas.Painter();
    p.setPen(QPen(QColor(0x9a, 0x6b, 0x12), 2));
    p.setBrush(QColor(0xf2, 0xc2, 0x4b));
    QPainterPath folder;
    folder.moveTo(4, 18);
    folder.lineTo(22, 18);
    folder.lineTo(27, 24);
    folder.lineTo(58, 24);
    folder.lineTo(58, 56);
    folder.lineTo(4, 56);
    folder.closeSubpath();
    p.drawPath(folder);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(kBlue);
    const QPointF centre(40, 38);
    p.drawEllipse(centre, 15, 15);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 6, 15);
    p.drawLine(centre - QPointF(15, 0), centre + QPointF(15, 0));
    return canvas.Take();
}

// Security: a padlock, closed or (its shackle lifted and swung aside) open.
QPixmap DrawPadlock(int size, bool open) {
    Canvas canvas(size);
    QPainter& p = canvas.Painter();
    p.setPen(QPen(QColor(0x60, 0x60, 0x68), 6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (open) {
        // Lifted out of the body on the right.
        p.drawArc(QRectF(18, 4, 28, 28), 0, 180 * 16);
        p.drawLine(QPointF(18, 18), QPointF(18, 30));
        p.drawLine(QPointF(46, 18), QPointF(46, 20));
    } else {
        p.drawArc(QRectF(18, 6, 28, 36), 0, 180 * 16);
        p.drawLine(QPointF(18, 24), QPointF(18, 30));
        p.drawLine(QPointF(46, 24), QPointF(46, 30));
    }
    p.setPen(QPen(QColor(0x8a, 0x6a, 0x10), 2));
    p.setBrush(QColor(0xf0, 0xc0, 0x30));
    p.drawRoundedRect(QRectF(10, 28, 44, 30), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x30, 0x08));
    p.drawEllipse(QPointF(32, 40), 4, 4);
    p.drawRect(QRectF(30.5, 40, 3, 10));
    return canvas.Take();
}

// A warning: a yellow triangle with an exclamation mark.
void DrawWarningTriangle(QPainter& p, const QRectF& box) {
    const double w = box.width();
    const double h = box.height();
    p.setPen(QPen(QColor(0x80, 0x50, 0x00), w / 13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xff, 0xc8, 0x20));
    p.drawPolygon(
        QPolygonF({box.topLeft() + QPointF(w / 2, 0), box.bottomRight(), box.bottomLeft()}));
    p.setPen(QPen(QColor(0x40, 0x28, 0x00), w / 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(box.topLeft() + QPointF(w / 2, h * 0.3), box.topLeft() + QPointF(w / 2, h * 0.63));
    p.drawPoint(box.topLeft() + QPointF(w / 2, h * 0.83));
}

QPixmap DrawWarning(int size) {
    Canvas canvas(size);
    DrawWarningTriangle(canvas.Painter(), QRectF(4, 6, 56, 52));
    return canvas.Take();
}

// Upload Location: the document root's folder with a warning triangle.
QPixmap DrawUploadLocation(int size) {
    QPixmap pixmap = DrawDocumentRoot(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    DrawWarningTriangle(p, QRectF(1, 4, 26, 24));
    return pixmap;
}

}  // namespace

namespace {

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128};
constexpr int kIcons[] = {kIconVantor,         kIconQuennet,  kIconSetup,    kIconAddPath,
                          kIconAdvancedAdd,    kIconDocumentRoot, kIconSecurity,
                          kIconUploadLocation, kIconLockOpen, kIconWarning};

// One size of an icon; a null pixmap for an id that is not an icon.
QPixmap DrawIcon(int id, int size) {
    switch (id) {
        case kIconVantor:
            return DrawVantor(size);
        case kIconQuennet:
            return DrawQuennet(size);
        case kIconSetup:
            return DrawSetup(size);
        case kIconAddPath:
            return DrawAddPath(size);
        case kIconAdvancedAdd:
            return DrawAdvancedAdd(size);
        case kIconDocumentRoot:
            return DrawDocumentRoot(size);
        case kIconSecurity:
            return DrawPadlock(size, false);
        case kIconUploadLocation:
            return DrawUploadLocation(size);
        case kIconLockOpen:
            return DrawPadlock(size, true);
        case kIconWarning:
            return DrawWarning(size);
        default:
            return {};
    }
}

// An icon whose sizes are drawn when they are first asked for, not when the icon is made: a
// window or a hidden control that never shows its icon never draws it. A size asked for as it
// was drawn is drawn alone; anything else (another size, mode or scale) is answered by the icon
// of every size, as a QIcon of the drawn pixmaps answers it.
class CDrawnIconEngine final : public QIconEngine {
public:
    explicit CDrawnIconEngine(int id) : m_id(id) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (mode == QIcon::Normal && state == QIcon::Off && size.width() == size.height())
            if (const QPixmap* drawn = Drawn(size.width())) return *drawn;
        return Whole().pixmap(size, 1.0, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Whole().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Whole().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (int size : kIconSizes) sizes.append(QSize(size, size));
        return sizes;
    }
    QIconEngine* clone() const override { return new CDrawnIconEngine(m_id); }
    QString key() const override { return QStringLiteral("vantor-drawn"); }
    void virtual_hook(int id, void* data) override {
        if (id == QIconEngine::ScaledPixmapHook) {
            auto& argument = *static_cast<QIconEngine::ScaledPixmapArgument*>(data);
            if (argument.scale == 1.0) {
                argument.pixmap = pixmap(argument.size, argument.mode, argument.state);
                return;
            }
            argument.pixmap = Whole().pixmap(argument.size / argument.scale, argument.scale,
                                             argument.mode, argument.state);
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }

private:
    // The pixmap of one of the drawn sizes, drawn now if it is not yet; null for another size.
    const QPixmap* Drawn(int size) {
        const int* end = std::end(kIconSizes);
        const int* at = std::find(std::begin(kIconSizes), end, size);
        if (at == end) return nullptr;
        QPixmap& drawn = m_drawn[static_cast<size_t>(at - std::begin(kIconSizes))];
        if (drawn.isNull()) drawn = DrawIcon(m_id, size);
        return &drawn;
    }
    const QIcon& Whole() {
        if (m_whole.isNull())
            for (int size : kIconSizes) m_whole.addPixmap(*Drawn(size));
        return m_whole;
    }

    int m_id;
    std::array<QPixmap, std::size(kIconSizes)> m_drawn;
    QIcon m_whole;
};

}  // namespace

QIcon LoadIcon(int id) {
    if (std::find(std::begin(kIcons), std::end(kIcons), id) == std::end(kIcons)) return {};
    return QIcon(new CDrawnIconEngine(id));
}

QPixmap LoadBitmap(int id) {
    switch (id) {
        case kBitmapRobot:
            return DrawRobot();
        case kBitmapNoConnection:
            return DrawNoConnection();
        case kBitmapFolder:
            return DrawFolder();
        case kBitmapDocument:
            return DrawDocument(Qt::white, nullptr);
        case kBitmapNotepad:
            return DrawNotepad();
        case kBitmapHtml:
            return DrawDocument(Qt::white, "HTM");
        case kBitmapWord:
            return DrawWord();
        case kBitmapProgram:
            return DrawProgram();
        default:
            break;
    }
    return {};
}

}  // namespace ui
