#pragma once

#include <QProxyStyle>
#include <memory>

namespace ui {

// The style of this suite's windows: the one the application would use anyway (the desktop's,
// or the one the user chose), with these changes:
// - the drop-down of a dialog's list (a CListComboBox that cannot be edited) drops down under
//   the box, as many entries high as the box allows, instead of as a menu as tall as the screen;
// - the arrow that a menu bar or tool bar shows when its entries do not fit is read from its
//   file when it is first drawn, not when the bar is made: most windows never show it;
// - Fusion's group-box frame is drawn from the same picture, read as the PNG it is (the style
//   itself reads it by asking every installed image plugin, which loads them all), and its
//   inside, of one colour, is filled rather than scaled.
class CAppStyle final : public QProxyStyle {
public:
    // Wraps the style, which it owns from then on.
    explicit CAppStyle(QStyle* style);
    ~CAppStyle() override;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    bool m_fusion = false;
    struct FramePicture;
    mutable std::unique_ptr<FramePicture> m_groupBoxFrame;
};

// Makes CAppStyle the application's style, around the style it has. Every dialog asks for it
// when it is made; once it is in place, asking again does nothing.
void UseAppStyle();

}  // namespace ui
