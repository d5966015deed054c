#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QComboBox>
#include <QScreen>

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

}  // namespace
