/*
 * Gives CCheckTree an accessible interface of its own. A factory returns CCheckTreeAccessible for
 * widgets of exactly that class. That interface numbers its children as one row of header cells
 * and then the cells of each shown row, column by column. Every child comes from the tree's
 * AccessibleCell cache, so the same cell always yields the same interface.
 */
#include "ui/check_tree_accessible.h"

#include "ui/check_tree.h"

namespace ui {

namespace {

QAccessibleInterface* CheckTreeFactory(const QString& className, QObject* object) {
    auto* tree = qobject_cast<CCheckTree*>(object);
    // The class name is checked as well as the cast, so the factory answers only for widgets whose
    // own class is CCheckTree.
    if (!tree || className != QLatin1String(CCheckTree::staticMetaObject.className()))
        return nullptr;
    return new CCheckTreeAccessible(tree);
}

}  // namespace

CCheckTreeAccessible::CCheckTreeAccessible(CCheckTree* tree)
    : QAccessibleWidget(tree, QAccessible::Tree) {}

void CCheckTreeAccessible::InstallFactory() {
    // A function-local static is initialised once, so the factory is installed once even though
    // every tree's constructor calls this.
    static const bool installed = [] {
        QAccessible::installFactory(&CheckTreeFactory);
        return true;
    }();
    (void)installed;
}

CCheckTree* CCheckTreeAccessible::Tree() const {
    return qobject_cast<CCheckTree*>(object());
}

int CCheckTreeAccessible::childCount() const {
    CCheckTree* tree = Tree();
    if (!tree) return 0;
    // The +1 is the header row: 3 shown rows and 2 columns give (3 + 1) * 2 = 8 children.
    return (tree->VisualRowCount() + 1) * tree->columnCount();
}

QAccessibleInterface* CCheckTreeAccessible::child(int index) const {
    CCheckTree* tree = Tree();
    if (!tree || index < 0) return nullptr;
    const int columns = tree->columnCount();
    if (columns <= 0) return nullptr;
    if (index < columns) return tree->AccessibleCell({}, index);
    // With 2 columns, child 5 lies in row 5 / 2 - 1 = 1 (the second shown row) and column 5 % 2 =
    // 1.
    const QModelIndex row = tree->IndexAtVisualRow(index / columns - 1);
    if (!row.isValid()) return nullptr;
    return tree->AccessibleCell(row.siblingAtColumn(index % columns));
}

int CCheckTreeAccessible::indexOfChild(const QAccessibleInterface* child) const {
    CCheckTree* tree = Tree();
    if (!tree || !child) return -1;
    // Interfaces are made once per cell, so the child is found among them by identity.
    for (int i = 0, count = childCount(); i < count; ++i)
        if (this->child(i) == child) return i;
    return -1;
}

QAccessibleInterface* CCheckTreeAccessible::childAt(int x, int y) const {
    CCheckTree* tree = Tree();
    if (!tree) return nullptr;
    // Qt passes screen coordinates, while indexAt wants viewport ones; a point on the header finds
    // no index and yields no child.
    const QPoint inViewport = tree->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = tree->indexAt(inViewport);
    return index.isValid() ? tree->AccessibleCell(index) : nullptr;
}

QAccessibleInterface* CCheckTreeAccessible::focusChild() const {
    CCheckTree* tree = Tree();
    // A tree without focus or without a current item reports no focused child.
    if (!tree || !tree->hasFocus() || !tree->currentIndex().isValid()) return nullptr;
    return tree->AccessibleCell(tree->currentIndex());
}

}  // namespace ui
