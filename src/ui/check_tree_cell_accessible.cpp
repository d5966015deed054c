/*
 * Describes one cell of a CCheckTree to assistive tools: a header cell when headerColumn is 0 or
 * more, otherwise the row cell named by a persistent index. The tree is held through a QPointer
 * and the cell through a QPersistentModelIndex, so when either goes the interface becomes invalid
 * rather than left pointing at freed memory. CCheckTree then deletes invalid cells. Text, role and
 * state are read from the model each time they are asked for. The actions write the check state
 * through the model or expand and collapse the row in the view.
 */
#include "ui/check_tree_cell_accessible.h"

#include <QHeaderView>
#include <QWidget>
#include <QWindow>

#include "ui/check_tree.h"

namespace ui {

CCheckTreeCellAccessible::CCheckTreeCellAccessible(CCheckTree* tree, const QModelIndex& index,
                                                   int headerColumn)
    : m_tree(tree), m_index(index), m_headerColumn(headerColumn) {}

bool CCheckTreeCellAccessible::isValid() const {
    if (!m_tree) return false;
    // A header cell stays valid while its column exists; a row cell stays valid while its row
    // does.
    return m_headerColumn >= 0 ? m_headerColumn < m_tree->columnCount() : m_index.isValid();
}

bool CCheckTreeCellAccessible::IsCheckBox() const {
    // Both choices and group rows carry ItemIsUserCheckable, so either one's column 0 counts as a
    // check box; other columns never do.
    return m_headerColumn < 0 && m_index.isValid() && m_index.column() == 0 &&
           (m_index.flags() & Qt::ItemIsUserCheckable);
}

QWindow* CCheckTreeCellAccessible::window() const {
    if (!m_tree) return nullptr;
    // The handle belongs to the tree's top-level window.
    return m_tree->window()->windowHandle();
}

QAccessibleInterface* CCheckTreeCellAccessible::parent() const {
    // The tree's own interface, which the installed factory makes a CCheckTreeAccessible.
    return m_tree ? QAccessible::queryAccessibleInterface(m_tree.data()) : nullptr;
}

QString CCheckTreeCellAccessible::text(QAccessible::Text t) const {
    if (!isValid()) return {};
    if (m_headerColumn >= 0)
        return t == QAccessible::Name ? m_tree->headerItem()->text(m_headerColumn) : QString();
    switch (t) {
        case QAccessible::Name: {
            const QString name = m_index.data(Qt::AccessibleTextRole).toString();
            // Choices carry an accessible name set by AddChoice; group rows have none and fall
            // back to their display text.
            return name.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : name;
        }
        case QAccessible::Description: {
            const QString description = m_index.data(Qt::AccessibleDescriptionRole).toString();
            return description.isEmpty() ? m_index.data(Qt::ToolTipRole).toString() : description;
        }
        case QAccessible::Value:
            if (!IsCheckBox()) return {};
            // Reads the state as an int and compares it with Qt::CheckState values; only group
            // rows can be PartiallyChecked.
            switch (m_index.data(Qt::CheckStateRole).toInt()) {
                case Qt::Checked:
                    return QStringLiteral("checked");
                case Qt::PartiallyChecked:
                    return QStringLiteral("partly checked");
                default:
                    return QStringLiteral("not checked");
            }
        default:
            return {};
    }
}

QRect CCheckTreeCellAccessible::rect() const {
    if (!isValid()) return {};
    if (m_headerColumn >= 0) {
        QHeaderView* header = m_tree->header();
        // The section's position in the header's viewport is mapped to the screen, and the cell
        // spans the header's full height.
        const QPoint at =
            header->mapToGlobal(QPoint(header->sectionViewportPosition(m_headerColumn), 0));
        return {at, QSize(header->sectionSize(m_headerColumn), header->height())};
    }
    // visualRect is in viewport coordinates and rect() must be in screen coordinates; the rect is
    // empty for a row inside a collapsed group.
    const QRect visual = m_tree->visualRect(m_index);
    return {m_tree->viewport()->mapToGlobal(visual.topLeft()), visual.size()};
}

QAccessible::Role CCheckTreeCellAccessible::role() const {
    if (m_headerColumn >= 0) return QAccessible::ColumnHeader;
    if (IsCheckBox()) return QAccessible::CheckBox;
    // Columns other than 0 of a row are plain cells; column 0 of a row without a check box is a
    // tree item.
    return m_index.column() == 0 ? QAccessible::TreeItem : QAccessible::Cell;
}

QAccessible::State CCheckTreeCellAccessible::state() const {
    QAccessible::State st;
    if (!isValid()) {
        st.invalid = true;
        return st;
    }
    if (m_headerColumn >= 0) {
        st.invisible = m_tree->header()->isHidden();
        return st;
    }
    if (!m_tree->isVisible()) st.invisible = true;
    const QRect visual = m_tree->visualRect(m_index);
    // A row under a collapsed group has an empty rect, and a scrolled-away row lies outside the
    // viewport; both count as offscreen.
    if (visual.isEmpty() || !m_tree->viewport()->rect().intersects(visual)) st.offscreen = true;
    // Only column 0 takes focus and selection; other columns report visibility alone.
    if (m_index.column() != 0) return st;
    st.focusable = true;
    st.selectable = true;
    st.selected = m_tree->selectionModel()->isSelected(m_index);
    st.focused = m_tree->hasFocus() && m_tree->currentIndex() == QModelIndex(m_index);
    if (IsCheckBox()) {
        st.checkable = true;
        const int check = m_index.data(Qt::CheckStateRole).toInt();
        st.checked = check == Qt::Checked;
        st.checkStateMixed = check == Qt::PartiallyChecked;
    }
    // Only group rows have children, so only they report an expanded or collapsed state.
    if (m_tree->model()->hasChildren(m_index)) {
        st.expandable = true;
        st.expanded = m_tree->isExpanded(m_index);
        st.collapsed = !st.expanded;
    }
    return st;
}

void* CCheckTreeCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Only the action interface is offered; every other interface type yields null.
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList CCheckTreeCellAccessible::actionNames() const {
    QStringList names;
    if (IsCheckBox()) names << toggleAction();
    // A row with children offers one expansion action: decrease when it is open, increase when it
    // is closed.
    if (isValid() && m_headerColumn < 0 && m_index.column() == 0 &&
        m_tree->model()->hasChildren(m_index))
        names << (m_tree->isExpanded(m_index) ? decreaseAction() : increaseAction());
    return names;
}

void CCheckTreeCellAccessible::doAction(const QString& actionName) {
    if (!isValid() || m_headerColumn >= 0) return;
    if (IsCheckBox() && (actionName == toggleAction() || actionName == pressAction())) {
        // A partly checked group becomes checked, as a click on its box makes it.
        const bool checked = m_index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        m_tree->model()->setData(m_index, checked ? Qt::Unchecked : Qt::Checked,
                                 Qt::CheckStateRole);
    } else if (actionName == increaseAction() || actionName == decreaseAction()) {
        // Increase expands and decrease collapses, whichever row the cell belongs to.
        m_tree->setExpanded(m_index, actionName == increaseAction());
    }
}

QStringList CCheckTreeCellAccessible::keyBindingsForAction(const QString& actionName) const {
    // Space is the only binding reported, and only for the toggle action of a check box.
    if (IsCheckBox() && actionName == toggleAction()) return {QStringLiteral("Space")};
    return {};
}

}  // namespace ui
