#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>
#include <functional>

#include "main_window_fixture.h"

// The drop-down of the agent list: a list of some entries under the box, not a menu as tall as the
// screen, and wide enough for the longest entry with its user agent in brackets.
namespace {

class AgentListPopupTest : public MainWindowFixture {
protected:
    AgentListPopupTest() {
        sandbox.CopyShippedData();
        sandbox.WriteSettings();
    }

    // The advance of the list's widest entry as the drop-down draws it.
    static int WidestEntry(QComboBox* combo) {
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i)
            widest = std::max(widest,
                              combo->view()->fontMetrics().horizontalAdvance(combo->itemText(i)));
        return widest;
    }
};

TEST_F(AgentListPopupTest, ShowsAScreenfulAndEveryEntryWhole) {
    Run([&](D& d) {
        auto* combo = d.Item<QComboBox>(D::kIdAgentList);
        ASSERT_NE(combo, nullptr);
        ASSERT_GT(combo->count(), 300) << "the shipped list of known robots";
        combo->showPopup();
        QWidget* popup = combo->view()->window();
        ASSERT_TRUE(popup->isVisible());
        const int screenHeight = combo->screen()->availableGeometry().height();
        EXPECT_LT(popup->height(), screenHeight / 2) << "a list under the box, not the screen";
        EXPECT_GE(combo->maxVisibleItems(), 5);
        const int row = combo->view()->sizeHintForRow(0);
        EXPECT_LE(popup->height(), (combo->maxVisibleItems() + 2) * row);

        int widest = 0;
        QString longest;
        for (int i = 0; i < combo->count(); ++i) {
            const int width = combo->view()->fontMetrics().horizontalAdvance(combo->itemText(i));
            if (width > widest) widest = width, longest = combo->itemText(i);
        }
        EXPECT_GT(widest, combo->width()) << "the test needs an entry wider than the box";
        EXPECT_GE(combo->view()->viewport()->width(), widest) << longest.toStdString();
        combo->hidePopup();
    });
}

// The entries are measured when the drop-down opens, however it is opened: the entries changed
// after an opening (a longer one, another database) are measured at the next.
TEST_F(AgentListPopupTest, FitsTheEntriesItHoldsWhenItOpens) {
    const std::string longest = "Very Long Crawler Name  (" + std::string(120, 'W') + ")";
    struct Case {
        const char* what;
        std::function<void(D&)> change;
        std::function<void(QComboBox*)> open;
    };
    const auto key = [](Qt::Key pressed, Qt::KeyboardModifiers modifiers) {
        return [=](QComboBox* combo) {
            QKeyEvent press(QEvent::KeyPress, pressed, modifiers);
            QApplication::sendEvent(combo, &press);
        };
    };
    const Case cases[] = {
        {"an entry made longer, opened with F4",
         [&](D& d) { d.ListSetString(D::kIdAgentList, 3, longest); }, key(Qt::Key_F4, {})},
        {"an entry added, opened with Alt+Down",
         [&](D& d) { d.ListInsertString(D::kIdAgentList, -1, longest); },
         key(Qt::Key_Down, Qt::AltModifier)},
        {"the list filled again with short entries, opened by the program",
         [&](D& d) {
             d.ListResetContent(D::kIdAgentList);
             for (const char* name : {"A  (a)", "B  (b)"}) d.ListAddString(D::kIdAgentList, name);
         },
         [](QComboBox* combo) { combo->showPopup(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run([&](D& d) {
            auto* combo = d.Item<QComboBox>(D::kIdAgentList);
            ASSERT_NE(combo, nullptr);
            // Opened once before the change: what it measured then no longer holds.
            combo->showPopup();
            const int before = combo->view()->viewport()->width();
            combo->hidePopup();
            c.change(d);
            c.open(combo);
            ASSERT_TRUE(combo->view()->window()->isVisible());
            const int widest = WidestEntry(combo);
            EXPECT_GE(combo->view()->viewport()->width(), widest);
            if (widest > before)
                EXPECT_GT(combo->view()->viewport()->width(), before) << "measured again";
            else
                EXPECT_LT(combo->view()->viewport()->width(), before) << "narrower again";
            combo->hidePopup();
        });
    }
}

}  // namespace
