#pragma once

#include <QAccessible>
#include <QPersistentModelIndex>
#include <QTreeWidget>
#include <utility>
#include <vector>

namespace ui {

// A tree of check boxes in groups: one row per choice, which Space or a click toggles, under
// group rows whose own check box checks or clears the whole group and shows whether all, some or
// none of it is checked. Assistive tools see every row as a check box with its own name, where a
// plain item view shows a tree item.
class CCheckTree final : public QTreeWidget {
    Q_OBJECT

public:
    explicit CCheckTree(QWidget* parent = nullptr);
    ~CCheckTree() override;

    // A group row at the end of the tree, expanded: its check state follows its choices.
    QTreeWidgetItem* AddGroup(const QString& text);
    // A choice in group: columns are its texts, name what assistive tools call it.
    QTreeWidgetItem* AddChoice(QTreeWidgetItem* group, const QStringList& columns,
                               const QString& name, bool checked);
    // A choice, not a group row.
    static bool IsChoice(const QTreeWidgetItem* item);
    // Every choice in tree order.
    std::vector<QTreeWidgetItem*> Choices() const;
    void CheckAll(bool checked);

    // The rows as the view shows them (expanded groups' choices included), top to bottom: what
    // Qt's accessibility of a tree counts, after one row of header cells.
    QModelIndex IndexAtVisualRow(int row) const;
    int VisualRowCount() const;

    // The accessible interface of a cell, made once and kept until its row goes; of a header
    // cell for an invalid index.
    QAccessibleInterface* AccessibleCell(const QModelIndex& index, int headerColumn = -1);

private:
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void DropAccessibleCells(bool all);

    // Cells that assistive tools have asked for; the index becomes invalid when its row goes.
    std::vector<std::pair<QPersistentModelIndex, QAccessible::Id>> m_cells;
    std::vector<QAccessible::Id> m_headerCells;
};

}  // namespace ui
