#include "ui/list_popup_style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>

namespace ui {

CListPopupStyle::CListPopupStyle() : QProxyStyle(QApplication::style()->name()) {}

int CListPopupStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void WidenPopupFor(QComboBox* combo, const QString& text) {
    QAbstractItemView* view = combo->view();
    // The entry's text, the margins of an entry, the frame and the scroll bar beside the list.
    const int needed = view->fontMetrics().horizontalAdvance(text) +
                       2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) +
                       2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width() +
                       view->fontMetrics().averageCharWidth() * 2;
    if (needed > view->minimumWidth()) view->setMinimumWidth(needed);
}

void ResetPopupWidth(QComboBox* combo) {
    combo->view()->setMinimumWidth(0);
}

}  // namespace ui
