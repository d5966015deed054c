/*
 * Tests that ui::CListComboBox, whose model is a CListEntries, behaves like a plain QComboBox
 * backed by a QStandardItemModel. Each change is made to both boxes. Then their entries, current
 * item, searches and the signals each model and box sent are compared. A second test checks that a
 * bulk Append matches rows added one by one, yet is signalled as a single insertion.
 */
#include "ui/list_popup_style.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QStandardItemModel>
#include <functional>
#include <vector>

namespace {

// What a model and its box told: the roles of each change of data, and selection changes.
struct Told {
    // Connects to the model the box holds at this moment, and counts only what is sent after the
    // connection is made.
    explicit Told(QComboBox& box) {
        QObject::connect(box.model(), &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                             changes.push_back(roles);
                         });
        QObject::connect(box.model(), &QAbstractItemModel::rowsInserted,
                         [this] { ++insertions; });
        // Counts every currentIndexChanged, including those caused by a removal or a clear.
        QObject::connect(&box, &QComboBox::currentIndexChanged, [this] { ++selections; });
    }
    // One element per dataChanged signal, holding the roles it named; Qt treats an empty list as
    // all roles.
    std::vector<QList<int>> changes;
    int insertions = 0;
    int selections = 0;
};

// The combo box of the dialogs keeps its entries in a model of its own; whatever a dialog does
// with the box, the entries answer as Qt's item model would have.
void ExpectSameEntries(const QComboBox& ours, const QComboBox& qts) {
    // The test stops on a count mismatch, because the row loop below would otherwise index past
    // the shorter model.
    ASSERT_EQ(ours.count(), qts.count());
    EXPECT_EQ(ours.currentIndex(), qts.currentIndex());
    EXPECT_EQ(ours.currentText(), qts.currentText());
    for (int row = 0; row < ours.count(); ++row) {
        SCOPED_TRACE(row);
        const QModelIndex mine = ours.model()->index(row, 0);
        const QModelIndex theirs = qts.model()->index(row, 0);
        for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::UserRole),
                         int(Qt::ToolTipRole), int(Qt::UserRole + 1)})
            EXPECT_EQ(mine.data(role), theirs.data(role)) << "role " << role;
        // itemData compares the whole role map, so it also catches a role set on one side that the
        // roles listed above leave out.
        EXPECT_EQ(ours.model()->itemData(mine), qts.model()->itemData(theirs));
        EXPECT_EQ(mine.flags(), theirs.flags());
        // The entries form a flat list, so no row may have children.
        EXPECT_FALSE(ours.model()->hasChildren(mine));
    }
}

TEST(ListEntries, AnswerAsQtsItemModelToEveryChangeOfTheBox) {
    struct Step {
        const char* what;
        std::function<void(QComboBox&)> change;
    };
    // The steps run in order on the same two boxes, so each starts from the state the earlier ones
    // left. The three inserts leave Slurp, Googlebot, Bingbot, and row 1 is selected. "remove
    // selected" then removes Googlebot, and removeItem(5) on the two rows left is out of range.
    const Step steps[] = {
        {"insert", [](QComboBox& c) { c.insertItem(0, "Googlebot  (Googlebot)"); }},
        {"insert with data", [](QComboBox& c) { c.insertItem(1, "Bingbot  (bingbot)", 7); }},
        {"insert before", [](QComboBox& c) { c.insertItem(0, "Slurp  (Slurp)", 3); }},
        {"select", [](QComboBox& c) { c.setCurrentIndex(1); }},
        {"rename", [](QComboBox& c) { c.setItemText(1, "Googlebot  (Googlebot-Image)"); }},
        {"same text again", [](QComboBox& c) { c.setItemText(1, "Googlebot  (Googlebot-Image)"); }},
        {"data", [](QComboBox& c) { c.setItemData(0, 11, Qt::UserRole); }},
        {"other role", [](QComboBox& c) { c.setItemData(2, "tip", Qt::ToolTipRole); }},
        {"role cleared", [](QComboBox& c) { c.setItemData(2, QVariant(), Qt::ToolTipRole); }},
        {"edit role", [](QComboBox& c) { c.setItemData(2, "edited", Qt::EditRole); }},
        {"remove selected", [](QComboBox& c) { c.removeItem(1); }},
        {"remove out of range", [](QComboBox& c) { c.removeItem(5); }},
        {"clear", [](QComboBox& c) { c.clear(); }},
        {"insert after clear", [](QComboBox& c) { c.addItem("Yandex  (YandexBot)", 1); }},
    };
    ui::CListComboBox ours;
    QComboBox qts;
    ASSERT_NE(dynamic_cast<ui::CListEntries*>(ours.model()), nullptr);
    ASSERT_NE(qobject_cast<QStandardItemModel*>(qts.model()), nullptr);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // A Told is made for each step, so the counts compared come from this step.
        Told ourTold(ours);
        Told theirTold(qts);
        // Comparing the count before and after the change shows whether this step added a row.
        const int before = qts.count();
        step.change(ours);
        step.change(qts);
        ExpectSameEntries(ours, qts);
        // A new entry's text and data are set after its row exists, which the box ignores.
        if (qts.count() == before) {
            EXPECT_EQ(ourTold.changes, theirTold.changes);
        }
        EXPECT_EQ(ourTold.selections, theirTold.selections);
        // Yandex exists only after the last step, and data 11 exists only from the data step until
        // the clear. So most steps also check that both boxes fail the search the same way.
        EXPECT_EQ(ours.findText("Yandex  (YandexBot)"), qts.findText("Yandex  (YandexBot)"));
        EXPECT_EQ(ours.findData(11), qts.findData(11));
    }
}

// Hundreds of entries go in as one insertion, each as it would have been added alone.
TEST(ListEntries, AppendedEntriesAreTheEntriesAddedOneByOne) {
    ui::CListComboBox appended;
    QComboBox added;
    auto* entries = dynamic_cast<ui::CListEntries*>(appended.model());
    ASSERT_NE(entries, nullptr);
    // A row is already in place, so the appended rows must land after it.
    appended.addItem("first", -1);
    added.addItem("first", -1);
    std::vector<ui::CListEntries::Entry> rows;
    // Row i gets data i*2; for example, row 5 is "Robot 5  (agent-5)" with data 10, the same as
    // addItem gives the plain box.
    for (int i = 0; i < 300; ++i) {
        const QString text = QString("Robot %1  (agent-%1)").arg(i);
        rows.push_back({text, i * 2});
        added.addItem(text, i * 2);
    }
    // Made after the first row, so only the Append is counted.
    const Told told(appended);
    entries->Append(std::move(rows));
    EXPECT_EQ(told.insertions, 1);
    ExpectSameEntries(appended, added);
    entries->Append({});
    EXPECT_EQ(told.insertions, 1) << "nothing to append inserts nothing";
}

}  // namespace
