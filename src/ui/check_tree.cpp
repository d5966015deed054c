/*
 * Builds a tree widget of checkable group rows with choice rows under them, and gives assistive
 * tools one interface per cell. The constructor installs the factory that makes
 * CCheckTreeAccessible the tree's interface; that interface calls back into IndexAtVisualRow,
 * VisualRowCount and AccessibleCell to find its children. AccessibleCell creates cell interfaces
 * only when they are first asked for, registers them with Qt, and keeps their ids in m_cells and
 * m_headerCells. DropAccessibleCells deletes row cells whose rows have gone, and deletes every
 * cell when the tree is destroyed. OnItemChanged turns a check change in column 0 into an
 * accessibility state-change event for that cell.
 */
#include "ui/check_tree.h"

#include <QHeaderView>

#include "ui/check_tree_accessible.h"
#include "ui/check_tree_cell_accessible.h"

namespace ui {

CCheckTree::CCheckTree(QWidget* parent) : QTreeWidget(parent) {
    // The factory must be in place before Qt first asks for this widget's interface;
    // InstallFactory does its work once, so every later tree's call costs nothing.
    CCheckTreeAccessible::InstallFactory();
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setStretchLastSection(true);
    connect(this, &QTreeWidget::itemChanged, this, &CCheckTree::OnItemChanged);
    // Interfaces of rows that go would name cells that are no longer there.
    connect(model(), &QAbstractItemModel::rowsRemoved, this,
            [this] { DropAccessibleCells(false); });
    // A reset makes every persistent index invalid, so every cached row cell is deleted here;
    // header cells stay, since DropAccessibleCells(false) spares them.
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { DropAccessibleCells(false); });
}

CCheckTree::~CCheckTree() {
    // The base class removes the rows after this class is gone: nothing of it may hear of that.
    disconnect(model(), nullptr, this, nullptr);
    // Only connections from this object to its own slots are cut, so OnItemChanged cannot run on a
    // half-destroyed tree while the base class deletes its items.
    disconnect(this, nullptr, this, nullptr);
    // With all set, header cells go too: they are kept as long as the tree and nothing else
    // deletes them.
    DropAccessibleCells(true);
}

QTreeWidgetItem* CCheckTree::AddGroup(const QString& text) {
    auto* group = new QTreeWidgetItem(this, QStringList{text});
    // ItemIsAutoTristate makes Qt derive the group's state from its choices (all checked gives
    // Checked, some gives PartiallyChecked) and pass a check on the group down to every choice.
    group->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                    Qt::ItemIsAutoTristate);
    // Setting a state is what gives the row a check box; Qt then keeps it in step with the choices
    // added below it.
    group->setCheckState(0, Qt::Unchecked);
    QFont bold = font();
    bold.setBold(true);
    group->setFont(0, bold);
    // The group's text spans every column instead of being cut off at the width of column 0.
    group->setFirstColumnSpanned(true);
    group->setExpanded(true);
    return group;
}

QTreeWidgetItem* CCheckTree::AddChoice(QTreeWidgetItem* group, const QStringList& columns,
                                       const QString& name, bool checked) {
    auto* item = new QTreeWidgetItem(group, columns);
    // ItemNeverHasChildren together with ItemIsUserCheckable is what IsChoice tests, and group
    // rows lack the first flag, so the flags alone tell a choice from a group.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                   Qt::ItemNeverHasChildren);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    // CCheckTreeCellAccessible::text reads this role for the name and falls back to the display
    // text when it is empty.
    item->setData(0, Qt::AccessibleTextRole, name);
    return item;
}

bool CCheckTree::IsChoice(const QTreeWidgetItem* item) {
    return item && (item->flags() & Qt::ItemIsUserCheckable) &&
           (item->flags() & Qt::ItemNeverHasChildren);
}

std::vector<QTreeWidgetItem*> CCheckTree::Choices() const {
    std::vector<QTreeWidgetItem*> choices;
    // The iterator visits items depth first in tree order, children of collapsed groups included;
    // const_cast is needed only because the iterator takes a non-const tree.
    for (QTreeWidgetItemIterator it(const_cast<CCheckTree*>(this)); *it; ++it)
        if (IsChoice(*it)) choices.push_back(*it);
    return choices;
}

void CCheckTree::CheckAll(bool checked) {
    // Only choices are set; each group follows through auto-tristate, and each change emits
    // itemChanged, so assistive tools get one event per choice.
    for (QTreeWidgetItem* item : Choices())
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// Walks indexBelow from the first top-level row, so choices of collapsed groups are skipped, as
// the view skips them; a row past the end yields the invalid index the walk reaches.
QModelIndex CCheckTree::IndexAtVisualRow(int row) const {
    if (row < 0) return {};
    QModelIndex index = model()->index(0, 0);
    for (int i = 0; i < row && index.isValid(); ++i) index = indexBelow(index);
    return index;
}

// Counts the same walk: two expanded groups of three choices give 8 rows, and collapsing one of
// them gives 5.
int CCheckTree::VisualRowCount() const {
    int count = 0;
    for (QModelIndex index = model()->index(0, 0); index.isValid(); index = indexBelow(index))
        ++count;
    return count;
}

QAccessibleInterface* CCheckTree::AccessibleCell(const QModelIndex& index, int headerColumn) {
    // A non-negative header column picks a header cell, and the index is then ignored.
    if (headerColumn >= 0) {
        if (headerColumn >= columnCount()) return nullptr;
        // The list grows when columns are added, and 0 marks a header cell not yet made.
        if (m_headerCells.size() < static_cast<size_t>(columnCount()))
            m_headerCells.resize(static_cast<size_t>(columnCount()), 0);
        QAccessible::Id& id = m_headerCells[static_cast<size_t>(headerColumn)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new CCheckTreeCellAccessible(this, {}, headerColumn));
        return QAccessible::accessibleInterface(id);
    }
    if (!index.isValid()) return nullptr;
    // A linear search; a persistent index compares equal to the plain index of the same cell.
    for (const auto& [cell, id] : m_cells)
        if (cell == index) return QAccessible::accessibleInterface(id);
    // Registered, so that the interface lives in Qt's cache and has one id for every tool.
    const QAccessible::Id id =
        QAccessible::registerAccessibleInterface(new CCheckTreeCellAccessible(this, index));
    m_cells.emplace_back(index, id);
    return QAccessible::accessibleInterface(id);
}

// With all false, only cells whose persistent index has become invalid (row removed or model
// reset) are deleted; with all true, every row cell is deleted as well.
void CCheckTree::DropAccessibleCells(bool all) {
    std::erase_if(m_cells, [all](const auto& cell) {
        if (!all && cell.first.isValid()) return false;
        QAccessible::deleteAccessibleInterface(cell.second);
        return true;
    });
    if (!all) return;
    // Header ids still 0 were never registered and are skipped.
    for (const QAccessible::Id id : m_headerCells)
        if (id) QAccessible::deleteAccessibleInterface(id);
    m_headerCells.clear();
}

void CCheckTree::OnItemChanged(QTreeWidgetItem* item, int column) {
    // While no assistive tool listens, no cell interface is created just to report a change; only
    // column 0 holds a check box.
    if (!QAccessible::isActive() || column != 0 || !(item->flags() & Qt::ItemIsUserCheckable))
        return;
    QAccessibleInterface* cell = AccessibleCell(indexFromItem(item, 0));
    if (!cell) return;
    // Only the checked flag is marked as changed; the tool reads the new state from the cell's
    // state().
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(cell, changed);
    QAccessible::updateAccessibility(&event);
}

}  // namespace ui
