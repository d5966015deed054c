#include "ui/list_popup_style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <algorithm>

namespace ui {

CListPopupStyle::CListPopupStyle() : QProxyStyle(QApplication::style()->name()) {}

int CListPopupStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

CListComboBox::CListComboBox(QWidget* parent) : QComboBox(parent) {
    // Any change of the entries is measured again when the drop-down next opens.
    const QAbstractItemModel* entries = model();
    connect(entries, &QAbstractItemModel::rowsInserted, this, &CListComboBox::EntriesChanged);
    connect(entries, &QAbstractItemModel::rowsRemoved, this, &CListComboBox::EntriesChanged);
    connect(entries, &QAbstractItemModel::dataChanged, this, &CListComboBox::EntriesChanged);
    connect(entries, &QAbstractItemModel::modelReset, this, &CListComboBox::EntriesChanged);
    connect(entries, &QAbstractItemModel::layoutChanged, this, &CListComboBox::EntriesChanged);
}

void CListComboBox::changeEvent(QEvent* event) {
    // Another font or style measures the entries differently.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        EntriesChanged();
    QComboBox::changeEvent(event);
}

int CListComboBox::PopupWidthNeeded() {
    if (m_widthNeeded >= 0) return m_widthNeeded;
    QAbstractItemView* entries = view();
    const QFontMetrics metrics = entries->fontMetrics();
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    // The entry's text, the margins of an entry, the frame and the scroll bar beside the list.
    m_widthNeeded = count() == 0 ? 0
                                 : widest +
                                       2 * entries->style()->pixelMetric(
                                               QStyle::PM_FocusFrameHMargin) +
                                       2 * entries->frameWidth() +
                                       entries->verticalScrollBar()->sizeHint().width() +
                                       metrics.averageCharWidth() * 2;
    return m_widthNeeded;
}

void CListComboBox::showPopup() {
    view()->setMinimumWidth(PopupWidthNeeded());
    QComboBox::showPopup();
}

}  // namespace ui
