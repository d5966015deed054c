#pragma once

#include <QProxyStyle>

class QComboBox;
class QString;

namespace ui {

// The style of drop-down lists: the desktop's, except that the list drops down under the box,
// as many entries high as the box allows, instead of as a menu as tall as the screen.
class CListPopupStyle final : public QProxyStyle {
public:
    // Draws with the style that the application uses.
    CListPopupStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

// Makes the drop-down of combo wide enough for the entry text (a list of names with their user
// agents in brackets must show them whole); resetting starts again from the box's own width.
void WidenPopupFor(QComboBox* combo, const QString& text);
void ResetPopupWidth(QComboBox* combo);

}  // namespace ui
