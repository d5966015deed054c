#pragma once

#include <QAbstractListModel>
#include <QComboBox>
#include <QMap>
#include <QVariant>
#include <vector>

class QString;

namespace ui {

// The entries of a combo box, kept as QStandardItemModel keeps them (every role that was set, the
// edit role the same as the display role, the same flags), each in a row of one vector rather
// than in an item object of its own: a list of hundreds is appended in one step.
class CListEntries final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    struct Entry {
        QString text;
        QVariant data;  // the user role's
    };
    void Append(std::vector<Entry> entries);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QMap<int, QVariant> itemData(const QModelIndex& index) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

private:
    struct Row {
        QVariant display;
        QVariant user;
        QMap<int, QVariant> other;
    };
    static int Stored(int role) { return role == Qt::EditRole ? int(Qt::DisplayRole) : role; }

    std::vector<Row> m_rows;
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
