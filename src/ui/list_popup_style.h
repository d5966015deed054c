#pragma once

#include <QComboBox>
#include <QProxyStyle>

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

// The combo box of the dialogs: its drop-down is wide enough for every entry's text whole (a
// list of names with their user agents in brackets must show them). The entries are measured
// when the drop-down opens, and again only after they changed: filling a list of hundreds of
// entries measures none of them.
class CListComboBox final : public QComboBox {
public:
    explicit CListComboBox(QWidget* parent = nullptr);

    void showPopup() override;

    // The width the drop-down needs for its widest entry, measured now if the entries changed.
    int PopupWidthNeeded();

protected:
    void changeEvent(QEvent* event) override;

private:
    void EntriesChanged() { m_widthNeeded = -1; }

    int m_widthNeeded = -1;
};

}  // namespace ui
