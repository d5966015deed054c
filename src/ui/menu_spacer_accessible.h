#pragma once

#include <QAccessibleObject>

class QAction;

namespace ui {

// What assistive tools see of a menu bar's spacer: a separator, not a menu item to choose.
class CMenuSpacerAccessible final : public QAccessibleObject {
public:
    explicit CMenuSpacerAccessible(QAction* action);

    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    QAction* Action() const;
};

// Marks an action as a spacer, so that assistive tools take it for a separator.
void MarkAsSpacer(QAction* action);
bool IsSpacer(const QAction* action);

}  // namespace ui
