#include "ui/app_style.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QIconEngine>
#include <QImageReader>
#include <QPointer>
#include <QStyleOption>
#include <qdrawutil.h>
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

}  // namespace

CAppStyle::CAppStyle(QStyle* style)
    : QProxyStyle(style), m_fusion(style->name().compare(u"fusion", Qt::CaseInsensitive) == 0) {}

int CAppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    if (hint == SH_ComboBox_Popup && dynamic_cast<const CListComboBox*>(widget)) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon CAppStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                              const QWidget* widget) const {
    if (which == SP_ToolBarHorizontalExtensionButton ||
        which == SP_ToolBarVerticalExtensionButton) {
        const Qt::LayoutDirection direction =
            option ? option->direction
                   : widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
        return QIcon(new CStandardIconLater(baseStyle(), which, direction));
    }
    return QProxyStyle::standardIcon(which, option, widget);
}

void CAppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameGroupBox && m_fusion) {
        if (m_groupBoxFrame.isNull()) {
            // Named as what it is, the picture is read by the built-in reader alone.
            QImageReader reader(kGroupBoxFrame, "png");
            reader.setAutoDetectImageFormat(false);
            m_groupBoxFrame = QPixmap::fromImage(reader.read());
        }
        if (!m_groupBoxFrame.isNull()) {
            // A box with neither title nor check box leaves no room for them.
            const auto* box = qobject_cast<const QGroupBox*>(widget);
            const int top = box && !box->isCheckable() && box->title().isEmpty()
                                ? kGroupBoxTitleGap
                                : std::max(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight),
                                           option->fontMetrics.height()) +
                                      kGroupBoxTitleGap;
            const QMargins corners(kGroupBoxFrameCorner, kGroupBoxFrameCorner,
                                   kGroupBoxFrameCorner, kGroupBoxFrameCorner);
            qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), corners,
                              m_groupBoxFrame);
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
