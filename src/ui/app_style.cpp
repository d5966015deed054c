#include "ui/app_style.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <algorithm>

#include "ui/list_popup_style.h"

namespace ui {

namespace {

// A standard picture of a style, asked of the style when something first draws or measures it.
class CStandardIconLater final : public QIconEngine {
public:
    CStandardIconLater(QStyle* style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : m_style(style), m_which(which), m_direction(direction) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("vantor.standard-icon-later"); }
    QIconEngine* clone() const override { return new CStandardIconLater(*this); }

private:
    const QIcon& Icon() {
        if (!m_asked) {
            m_asked = true;
            if (m_style) {
                QStyleOption option;
                option.direction = m_direction;
                m_icon = m_style->standardIcon(m_which, &option);
            }
        }
        return m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    Qt::LayoutDirection m_direction;
    bool m_asked = false;
    QIcon m_icon;
};

// Fusion's group-box frame, a nine-patch picture, and the room it leaves above the frame's top
// line for the title.
const QString kGroupBoxFrame =
    QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
constexpr int kGroupBoxFrameCorner = 6;
constexpr int kGroupBoxTitleGap = 3;

// The colour of every pixel of the part of the image (of 32 bits a pixel), or none when they
// differ.
QColor UniformColor(const QImage& image, const QRect& part) {
    if (part.isEmpty()) return {};
    const QRgb first = reinterpret_cast<const QRgb*>(image.constScanLine(part.top()))[part.left()];
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y)) + part.left();
        if (std::any_of(row, row + part.width(), [&](QRgb pixel) { return pixel != first; }))
            return {};
    }
    return QColor::fromRgba(first);
}

// Fills in bands of a few rows: the raster engine hands a taller fill to worker threads, which
// costs more to start than the fill itself.
void FillInBands(QPainter* painter, const QRect& rect, const QColor& color) {
    constexpr int kBand = 64;
    if (color.alpha() == 0) return;
    for (int y = rect.top(); y <= rect.bottom(); y += kBand)
        painter->fillRect(
            QRect(rect.left(), y, rect.width(), std::min(kBand, rect.bottom() - y + 1)), color);
}

}  // namespace

// A nine-patch picture. When its whole inside is of one colour, stretching it gives that colour
// again: the inside is then filled, not scaled from the picture pixel by pixel. The edges are
// scaled as the toolkit scales them, which blends neighbouring pixels at some sizes.
struct CAppStyle::FramePicture {
    explicit FramePicture(const QImage& read, int corner)
        : picture(QPixmap::fromImage(read)), corner(corner) {
        const QImage image = read.convertToFormat(QImage::Format_ARGB32);
        inside = UniformColor(
            image, image.rect().marginsRemoved(QMargins(corner, corner, corner, corner)));
    }

    void Draw(QPainter* painter, const QRect& frame) const {
        const QMargins margins(corner, corner, corner, corner);
        const QRect inner = frame.marginsRemoved(margins);
        if (!inside.isValid() || !inner.isValid()) {
            qDrawBorderPixmap(painter, frame, margins, picture);
            return;
        }
        painter->save();
        painter->setClipRegion(QRegion(frame).subtracted(inner), Qt::IntersectClip);
        qDrawBorderPixmap(painter, frame, margins, picture);
        painter->restore();
        FillInBands(painter, inner, inside);
    }

    QPixmap picture;
    int corner;
    QColor inside;
};

CAppStyle::~CAppStyle() = default;

CAppStyle::CAppStyle(QStyle* style)
    : QProxyStyle(style), m_fusion(style->name().compare(u"fusion", Qt::CaseInsensitive) == 0) {}

int CAppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    if (hint == SH_ComboBox_Popup) {
        const auto* list = dynamic_cast<const CListComboBox*>(widget);
        if (list && !list->isEditable()) return 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon CAppStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                              const QWidget* widget) const {
    if (which == SP_ToolBarHorizontalExtensionButton ||
        which == SP_ToolBarVerticalExtensionButton) {
        const Qt::LayoutDirection direction = option   ? option->direction
                                              : widget ? widget->layoutDirection()
                                                       : QGuiApplication::layoutDirection();
        return QIcon(new CStandardIconLater(baseStyle(), which, direction));
    }
    return QProxyStyle::standardIcon(which, option, widget);
}

void CAppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameGroupBox && m_fusion) {
        if (!m_groupBoxFrame) {
            // Named as what it is, the picture is read by the built-in reader alone.
            QImageReader reader(kGroupBoxFrame, "png");
            reader.setAutoDetectImageFormat(false);
            m_groupBoxFrame = std::make_unique<FramePicture>(reader.read(), kGroupBoxFrameCorner);
        }
        if (!m_groupBoxFrame->picture.isNull()) {
            // A box with neither title nor check box leaves no room for them.
            const auto* box = qobject_cast<const QGroupBox*>(widget);
            const int top = box && !box->isCheckable() && box->title().isEmpty()
                                ? kGroupBoxTitleGap
                                : std::max(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight),
                                           option->fontMetrics.height()) +
                                      kGroupBoxTitleGap;
            m_groupBoxFrame->Draw(painter, option->rect.adjusted(0, top, 0, 0));
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void UseAppStyle() {
    QStyle* current = QApplication::style();
    if (dynamic_cast<CAppStyle*>(current)) return;
    QApplication::setStyle(new CAppStyle(current));
}

}  // namespace ui
