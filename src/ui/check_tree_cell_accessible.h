#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPersistentModelIndex>
#include <QPointer>

namespace ui {

class CCheckTree;

// What assistive tools see of one cell of a CCheckTree: a choice or a group row is a check box
// that their toggle action flips (a group's may be partly checked, and it expands and collapses),
// the operator's column a cell, a header cell a column header.
class CCheckTreeCellAccessible final : public QAccessibleInterface,
                                       public QAccessibleActionInterface {
public:
    // headerColumn: the column of a header cell (index invalid); -1 for a cell of a row.
    CCheckTreeCellAccessible(CCheckTree* tree, const QModelIndex& index, int headerColumn = -1);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    bool IsCheckBox() const;

    QPointer<CCheckTree> m_tree;
    QPersistentModelIndex m_index;
    int m_headerColumn;
};

}  // namespace ui
