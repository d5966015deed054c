/*
 * Provides a flat list model and a combo box built on it. CListEntries keeps each row's display
 * and user roles in their own fields and every other role in a map. setData reports a change only
 * when the value really differs. The combo box installs the model as its own child and connects
 * every change signal, as well as font and style changes, to EntriesChanged. Before opening,
 * showPopup widens the list view to PopupWidthNeeded. That width is cached in m_widthNeeded while
 * it is zero or more.
 */
#include "ui/list_popup_style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <algorithm>

namespace ui {

// Appends the entries as one insertion, so views receive a single rowsInserted. An empty vector
// returns before beginInsertRows, because a last row below the first would be an invalid range.
// Each text becomes the display role and each data value the user role.
void CListEntries::Append(std::vector<Entry> entries) {
    if (entries.empty()) return;
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(entries.size()) - 1);
    m_rows.reserve(m_rows.size() + entries.size());
    for (Entry& entry : entries)
        m_rows.push_back({QVariant(std::move(entry.text)), std::move(entry.data), {}});
    endInsertRows();
}

int CListEntries::rowCount(const QModelIndex& parent) const {
    // The list is flat: any valid parent has zero children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant CListEntries::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows[static_cast<size_t>(index.row())];
    // After Stored maps the role, display and user come from their fields. Every other role comes
    // from the map, and an absent role gives an invalid QVariant.
    switch (Stored(role)) {
        case Qt::DisplayRole: return row.display;
        case Qt::UserRole: return row.user;
        default: return row.other.value(role);
    }
}

bool CListEntries::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    Row& row = m_rows[static_cast<size_t>(index.row())];
    role = Stored(role);
    QVariant* slot = role == Qt::DisplayRole ? &row.display
                     : role == Qt::UserRole  ? &row.user
                                             : nullptr;
    // The old value is read from the same place the new one will be written.
    const QVariant old = slot ? *slot : row.other.value(role);
    // As an item takes it: the same value of the same type changes nothing.
    if (old.isValid() == value.isValid() &&
        (!value.isValid() || (old.metaType() == value.metaType() && old == value)))
        return true;
    // For a mapped role, an invalid value removes the entry, so itemData stops listing it. The
    // fixed fields simply hold the invalid value.
    if (slot) *slot = value;
    else if (value.isValid()) row.other.insert(role, value);
    else row.other.remove(role);
    // A display change also announces EditRole, so views that read the text under EditRole refresh
    // too.
    emit dataChanged(index, index,
                     role == Qt::DisplayRole ? QList<int>{Qt::DisplayRole, Qt::EditRole}
                                             : QList<int>{role});
    return true;
}

// The display and user roles are laid over the map only when valid, matching what setData keeps.
QMap<int, QVariant> CListEntries::itemData(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows[static_cast<size_t>(index.row())];
    QMap<int, QVariant> roles = row.other;
    if (row.display.isValid()) roles.insert(Qt::DisplayRole, row.display);
    if (row.user.isValid()) roles.insert(Qt::UserRole, row.user);
    return roles;
}

// Every index gets the same flags, including editing and dragging and dropping.
Qt::ItemFlags CListEntries::flags(const QModelIndex&) const {
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable |
           Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

bool CListEntries::insertRows(int row, int count, const QModelIndex& parent) {
    // Parents, counts below one and rows outside 0 to rowCount() are refused with false and no
    // signals. A row equal to rowCount() appends blank rows.
    if (parent.isValid() || count < 1 || row < 0 || row > rowCount()) return false;
    beginInsertRows(parent, row, row + count - 1);
    m_rows.insert(m_rows.begin() + row, static_cast<size_t>(count), Row{});
    endInsertRows();
    return true;
}

bool CListEntries::removeRows(int row, int count, const QModelIndex& parent) {
    // row + count must not pass the end. For example, with 3 rows, removeRows(2, 2) fails.
    if (parent.isValid() || count < 1 || row < 0 || row + count > rowCount()) return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
    return true;
}

CListComboBox::CListComboBox(QWidget* parent) : QComboBox(parent) {
    setModel(new CListEntries(this));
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
    // A negative cached value means the width has not been measured yet.
    if (m_widthNeeded >= 0) return m_widthNeeded;
    QAbstractItemView* entries = view();
    const QFontMetrics metrics = entries->fontMetrics();
    int widest = 0;
    // Text is measured with the list view's font metrics, because the popup draws entries with the
    // view.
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
    // This is only a minimum, so the popup can still be wider than the entries need.
    view()->setMinimumWidth(PopupWidthNeeded());
    QComboBox::showPopup();
}

}  // namespace ui
