#include "ui/icons.h"

#include <QPainter>
#include <QPainterPath>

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

// The picker button: a list with a small arrow.
QPixmap DrawPicker() {
    QPixmap pixmap(16, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.4));
    for (int y : {2, 6, 10}) p.drawLine(QPointF(1, y), QPointF(8, y));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawPolygon(QPolygonF({QPointF(10, 4), QPointF(16, 4), QPointF(13, 9)}));
    return pixmap;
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

}  // namespace

QIcon LoadIcon(int id) {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        if (id == kIconVantor) icon.addPixmap(DrawVantor(size));
        else if (id == kIconQuennet) icon.addPixmap(DrawQuennet(size));
        else if (id == kIconSetup) icon.addPixmap(DrawSetup(size));
        else if (id == kIconAddPath) icon.addPixmap(DrawAddPath(size));
        else if (id == kIconAdvancedAdd) icon.addPixmap(DrawAdvancedAdd(size));
    }
    return icon;
}

QPixmap LoadBitmap(int id) {
    if (id == kBitmapPicker) return DrawPicker();
    if (id == kBitmapNoConnection) return DrawNoConnection();
    return {};
}

}  // namespace ui
